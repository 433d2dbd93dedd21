// Writes a QTextDocument as 7-bit RTF.
#include "platform/widgets/RtfWriter.h"

#include <QColor>
#include <QList>
#include <QStringEncoder>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <cmath>

namespace {

// 15 twips a pixel, the reader's inverse: a margin read from \li720 as 48 pixels is written back
// as \li720.
int pixelsToTwips(double pixels)
{
    return int(std::lround(pixels * 15.0));
}

QString familyOf(const QTextCharFormat& format)
{
    // Only the first family is written; an empty name makes writeFragment use the document's
    // default family.
    const QStringList families = format.fontFamilies().toStringList();
    return families.isEmpty() ? QString() : families.constFirst();
}

class Writer {
public:
    explicit Writer(const QTextDocument& document)
        : document_(document), cp1252_("windows-1252")
    {
        // The default family is font 0, matching \deff0 in the header.
        defaultFamily_ = document.defaultFont().family();
        fonts_ << defaultFamily_;
    }

    QByteArray run()
    {
        // The tables come first in the file but are known only after the text.
        QByteArray body;
        for (QTextBlock block = document_.begin(); block.isValid(); block = block.next()) {
            // \par goes between blocks, not after the last, so reading the file back adds no empty
            // paragraph.
            if (block != document_.begin())
                body += "\\par\n";
            writeBlock(block, body);
        }
        QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl";
        for (int i = 0; i < fonts_.size(); ++i)
            out += "{\\f" + QByteArray::number(i) + "\\fnil " + escaped(fonts_[i]) + ";}";
        // The leading ';' is entry 0, the automatic colour, which colourIndex skips by adding 1.
        out += "}\n{\\colortbl ;";
        for (const QColor& c : colours_)
            out += "\\red" + QByteArray::number(c.red()) + "\\green" + QByteArray::number(c.green()) + "\\blue" +
                   QByteArray::number(c.blue()) + ";";
        out += "}\n\\uc1 ";
        out += body;
        out += "}\n";
        return out;
    }

private:
    void writeBlock(const QTextBlock& block, QByteArray& out)
    {
        const QTextBlockFormat f = block.blockFormat();
        out += "\\pard";
        // Left alignment is what \pard gives, so nothing is written for it.
        const Qt::Alignment align = f.alignment() & Qt::AlignHorizontal_Mask;
        if (align & Qt::AlignHCenter)
            out += "\\qc";
        else if (align & Qt::AlignRight)
            out += "\\qr";
        else if (align & Qt::AlignJustify)
            out += "\\qj";
        auto twips = [&](const char* word, double pixels) {
            // Zero margins write nothing; \pard already set them to zero.
            if (pixels != 0)
                out += QByteArray("\\") + word + QByteArray::number(pixelsToTwips(pixels));
        };
        twips("li", f.leftMargin());
        twips("ri", f.rightMargin());
        twips("fi", f.textIndent());
        twips("sb", f.topMargin());
        twips("sa", f.bottomMargin());
        // The space ends the last control word so text starting with a letter or digit is not read
        // as part of it.
        out += ' ';
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.isValid())
                writeFragment(fragment, out);
        }
    }

    void writeFragment(const QTextFragment& fragment, QByteArray& out)
    {
        const QTextCharFormat f = fragment.charFormat();
        // Each fragment is its own group starting from \plain, so no formatting carries from one
        // fragment to the next.
        out += "{\\plain";
        const QString family = familyOf(f);
        out += "\\f" + QByteArray::number(fontIndex(family.isEmpty() ? defaultFamily_ : family));
        if (f.hasProperty(QTextFormat::FontPointSize) && f.fontPointSize() > 0)
            out += "\\fs" + QByteArray::number(int(std::lround(f.fontPointSize() * 2)));
        if (f.fontWeight() >= QFont::Bold)
            out += "\\b";
        if (f.fontItalic())
            out += "\\i";
        if (f.fontUnderline())
            out += "\\ul";
        if (f.fontStrikeOut())
            out += "\\strike";
        // Only a brush the format actually sets is written; otherwise the automatic colour stays.
        if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush)
            out += "\\cf" + QByteArray::number(colourIndex(f.foreground().color()));
        if (f.hasProperty(QTextFormat::BackgroundBrush) && f.background().style() != Qt::NoBrush)
            out += "\\highlight" + QByteArray::number(colourIndex(f.background().color()));
        out += ' ';
        out += escaped(fragment.text());
        out += '}';
    }

    int fontIndex(const QString& family)
    {
        // Families get numbers in order of first use; later uses find the same number.
        int i = int(fonts_.indexOf(family));
        if (i < 0) {
            fonts_ << family;
            i = int(fonts_.size()) - 1;
        }
        return i;
    }

    int colourIndex(const QColor& colour)
    {
        const QColor rgb = colour.toRgb();
        int i = int(colours_.indexOf(rgb));
        if (i < 0) {
            colours_ << rgb;
            i = int(colours_.size()) - 1;
        }
        return i + 1; // entry 0 is the automatic colour
    }

    QByteArray escaped(const QString& text)
    {
        QByteArray out;
        for (const QChar ch : text) {
            const char16_t u = ch.unicode();
            switch (u) {
            case '\\': out += "\\\\"; continue;
            case '{': out += "\\{"; continue;
            case '}': out += "\\}"; continue;
            case '\t': out += "\\tab "; continue;
            case 0x2028: out += "\\line "; continue;
            case 0x2029: out += "\\par "; continue;
            case 0x00A0: out += "\\~"; continue;
            case 0x00AD: out += "\\-"; continue;
            case 0x2011: out += "\\_"; continue;
            default: break;
            }
            // Printable ASCII is written as is.
            if (u >= 0x20 && u < 0x80) {
                out += char(u);
            } else if (u < 0x20) {
                continue; // control characters have no place in the text
            } else {
                out += "\\u" + QByteArray::number(u > 32767 ? int(u) - 65536 : int(u));
                out += fallback(ch);
            }
        }
        return out;
    }

    QByteArray fallback(QChar ch)
    {
        if (!ch.isSurrogate()) {
            // A character with a single-byte cp1252 form gets it as \'hh, e.g. é as \'e9; any
            // other gets '?'.
            const QByteArray b = cp1252_.encode(QString(ch));
            if (!cp1252_.hasError() && b.size() == 1) {
                return "\\'" + QByteArray::number(static_cast<unsigned char>(b[0]), 16).rightJustified(2, '0');
            }
            // The encoder's state is reset so one failed character does not affect the next.
            cp1252_.resetState();
        }
        return "?";
    }

    const QTextDocument& document_;
    QStringEncoder cp1252_;
    QString defaultFamily_;
    QStringList fonts_;
    QList<QColor> colours_;
};

} // namespace

QByteArray RtfWriter::write(const QTextDocument& document)
{
    return Writer(document).run();
}
