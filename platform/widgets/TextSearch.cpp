// Search and replace on a plain or rich text control.
#include "platform/widgets/TextSearch.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

TextSearch::TextSearch(QWidget* dialogParent)
    : QObject(dialogParent), dialogParent_(dialogParent)
{
}

void TextSearch::setTarget(QWidget* textControl)
{
    target_ = textControl;
    // An open replace dialog re-evaluates its replace buttons, since the new control may be
    // read-only.
    if (replaceDialog_)
        replaceDialog_->setReplaceEnabled(canReplace());
}

bool TextSearch::canReplace() const
{
    if (auto* plain = qobject_cast<QPlainTextEdit*>(target_.data()))
        return !plain->isReadOnly();
    if (auto* rich = qobject_cast<QTextEdit*>(target_.data()))
        return !rich->isReadOnly();
    return false;
}

// Only the two edit classes are recognised; any other widget, or a target already destroyed (the
// QPointer then reads null), gives null, and the commands that need it do nothing.
QTextDocument* TextSearch::document() const
{
    if (auto* plain = qobject_cast<QPlainTextEdit*>(target_.data()))
        return plain->document();
    if (auto* rich = qobject_cast<QTextEdit*>(target_.data()))
        return rich->document();
    return nullptr;
}

QTextCursor TextSearch::cursor() const
{
    if (auto* plain = qobject_cast<QPlainTextEdit*>(target_.data()))
        return plain->textCursor();
    if (auto* rich = qobject_cast<QTextEdit*>(target_.data()))
        return rich->textCursor();
    return {};
}

void TextSearch::setCursor(const QTextCursor& cursor)
{
    if (auto* plain = qobject_cast<QPlainTextEdit*>(target_.data()))
        plain->setTextCursor(cursor);
    else if (auto* rich = qobject_cast<QTextEdit*>(target_.data()))
        rich->setTextCursor(cursor);
}

// Searching up is expressed as FindBackward; for example matchCase with down false gives
// FindCaseSensitively | FindBackward.
QTextDocument::FindFlags TextSearch::flags() const
{
    QTextDocument::FindFlags f;
    if (options_.matchCase)
        f |= QTextDocument::FindCaseSensitively;
    if (options_.wholeWord)
        f |= QTextDocument::FindWholeWords;
    if (!options_.down)
        f |= QTextDocument::FindBackward;
    return f;
}

bool TextSearch::findNextMatch()
{
    QTextDocument* doc = document();
    if (!doc || options_.text.isEmpty())
        return false;
    // The search begins after the cursor's selection (before it when searching backward), so a
    // repeated call moves past the current match instead of finding it again.
    const QTextCursor found = doc->find(options_.text, cursor(), flags());
    if (found.isNull())
        return false;
    setCursor(found);
    return true;
}

bool TextSearch::selectionMatches(const QTextCursor& c) const
{
    if (!c.hasSelection())
        return false;
    const Qt::CaseSensitivity cs = options_.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    return QString::compare(c.selectedText(), options_.text, cs) == 0;
}

bool TextSearch::replaceCurrent()
{
    if (!canReplace() || options_.text.isEmpty())
        return false;
    QTextCursor c = cursor();
    // Only a selection equal to the search text, under the case option, is replaced; otherwise the
    // call just moves to the next match, so the first Replace after opening the dialog selects a
    // match.
    if (selectionMatches(c)) {
        c.insertText(options_.replacement);
        setCursor(c);
    }
    return findNextMatch();
}

int TextSearch::replaceAll()
{
    QTextDocument* doc = document();
    if (!doc || !canReplace() || options_.text.isEmpty())
        return 0;
    // Replace all always runs forward from the document start, whatever the direction, so each
    // match is visited once.
    QTextDocument::FindFlags f = flags() & ~QTextDocument::FindBackward;
    QTextCursor edit(doc);
    // A separate cursor brackets the whole loop in one edit block, so all the replacements undo in
    // one step.
    edit.beginEditBlock();
    int count = 0;
    QTextCursor found = doc->find(options_.text, 0, f);
    while (!found.isNull()) {
        found.insertText(options_.replacement);
        ++count;
        // Searching from the edited cursor starts after the inserted text, so a replacement that
        // contains the search text (for example "a" replaced by "aa") is not matched again.
        found = doc->find(options_.text, found, f);
    }
    edit.endEditBlock();
    return count;
}

QString TextSearch::selectedText() const
{
    const QString text = cursor().selectedText();
    // A selection across paragraphs holds U+2029 in selectedText; such text is not offered as a
    // search term.
    return text.contains(QChar::ParagraphSeparator) ? QString() : text;
}

FindDialog* TextSearch::findDialog()
{
    if (!findDialog_) {
        findDialog_ = new FindDialog(dialogParent_);
        connect(findDialog_, &FindDialog::findNext, this, [this] {
            // The dialog's options are copied into options_ on each press, so findNext and later
            // commands reuse what was last searched.
            options_ = findDialog_->options();
            if (!findNextMatch())
                emit notFound(options_.text);
        });
    }
    return findDialog_;
}

ReplaceDialog* TextSearch::replaceDialog()
{
    if (!replaceDialog_) {
        replaceDialog_ = new ReplaceDialog(dialogParent_);
        connect(replaceDialog_, &ReplaceDialog::findNext, this, [this] {
            options_ = replaceDialog_->options();
            if (!findNextMatch())
                emit notFound(options_.text);
        });
        connect(replaceDialog_, &ReplaceDialog::replace, this, [this] {
            options_ = replaceDialog_->options();
            if (!replaceCurrent())
                emit notFound(options_.text);
        });
        connect(replaceDialog_, &ReplaceDialog::replaceAll, this, [this] {
            options_ = replaceDialog_->options();
            // A replace-all count of zero is reported like a failed search.
            if (replaceAll() == 0)
                emit notFound(options_.text);
        });
    }
    return replaceDialog_;
}

void TextSearch::find()
{
    if (!target_)
        return;
    // A copy: the selection prefills the dialog, but options_ changes only when a dialog button is
    // pressed.
    SearchOptions o = options_;
    if (const QString selected = selectedText(); !selected.isEmpty())
        o.text = selected;
    FindDialog* dialog = findDialog();
    dialog->setOptions(o);
    dialog->show();
    dialog->raise();
    dialog->findEdit()->selectAll();
    dialog->findEdit()->setFocus();
}

void TextSearch::findNext()
{
    if (!target_)
        return;
    // Nothing searched yet: the find dialog is shown instead of searching for an empty string.
    if (options_.text.isEmpty()) {
        find();
        return;
    }
    if (!findNextMatch())
        emit notFound(options_.text);
}

void TextSearch::replace()
{
    if (!target_)
        return;
    SearchOptions o = options_;
    if (const QString selected = selectedText(); !selected.isEmpty())
        o.text = selected;
    ReplaceDialog* dialog = replaceDialog();
    dialog->setOptions(o);
    // Checked on each opening, since the target or its read-only flag may have changed.
    dialog->setReplaceEnabled(canReplace());
    dialog->show();
    dialog->raise();
    dialog->findEdit()->setFocus();
}
