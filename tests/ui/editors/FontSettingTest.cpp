/*
 * Tests the text form of a font setting and the helpers that move a byte variant to and from a
 * stream. FontToString and FontFromString are checked as a pair. A written setting must read back
 * field by field, and a malformed text must be refused without touching the target. A text whose
 * charset reads back as a different number is only checked for parsing. color() turns colour names
 * and $-prefixed values into QColor, and fontForFace falls back to the system's fixed font for a
 * face that is not installed.
 */
#include "ui/editors/ByteVariant.h"
#include "ui/editors/FontSetting.h"

#include "platform/Exception.h"

#include <QBuffer>
#include <QFontDatabase>
#include <gtest/gtest.h>

namespace {

TEST(FontSetting, WritesTheStoredFormat)
{
    FontSetting s;
    s.charset = 1;
    s.face = QStringLiteral("Courier New");
    s.size = 10;
    s.bold = s.italic = true;
    // The set flags are joined with | inside brackets; with no flags set the brackets stay empty,
    // as the second setting shows.
    EXPECT_EQ(FontToString(s), QStringLiteral("1, \"Courier New\", 10, [Bold|Italic], [clWindowText]"));
    // plain sets no charset, yet its text starts with 1, and s sets no colour, yet it writes
    // clWindowText, so these are the values a FontSetting starts with.
    FontSetting plain;
    plain.face = QStringLiteral("Arial");
    plain.size = 9;
    plain.colour = QStringLiteral("$00FF0000");
    EXPECT_EQ(FontToString(plain), QStringLiteral("1, \"Arial\", 9, [], [$00FF0000]"));
}

TEST(FontSetting, ReadsWhatItWritesAndKeepsWhatQtCannotShow)
{
    struct Case {
        QString text;
        int charset;
        QString face;
        int size;
        bool bold, italic, underline, strikeOut;
        QString colour;
    };
    // Each row gives a text and the fields it must parse into; the third row shows that a comma
    // inside the quoted face does not split the fields.
    const Case cases[] = {
        {"1, \"Courier New\", 10, [Bold|Italic], [clWindowText]", 1, "Courier New", 10, true, true, false, false,
         "clWindowText"},
        {"204, \"Arial\", 12, [], [$00FF0000]", 204, "Arial", 12, false, false, false, false, "$00FF0000"},
        {"0, \"Face, With Comma\", 8, [Underline|Strikeout], [clRed]", 0, "Face, With Comma", 8, false, false, true,
         true, "clRed"},
        {"257, \"X\", 11, [Bold], [clBlack]", 1, "X", 11, true, false, false, false, "clBlack"},
    };
    for (const Case& c : cases) {
        FontSetting s;
        ASSERT_TRUE(FontFromString(c.text, s)) << c.text.toStdString();
        EXPECT_EQ(s.charset, c.charset);
        EXPECT_EQ(s.face, c.face);
        EXPECT_EQ(s.size, c.size);
        EXPECT_EQ(s.bold, c.bold);
        EXPECT_EQ(s.italic, c.italic);
        EXPECT_EQ(s.underline, c.underline);
        EXPECT_EQ(s.strikeOut, c.strikeOut);
        EXPECT_EQ(s.colour, c.colour);
        // Only texts that start with the charset they parse to are compared after writing. For 257
        // the parsed charset is 1, and "257," does not start with "1,", so that row checks parsing
        // only.
        if (c.text.startsWith(QStringLiteral("%1,").arg(c.charset))) {
            EXPECT_EQ(FontToString(s), c.text);
        }
    }
}

TEST(FontSetting, RefusesTextsThatDoNotFollowTheFormat)
{
    // Each text breaks one part of the format: it is empty, has no fields, leaves the face
    // unquoted, has a charset or size that is not a number, gives flags without brackets, or lacks
    // the colour.
    const QString bad[] = {"", "Courier", "1, Courier New, 10, [], [clBlack]", "x, \"A\", 10, [], [clBlack]",
                           "1, \"A\", big, [], [clBlack]", "1, \"A\", 10, Bold, [clBlack]", "1, \"A\", 10, []"};
    for (const QString& text : bad) {
        FontSetting s;
        s.face = QStringLiteral("kept");
        EXPECT_FALSE(FontFromString(text, s)) << text.toStdString();
        // A refused text must leave the target as it was, so the parser may not fill in any field
        // before it knows the whole text is valid.
        EXPECT_EQ(s.face, QStringLiteral("kept"));
    }
}

TEST(FontSetting, ColoursAndMissingFaces)
{
    FontSetting s;
    s.colour = QStringLiteral("clRed");
    EXPECT_EQ(s.color(), QColor(255, 0, 0));
    s.colour = QStringLiteral("$00FF0000"); // blue, in blue-green-red order
    EXPECT_EQ(s.color(), QColor(0, 0, 255));
    s.colour = QStringLiteral("clWindowText");
    // clWindowText yields an invalid QColor, unlike clRed, so a caller must check isValid before
    // using the result.
    EXPECT_FALSE(s.color().isValid());

    // A face that is not installed shows in the system's fixed font, and choosing that font
    // again keeps the stored name.
    s.face = QStringLiteral("No Such Face Courier New");
    const QFont shown = fontForFace(QStringLiteral("Courier New"), 10);
    // The fallback is only checked where Courier New is not installed; the point size must hold
    // either way.
    if (!QFontDatabase::hasFamily(QStringLiteral("Courier New"))) {
        EXPECT_EQ(shown.family(), QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
        FontSetting courier;
        courier.face = QStringLiteral("Courier New");
        // withFont keeps the stored face when it is handed the fallback font that face was shown
        // in, so accepting that font does not replace the name with the system font's.
        EXPECT_EQ(courier.withFont(shown).face, QStringLiteral("Courier New"));
    }
    EXPECT_EQ(shown.pointSize(), 10);
}

TEST(ByteVariant, ConvertsBetweenValuesAndStreams)
{
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    EXPECT_TRUE(StreamToByteVariant(buffer).isNull()); // an empty stream is null
    ByteVariantToStream(QVariant(QByteArray("\x00\x01\xFF", 3)), buffer);
    EXPECT_EQ(buffer.data(), QByteArray("\x00\x01\xFF", 3));
    // The writer leaves the position at 0, which lets the next StreamToByteVariant read the bytes
    // back without a seek.
    EXPECT_EQ(buffer.pos(), 0);
    EXPECT_EQ(StreamToByteVariant(buffer).toByteArray(), QByteArray("\x00\x01\xFF", 3));
    // A null variant empties the stream, and a variant that holds something other than bytes, such
    // as an int, throws Exception.
    ByteVariantToStream(QVariant(), buffer);
    EXPECT_EQ(buffer.size(), 0);
    EXPECT_THROW(ByteVariantToStream(QVariant(42), buffer), Exception);
}

} // namespace
