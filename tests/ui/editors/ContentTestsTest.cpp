/*
 * Checks the sniffers that decide whether a sampled column value looks like RTF, XML, JSON or
 * HTML, and the byte-for-byte prefix copy. Each value is first turned into a ValueSample by
 * ofBytes, which keeps a head and, for long values, a separate tail; the four predicates read only
 * that sample. A table of values gives the expected answer of every predicate, and a long
 * multi-byte value checks that the tail is still judged correctly.
 */
#include "ui/editors/ContentTests.h"

#include <gtest/gtest.h>

namespace {

// The four answers are independent, so one value can count as both XML and HTML, as the doctype
// case with CR LF does.
struct Case {
    QByteArray value;
    bool rtf, xml, json, html;
};

TEST(ContentTests, DecideByTheStartAndTheEndOfTheValue)
{
    // The 120 padding bytes make this value longer than the short cases while it still opens with
    // a doctype and ends with the closing tag.
    const QByteArray longHtml = "<!doctype html>\n<html><body>" + QByteArray(120, 'x') + "</body>\n</html>";
    const Case cases[] = {
        {"{\\rtf1\\ansi hello}", true, false, false, false},
        {"{\\rtf", false, false, false, false},             // nine bytes or fewer: not rich text
        {"0123456789rtf and more", false, false, false, false}, // the letters at the eleventh byte
        {"<?XML version=\"1.0\"?><a/>", false, true, false, false},
        {"<a>\r\n  <b/>\r\n</a>", false, true, false, false},  // the last line after CR LF
        {"<a>\n  <b/>\n</a>", false, false, false, false},     // LF only: the trimmed tail starts "<a>"
        {"</a>", false, false, false, false},                  // fewer than five characters
        {"[1, 2]", false, false, true, false},
        {"{\"a\": 1}", false, false, true, false},
        {"{\\rtf is not json", true, false, false, false},
        {" {\"a\": 1}", false, false, false, false},   // leading blank
        {"\n[1]", false, false, false, false},
        {"<html><body>hi</body></html>", false, false, false, true},
        {"<!doctype html>\r\n<html><body>hi</body>\r\n</html>", false, true, false, true},
        {longHtml, false, false, false, true},
        {"<!DOCTYPE HTML PUBLIC>", false, false, false, true},
        {"<html>", false, false, false, false},        // fewer than twenty bytes
    };
    // Each failing check is reported with the value that caused it.
    for (const Case& c : cases) {
        const ValueSample s = ValueSample::ofBytes(c.value);
        EXPECT_EQ(IsRtfValue(s), c.rtf) << c.value.constData();
        EXPECT_EQ(IsXmlValue(s), c.xml) << c.value.constData();
        EXPECT_EQ(IsJsonValue(s), c.json) << c.value.constData();
        EXPECT_EQ(IsHtmlValue(s), c.html) << c.value.constData();
    }
    // A default-made sample stands for a null value, for which every predicate answers false.
    const ValueSample null;
    EXPECT_FALSE(IsRtfValue(null) || IsXmlValue(null) || IsJsonValue(null) || IsHtmlValue(null));
}

TEST(ContentTests, ReadTheTailOfALongValueFromACharacterBoundary)
{
    // Multi-byte characters all through: the tail read starts inside one of them.
    QByteArray value = "<doc>\r\n";
    // Growing past 20000 bytes makes the sample partial, and the repeated multi-byte characters
    // mean the tail's first byte falls inside one of them.
    while (value.size() < 20000)
        value += "Grüße — 你好\r\n";
    value += "</doc>";
    const ValueSample s = ValueSample::ofBytes(value);
    EXPECT_FALSE(s.whole());
    EXPECT_LE(s.head.size(), ValueSample::kHeadBytes);
    EXPECT_LE(s.tail.size(), ValueSample::kTailBytes);
    EXPECT_TRUE(IsXmlValue(s));
    // With text after the closing tag, the value's last line is "trailing text", so it no longer
    // counts as XML.
    EXPECT_FALSE(IsXmlValue(ValueSample::ofBytes(value + "\r\ntrailing text")));
}

TEST(ContentTests, CopiesAPrefixByteForByte)
{
    // Each byte becomes one character, so 0xE9 becomes U+00E9 as in Latin-1; a count of 3 drops
    // the 'z', and a count of 0 gives an empty string.
    EXPECT_EQ(BytesPrefixToString("ab\xE9z", 3), QString::fromLatin1("ab\xE9"));
    EXPECT_EQ(BytesPrefixToString("abc", 0), QString());
}

} // namespace
