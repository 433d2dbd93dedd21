#pragma once

#include "platform/widgets/FindDialogs.h"

#include <QObject>
#include <QPointer>
#include <QTextCursor>
#include <QTextDocument>

class QWidget;

// Find, find next and replace on one text control (a QPlainTextEdit or a QTextEdit), with the
// modeless find and replace dialogs. Searches start at the cursor and do not wrap.
class TextSearch : public QObject {
    Q_OBJECT
public:
    // The dialogs are made on first use, owned by dialogParent.
    explicit TextSearch(QWidget* dialogParent);

    // The control searched; nullptr: none (the commands then do nothing).
    void setTarget(QWidget* textControl);
    QWidget* target() const { return target_; }
    // Replacing needs a control that is not read-only. (Edits through a text cursor would
    // ignore the read-only flag, so this is checked here.)
    bool canReplace() const;

    const SearchOptions& options() const { return options_; }
    void setOptions(const SearchOptions& options) { options_ = options; }

    // Selects the next match after (or before, searching up) the cursor; false when there is none.
    bool findNextMatch();
    // Replaces the selection when it is a match, then selects the next match.
    bool replaceCurrent();
    // Replaces every match from the start, as one undo step; the count.
    int replaceAll();

    FindDialog* findDialog();
    ReplaceDialog* replaceDialog();

public slots:
    // The commands: show the find dialog; find the next match (or show the find dialog when
    // nothing was searched yet); show the replace dialog.
    void find();
    void findNext();
    void replace();

signals:
    void notFound(const QString& text);

private:
    QTextDocument* document() const;
    QTextCursor cursor() const;
    void setCursor(const QTextCursor& cursor);
    QTextDocument::FindFlags flags() const;
    bool selectionMatches(const QTextCursor& cursor) const;
    QString selectedText() const;

    QWidget* dialogParent_;
    QPointer<QWidget> target_;
    SearchOptions options_;
    FindDialog* findDialog_ = nullptr;
    ReplaceDialog* replaceDialog_ = nullptr;
};
