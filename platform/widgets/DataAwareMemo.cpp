// Plain-text editor bound to a field through a data link.
#include "platform/widgets/DataAwareMemo.h"

#include "platform/Exception.h"
#include "platform/dac/Field.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QStringDecoder>

DataAwareMemo::DataAwareMemo(QWidget* parent)
    : QPlainTextEdit(parent)
{
    // No wrapping, so each line of the value is shown as exactly one line in the editor.
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setTabStopDistance(QFontMetricsF(font()).horizontalAdvance(QLatin1Char(' ')) * 8);
    // Activating or deactivating the link reloads the memo, so it always shows the current
    // record's field or nothing.
    link_.onActiveChange = [this] { load(); };
    // writing_ is true only while updateRecord writes the field; without this check, the memo's
    // own write would reload the text and clear changed_ too early.
    link_.onDataChange = [this] {
        if (!writing_)
            load();
    };
    link_.onEditingChange = [this] { applyReadOnly(); };
    link_.onUpdateData = [this] { updateRecord(); };
    // setPlainText in load() also fires textChanged; loading_ filters that out so that showing a
    // value never puts the record into edit mode.
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!loading_)
            textEdited();
    });
    // With no field bound yet, load() leaves the memo empty, showing Nothing, and read-only.
    load();
}

void DataAwareMemo::setDataSource(dac::DataSource* source)
{
    link_.setDataSource(source);
}

void DataAwareMemo::setDataField(const QString& name)
{
    link_.setFieldName(name);
}

void DataAwareMemo::setLinkReadOnly(bool readOnly)
{
    link_.setReadOnly(readOnly);
    // The memo's read-only state is recomputed at once, since it combines this flag with the
    // value's state.
    applyReadOnly();
}

DataAwareMemo::LineEnd DataAwareMemo::lineEndOf(const QString& text)
{
    // The first CR decides the style: "a\r\nb" gives CRLF, "a\rb" gives CR, and no CR gives LF; a
    // value with mixed line ends takes the style of its first CR.
    const qsizetype cr = text.indexOf(QLatin1Char('\r'));
    if (cr < 0)
        return LineEnd::LF;
    return cr + 1 < text.size() && text[cr + 1] == QLatin1Char('\n') ? LineEnd::CRLF : LineEnd::CR;
}

QString DataAwareMemo::toEditorText(const QString& text)
{
    // CR LF pairs are replaced before lone CRs, so "\r\n" becomes a single "\n" rather than two.
    QString out = text;
    out.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return out;
}

QString DataAwareMemo::fromEditorText(const QString& raw, LineEnd lineEnd)
{
    QString text = raw;
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    switch (lineEnd) {
    case LineEnd::LF: break;
    case LineEnd::CRLF: text.replace(QLatin1Char('\n'), QLatin1String("\r\n")); break;
    case LineEnd::CR: text.replace(QLatin1Char('\n'), QLatin1Char('\r')); break;
    }
    return text;
}

bool DataAwareMemo::isValidUtf8(const QByteArray& bytes)
{
    // The whole array is decoded in one go; hasError() is then true for any invalid sequence, such
    // as a lone 0xFF byte.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    Q_UNUSED(text);
    return !decoder.hasError();
}

QString DataAwareMemo::valueText() const
{
    return fromEditorText(document()->toRawText(), lineEnd_);
}

void DataAwareMemo::updateRecord()
{
    dac::Field* field = link_.field();
    // Only a value shown as editable text is written, so a NotUtf8 view with replacement
    // characters never overwrites the original bytes.
    if (!field || shown_ != Shown::Text)
        return;
    // writing_ is cleared again before the exception is rethrown, so a failed write does not block
    // later reloads.
    writing_ = true;
    try {
        field->setString(valueText());
    } catch (...) {
        writing_ = false;
        throw;
    }
    writing_ = false;
    changed_ = false;
}

