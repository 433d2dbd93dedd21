#pragma once

#include <QByteArray>

class QTextDocument;

// Writes a QTextDocument as 7-bit rich text (RTF): paragraphs with alignment and indents,
// fonts, sizes, bold, italic, underline, strike-out, colours, tabs and line breaks. Characters
// beyond ASCII are written as \uN with a \'hh fallback in code page 1252 ("?" where it has
// none), so the text reads back exactly in any RTF reader.
class RtfWriter {
public:
    static QByteArray write(const QTextDocument& document);
};
