/*
 * Tests RtfReader on text, character and paragraph formats, code pages, skipped destinations,
 * hostile input and non-RTF input, and tests RtfWriter by writing a document and reading it back.
 * Each read fills a QTextDocument and returns a Result whose isRtf, lossy and skipped fields the
 * tests check. rawText and formatAt turn the document into text and per-character formats that can
 * be compared.
 */
#include "platform/widgets/RtfReader.h"
#include "platform/widgets/RtfWriter.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

// toRawText keeps U+2029 between paragraphs, and also U+2028 and no-break spaces, which
// toPlainText would turn into newlines and spaces; only the paragraph separator is mapped to '\n',
// so expectations stay readable.
QString rawText(const QTextDocument& doc)
{
    QString text = doc.toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text;
}

// QTextCursor::charFormat gives the format of the character before the cursor, so the cursor is
// placed one past position.
QTextCharFormat formatAt(QTextDocument& doc, int position)
{
    QTextCursor c(&doc);
    c.setPosition(position + 1);
    return c.charFormat();
}

TEST(RtfReader, ReadsTextParagraphsAndCharacterFormats)
{
    // \fs counts half points, so \fs24 is 12 pt, and \qc centres the first paragraph. After \b0
    // the first space ends the control word and the second is text. \tab, \~ and \line become a
    // tab, U+00A0 and U+2028.
    const QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\fmodern Courier New;}}"
                           "{\\colortbl ;\\red255\\green0\\blue0;}\n"
                           "\\pard\\qc\\f0\\fs24 Hello \\b bold\\b0  \\cf1 red\\cf0\\par\n"
                           "\\pard\\f1\\i Next\\i0\\tab x\\~y\\line z}";
    QTextDocument doc;
    const RtfReader::Result result = RtfReader::read(rtf, doc);
    EXPECT_TRUE(result.isRtf);
    EXPECT_FALSE(result.lossy);
    EXPECT_EQ(rawText(doc), QStringLiteral("Hello bold red\nNext\tx\u00A0y\u2028z"));
    EXPECT_EQ(doc.begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    // In "Hello bold red", 0 is 'H', 6 is the 'b' of bold and 11 the 'r' of red; 14 is the
    // paragraph break, so 15 is the 'N' of Next.
    EXPECT_EQ(formatAt(doc, 0).fontPointSize(), 12.0);
    EXPECT_EQ(formatAt(doc, 0).fontFamilies().toStringList().value(0), QStringLiteral("Arial"));
    EXPECT_EQ(formatAt(doc, 6).fontWeight(), QFont::Bold);
    EXPECT_NE(formatAt(doc, 11).fontWeight(), QFont::Bold);
    EXPECT_EQ(formatAt(doc, 11).foreground().color(), QColor(255, 0, 0));
    EXPECT_TRUE(formatAt(doc, 15).fontItalic());
    EXPECT_EQ(formatAt(doc, 15).fontFamilies().toStringList().value(0), QStringLiteral("Courier New"));
}

TEST(RtfReader, DecodesByTheCodePageAndUnicodeWithFallbacks)
{
    struct Case {
        QByteArray rtf;
        QString text;
    };
    const Case cases[] = {
        {"{\\rtf1\\ansi\\ansicpg1251 \\'cf\\'f0\\'e8\\'e2\\'e5\\'f2}", QStringLiteral("Привет")},
        {"{\\rtf1\\ansi \\'e9t\\'e9 \\'80}", QStringLiteral("été €")},
        {"{\\rtf1\\ansi\\uc1 \\u8364\\'80 and \\u-10179?\\u-8704?}", QStringLiteral("€ and \U0001F600")},
        {"{\\rtf1\\ansi\\uc2 \\u20320\\'c4\\'e3x}", QStringLiteral("你x")},
        {"{\\rtf1{\\fonttbl{\\f0\\fcharset204 Arial;}}\\f0 \\'e0}", QStringLiteral("а")},
        {"{\\rtf1 a\\{b\\}c\\\\d \\emdash \\ldblquote q\\rdblquote}", QStringLiteral("a{b}c\\d —“q”")},
    };
    for (const Case& c : cases) {
        QTextDocument doc;
        RtfReader::read(c.rtf, doc);
        EXPECT_EQ(rawText(doc), c.text) << c.rtf.constData();
    }
}