void DataAwareMemo::load()
{
    loading_ = true;
    changed_ = false;
    lineEnd_ = LineEnd::LF;
    shown_ = Shown::Nothing;
    QString text;
    if (const dac::Field* field = link_.field(); field && !field->isNull()) {
        // The size is checked before any bytes are read, so an oversized value is never loaded; a
        // negative limit means there is none. With a limit of 1000, a 4096-byte value shows as
        // TooLarge with empty text.
        if (maxValueBytes_ >= 0 && field->byteSize() > maxValueBytes_) {
            shown_ = Shown::TooLarge;
        } else if (dac::isStringFieldType(field->dataType())) {
            text = field->asString();
            shown_ = Shown::Text;
        } else {
            // Values that are not of a string type are decoded as UTF-8; bytes that are not valid
            // UTF-8 still show, with replacement characters, but are marked NotUtf8.
            const QByteArray bytes = field->asBytes();
            text = QString::fromUtf8(bytes);
            shown_ = isValidUtf8(bytes) ? Shown::Text : Shown::NotUtf8;
        }
    } else if (link_.field()) {
        shown_ = Shown::Text; // a null value is edited as an empty text
    }
    // The line-end style is taken from the value before it is normalized, so that fromEditorText
    // can restore it.
    lineEnd_ = lineEndOf(text);
    setPlainText(toEditorText(text));
    document()->setModified(false);
    loading_ = false;
    applyReadOnly();
}

void DataAwareMemo::applyReadOnly()
{
    setReadOnly(shown_ != Shown::Text || !link_.canModify());
}

bool DataAwareMemo::beginEdit()
{
    // When the record is already being edited, edit() is not called again.
    if (link_.editing())
        return true;
    // A failure to start editing becomes the editFailed signal and a false result, and no
    // exception leaves the event handler.
    try {
        return link_.edit();
    } catch (const Exception& e) {
        emit editFailed(e.message());
    } catch (const std::exception& e) {
        emit editFailed(exceptionMessage(e));
    }
    return false;
}

void DataAwareMemo::changeEvent(QEvent* event)
{
    QPlainTextEdit::changeEvent(event);
    // Tabs stop every eight characters of the font, as in a text editor.
    if (event->type() == QEvent::FontChange)
        setTabStopDistance(QFontMetricsF(font()).horizontalAdvance(QLatin1Char(' ')) * 8);
}

void DataAwareMemo::keyPressEvent(QKeyEvent* event)
{
    // Only keys that would change the text need the record in edit mode.
    const QString typed = event->text();
    // Enter and Tab count as printable keys here, because they insert text.
    const bool printable = !typed.isEmpty() && (typed[0].isPrint() || typed[0] == QLatin1Char('\r') ||
                                                typed[0] == QLatin1Char('\n') || typed[0] == QLatin1Char('\t'));
    // In a read-only memo no key starts editing; keys such as the arrows pass through and never
    // touch the record.
    const bool changes = !isReadOnly() && (printable || event->matches(QKeySequence::Paste) ||
                                           event->matches(QKeySequence::Cut) || event->matches(QKeySequence::Undo) ||
                                           event->matches(QKeySequence::Redo) || event->key() == Qt::Key_Backspace ||
                                           event->key() == Qt::Key_Delete);
    // If the record cannot be put into edit mode, the key is dropped before the editor applies it.
    if (changes && !beginEdit())
        return;
    QPlainTextEdit::keyPressEvent(event);
}

void DataAwareMemo::insertFromMimeData(const QMimeData* source)
{
    // Drops and pastes that arrive as MIME data change the text too, so they also need edit mode
    // first.
    if (!beginEdit())
        return;
    QPlainTextEdit::insertFromMimeData(source);
}

void DataAwareMemo::textEdited()
{
    // This handles changes that got past keyPressEvent; reloading puts back the field's value.
    if (!beginEdit()) {
        // A change that cannot reach the field is taken back.
        load();
        return;
    }
    changed_ = true;
    // The link is told that the value changed; changed_ stays true until updateRecord succeeds or
    // load() resets it.
    link_.setModified();
}
