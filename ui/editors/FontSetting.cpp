// The text of the "Font" setting and fonts by face name.
#include "ui/editors/FontSetting.h"

#include <QFontDatabase>
#include <QHash>
#include <QStringList>

namespace {

// Named colours of the classic window library, in its blue-green-red order.
const QHash<QString, quint32>& namedColours()
{
    static const QHash<QString, quint32> names = {
        {QStringLiteral("clBlack"), 0x000000},   {QStringLiteral("clMaroon"), 0x000080},
        {QStringLiteral("clGreen"), 0x008000},   {QStringLiteral("clOlive"), 0x008080},
        {QStringLiteral("clNavy"), 0x800000},    {QStringLiteral("clPurple"), 0x800080},
        {QStringLiteral("clTeal"), 0x808000},    {QStringLiteral("clGray"), 0x808080},
        {QStringLiteral("clSilver"), 0xC0C0C0},  {QStringLiteral("clRed"), 0x0000FF},
        {QStringLiteral("clLime"), 0x00FF00},    {QStringLiteral("clYellow"), 0x00FFFF},
        {QStringLiteral("clBlue"), 0xFF0000},    {QStringLiteral("clFuchsia"), 0xFF00FF},
        {QStringLiteral("clAqua"), 0xFFFF00},    {QStringLiteral("clWhite"), 0xFFFFFF},
    };
    return names;
}

QColor fromBgr(quint32 bgr)
{
    // The low byte is red and the third byte is blue: 0x123456 gives red 0x56, green 0x34, blue
    // 0x12.
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

// Reads an integer; false when the text is not one.
bool readInt(const QString& text, int& value)
{
    bool ok = false;
    // The text is trimmed first, so " 10" reads as 10; on failure value is still overwritten, with
    // 0, which FontFromString absorbs by parsing into a copy.
    value = text.trimmed().toInt(&ok);
    return ok;
}

} // namespace

FontSetting FontSetting::withFont(const QFont& f) const
{
    FontSetting s = *this;
    // A face that is not installed was shown in a stand-in: choosing that stand-in again keeps
    // the stored name.
    const bool standIn = !QFontDatabase::hasFamily(face) && f.family() == fontForFace(face).family();
    if (!standIn)
        s.face = f.family();
    // The integer point size is used when positive; otherwise the fractional one is rounded by
    // adding 0.5 and truncating, and a pixel-sized font, which reports -1 for both, gives 0.
    s.size = f.pointSize() > 0 ? f.pointSize() : int(f.pointSizeF() + 0.5);
    s.bold = f.bold();
    s.italic = f.italic();
    s.underline = f.underline();
    s.strikeOut = f.strikeOut();
    return s;
}

QFont FontSetting::font() const
{
    QFont f = fontForFace(face, size);
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    f.setStrikeOut(strikeOut);
    return f;
}

QColor FontSetting::color() const
{
    // A name from the table wins; any other name, such as clWindowText or a system colour, falls
    // through to an invalid colour.
    const auto named = namedColours().constFind(colour);
    if (named != namedColours().constEnd())
        return fromBgr(*named);
    if (colour.startsWith(QLatin1Char('$'))) {
        bool ok = false;
        const quint32 value = colour.mid(1).toUInt(&ok, 16);
        // Only values that fit in three bytes are used: "$123456" is accepted, while "$1000000" or
        // text that is not hex gives an invalid colour.
        if (ok && (value >> 24) == 0)
            return fromBgr(value);
    }
    return {};
}

QString FontToString(const FontSetting& s)
{
    QStringList styles;
    if (s.bold)
        styles << QStringLiteral("Bold");
    if (s.italic)
        styles << QStringLiteral("Italic");
    if (s.underline)
        styles << QStringLiteral("Underline");
    if (s.strikeOut)
        styles << QStringLiteral("Strikeout");
    // Bold and italic Courier New at 10 points writes as 1, "Courier New", 10, [Bold|Italic],
    // [clWindowText]; with no styles the first brackets are empty. The two-string arg call fills
    // %4 and %5 together.
    return QStringLiteral("%1, \"%2\", %3, [%4], [%5]")
        .arg(s.charset)
        .arg(s.face)
        .arg(s.size)
        .arg(styles.join(QLatin1Char('|')), s.colour);
}

bool FontFromString(const QString& text, FontSetting& setting)
{
    // All parsing goes into a copy, so setting is assigned only once every part has been read.
    FontSetting s = setting;
    // Character set: up to the first comma (low 8 bits).
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    if (comma < 0 || !readInt(text.left(comma), s.charset))
        return false;
    // A larger number keeps its low byte: 257 becomes 1.
    s.charset &= 0xFF;
    // The face: between its quotes, so that a face with a comma reads back.
    const qsizetype open = text.indexOf(QLatin1Char('"'), comma + 1);
    // Only blanks may stand between the first comma and the opening quote.
    if (open < 0 || !text.mid(comma + 1, open - comma - 1).trimmed().isEmpty())
        return false;
    // The face ends at the first quote followed by a comma, so "A, B", reads the face as A, B.
    const qsizetype close = text.indexOf(QLatin1String("\","), open + 1);
    if (close < 0)
        return false;
    s.face = text.mid(open + 1, close - open - 1);
    // The rest: size, [styles], [colour].
    const QString rest = text.mid(close + 2);
    const qsizetype sizeEnd = rest.indexOf(QLatin1Char(','));
    if (sizeEnd < 0 || !readInt(rest.left(sizeEnd), s.size))
        return false;
    const QString tail = rest.mid(sizeEnd + 1).trimmed();
    const qsizetype stylesEnd = tail.indexOf(QLatin1Char(']'));
    if (!tail.startsWith(QLatin1Char('[')) || stylesEnd < 0)
        return false;
    // Each style name gets a leading '|' so it can be matched as "|Bold" and so on: [Bold|Italic]
    // becomes "|Bold|Italic"; unknown names are ignored.
    const QString styles = QLatin1Char('|') + tail.mid(1, stylesEnd - 1);
    const QString colourPart = tail.mid(stylesEnd + 1).trimmed();
    if (!colourPart.startsWith(QLatin1Char(',')))
        return false;
    const QString colour = colourPart.mid(1).trimmed();
    if (!colour.startsWith(QLatin1Char('[')) || !colour.endsWith(QLatin1Char(']')))
        return false;
    // The colour text inside the brackets is kept as read, cut to at most 255 characters.
    s.colour = colour.mid(1, colour.size() - 2).left(255);
    s.bold = styles.contains(QLatin1String("|Bold"));
    s.italic = styles.contains(QLatin1String("|Italic"));
    s.underline = styles.contains(QLatin1String("|Underline"));
    s.strikeOut = styles.contains(QLatin1String("|Strikeout"));
    setting = s;
    return true;
}

QFont fontForFace(const QString& face, double pointSize)
{
    QFont f;
    // An empty or uninstalled face falls back to a system font: the fixed one when the face is one
    // of the listed fixed-pitch names, compared case-insensitively, otherwise the general one.
    if (!face.isEmpty() && QFontDatabase::hasFamily(face)) {
        f = QFont(face);
    } else {
        static const QStringList fixedFaces = {QStringLiteral("Courier New"), QStringLiteral("Courier"),
                                               QStringLiteral("Consolas"), QStringLiteral("Lucida Console")};
        f = QFontDatabase::systemFont(fixedFaces.contains(face, Qt::CaseInsensitive) ? QFontDatabase::FixedFont
                                                                                      : QFontDatabase::GeneralFont);
    }
    // A size of zero or less leaves the font's own size.
    if (pointSize > 0)
        f.setPointSizeF(pointSize);
    return f;
}