TEST(RtfReader, SkipsWhatItCannotKeepAndSaysSo)
{
    struct Case {
        QByteArray rtf;
        QString text;
        QString skipped;
    };
    // Each case drops one part and records its name in skipped: the picture data, a \* destination
    // holding a picture, the field instruction while its \fldrslt text stays, the table layout
    // while each cell ends in a tab and the row in a paragraph break, and the embedded object.
    const Case cases[] = {
        {"{\\rtf1 a{\\pict\\pngblip 89504e47}b}", "ab", "pict"},
        {"{\\rtf1 a{\\*\\shppict{\\pict 00}}b}", "ab", "shppict"},
        {"{\\rtf1 {\\field{\\*\\fldinst HYPERLINK \"http://x\"}{\\fldrslt link}}}", "link", "fldinst"},
        {"{\\rtf1 \\trowd\\cellx100 a\\cell b\\cell\\row}", "a\tb\t\n", "table"},
        {"{\\rtf1 a{\\object\\objemb{\\*\\objdata 0102}}b}", "ab", "object"},
    };
    for (const Case& c : cases) {
        QTextDocument doc;
        const RtfReader::Result result = RtfReader::read(c.rtf, doc);
        EXPECT_TRUE(result.lossy) << c.rtf.constData();
        EXPECT_TRUE(result.skipped.contains(c.skipped)) << c.rtf.constData();
        EXPECT_EQ(rawText(doc), c.text) << c.rtf.constData();
    }
    // Destinations that hold no text are skipped without loss.
    QTextDocument doc;
    // The generator, document info and style sheet hold no text of the document, so dropping them
    // is not lossy.
    const RtfReader::Result plain =
        RtfReader::read("{\\rtf1{\\*\\generator Riched20;}{\\info{\\author me}}{\\stylesheet{\\s0 Normal;}}ok}", doc);
    EXPECT_FALSE(plain.lossy);
    EXPECT_EQ(rawText(doc), QStringLiteral("ok"));
}

TEST(RtfReader, StopsAtBoundsOnHostileInput)
{
    QTextDocument doc;
    // 100000 open groups: depth is bounded, the result is lossy with "nesting" in skipped, and the
    // text before the groups is kept.
    const QByteArray deep = "{\\rtf1 x" + QByteArray(100000, '{') + "y" + QByteArray(100000, '}') + "}";
    const RtfReader::Result nested = RtfReader::read(deep, doc);
    EXPECT_TRUE(nested.lossy);
    EXPECT_TRUE(nested.skipped.contains(QStringLiteral("nesting")));
    EXPECT_TRUE(rawText(doc).startsWith(QLatin1Char('x')));

    // The same doc is reused, and each read replaces what the previous one left. A \bin count far
    // beyond the input keeps only the text before it.
    const RtfReader::Result binary = RtfReader::read("{\\rtf1 a\\bin999999999999 b}", doc);
    EXPECT_TRUE(binary.lossy);
    EXPECT_EQ(rawText(doc), QStringLiteral("a"));

    // \bin3 takes the three bytes "{}}" after its delimiting space as data, so they neither open
    // nor close groups and b is still read as text; the skipped data makes the result lossy.
    const RtfReader::Result shortBinary = RtfReader::read("{\\rtf1 a\\bin3 {}}b}", doc);
    EXPECT_EQ(rawText(doc), QStringLiteral("ab"));
    EXPECT_TRUE(shortBinary.lossy);
}

TEST(RtfReader, ShowsAValueThatIsNotRtfAsPlainText)
{
    QTextDocument doc;
    // Input that is not RTF is shown verbatim, braces and control words included, and reading it
    // is not lossy.
    const RtfReader::Result result = RtfReader::read("just {text} \\par here\nÄ", doc);
    EXPECT_FALSE(result.isRtf);
    EXPECT_FALSE(result.lossy);
    EXPECT_EQ(rawText(doc), QStringLiteral("just {text} \\par here\nÄ"));
}

TEST(RtfWriter, WritesSevenBitRtfThatReadsBackTheSameDocument)
{
    QTextDocument original;
    QTextCursor c(&original);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    bold.setFontPointSize(14);
    QTextCharFormat red;
    red.setForeground(QColor(200, 0, 10));
    red.setFontItalic(true);
    red.setFontFamilies({QStringLiteral("Some Face")});
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    c.insertText(QStringLiteral("Bold {braces} \\ "), bold);
    c.insertText(QStringLiteral("€ 你好 \U0001F600 é\tTab\u00A0nbsp"), red);
    c.insertBlock(centred);
    c.insertText(QStringLiteral("second\u2028line"));

    const QByteArray rtf = RtfWriter::write(original);
    // Every byte must be below 0x80, so the characters outside ASCII, such as €, 你 and the emoji,
    // have to be written as escapes.
    for (const char ch : rtf)
        ASSERT_LT(static_cast<unsigned char>(ch), 0x80) << "not 7-bit";

    QTextDocument copy;
    const RtfReader::Result result = RtfReader::read(rtf, copy);
    EXPECT_FALSE(result.lossy);
    // Reading the written bytes back must give the same raw text, with braces, backslash, tab,
    // no-break space and line break, as well as the formats and the second paragraph's centring.
    EXPECT_EQ(rawText(copy), rawText(original));
    EXPECT_EQ(formatAt(copy, 0).fontWeight(), QFont::Bold);
    EXPECT_EQ(formatAt(copy, 0).fontPointSize(), 14.0);
    const int redAt = int(rawText(original).indexOf(QStringLiteral("€")));
    EXPECT_EQ(formatAt(copy, redAt).foreground().color(), QColor(200, 0, 10));
    EXPECT_TRUE(formatAt(copy, redAt).fontItalic());
    EXPECT_EQ(formatAt(copy, redAt).fontFamilies().toStringList().value(0), QStringLiteral("Some Face"));
    EXPECT_EQ(copy.begin().next().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_NE(copy.begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
}

} // namespace
