#pragma once

#include <QByteArray>
#include <QStringList>

class QTextCursor;
class QTextDocument;

// Reads rich text (RTF) into a QTextDocument: paragraphs with alignment and indents, fonts,
// sizes, bold, italic, underline, strike-out, colours, tabs, line breaks and special characters.
// Text in \'hh form is decoded by the document's code page (\ansicpg, or the font's character
// set); \uN characters with their fallbacks skipped (\ucN).
//
// Safe with any input: group nesting deeper than kMaxDepth and \bin data longer than
// kMaxBinaryLength end the reading; embedded objects and pictures are never activated, only
// skipped. What is skipped but was content (pictures, objects, field codes, tables, headers
// and footers, list numbers) is reported, so that a caller can refuse to write the document
// back over content it did not show.
class RtfReader {
public:
    static constexpr int kMaxDepth = 200;
    static constexpr qint64 kMaxBinaryLength = 64 * 1024 * 1024;

    struct Result {
        bool isRtf = false;   // the text started as RTF ("{\rtf")
        bool lossy = false;   // content was skipped that the document does not hold
        QStringList skipped;  // what was skipped, once each ("pict", "object", "table", ...)
    };

    // Replaces the document's content. A text that is not RTF is shown as plain UTF-8 text.
    static Result read(const QByteArray& rtf, QTextDocument& document);
    // Inserts RTF at the cursor (paste, drop); nothing for a text that is not RTF.
    static Result insert(const QByteArray& rtf, QTextCursor& cursor);
    // Whether the bytes start as RTF, after blanks.
    static bool looksLikeRtf(const QByteArray& bytes);
};
