// Rich-text editor that accepts plain text or RTF on paste and drop.
#include "platform/widgets/RichTextEdit.h"

#include "platform/widgets/RtfReader.h"

#include <QMimeData>
#include <QTextCursor>

namespace {

// Checked in this order; the first type present whose data reads as RTF is inserted, and plain
// text is the last resort.
const char* const rtfTypes[] = {"text/rtf", "application/rtf", "text/richtext"};

} // namespace

RichTextEdit::RichTextEdit(QWidget* parent)
    : QTextEdit(parent)
{
    // Turns off the base editor's own rich-text handling; the two overrides below decide what is
    // taken.
    setAcceptRichText(false);
    setLineWrapMode(QTextEdit::NoWrap);
}

bool RichTextEdit::hasRtf(const QMimeData* source)
{
    for (const char* type : rtfTypes)
        if (source->hasFormat(QLatin1String(type)))
            return true;
    return false;
}

bool RichTextEdit::canInsertFromMimeData(const QMimeData* source) const
{
    // A read-only editor refuses every paste and drop; otherwise RTF or plain text is enough, so
    // data offering only HTML or pictures is refused.
    return !isReadOnly() && (hasRtf(source) || source->hasText());
}

void RichTextEdit::insertFromMimeData(const QMimeData* source)
{
    if (isReadOnly())
        return;
    for (const char* type : rtfTypes) {
        if (source->hasFormat(QLatin1String(type))) {
            QTextCursor cursor = textCursor();
            const RtfReader::Result result = RtfReader::insert(source->data(QLatin1String(type)), cursor);
            // isRtf is false when the data does not begin with "{\rtf" after blanks; then the next
            // type, and at last the plain text, is tried.
            if (result.isRtf) {
                setTextCursor(cursor);
                return;
            }
        }
    }
    if (source->hasText())
        textCursor().insertText(source->text());
}
