// Tests of the plain text helpers.
#include "app/StringUtils.h"

#include "platform/Exception.h"

#include <gtest/gtest.h>

namespace {

// Builds a QString from UTF-8 so the non-ASCII texts in the cases keep their characters.
QString q(const char* text)
{
    return QString::fromUtf8(text);
}

} // namespace

TEST(SplitString, TrimsTheWholeTextAndKeepsEmptyItems)
{
    // The whole text is trimmed first, but the items are not, so ' a , b ' gives 'a ' and ' b'.
    // Empty text still gives one empty item, and each separator adds an item, even at either end.
    struct Case { const char* text; QStringList expected; };
    const Case cases[] = {
        {"", {""}},
        {"  \t ", {""}},
        {"x", {"x"}},
        {"a,b,", {"a", "b", ""}},
        {",a", {"", "a"}},
        {",,", {"", "", ""}},
        {" a , b ", {"a ", " b"}},
        {"\r\na,b\r\n", {"a", "b"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitString(q(c.text), QLatin1Char(',')), c.expected) << c.text;
}

TEST(CountOccurrences, CountsNonOverlappingHitsFromTheStart)
{
    struct Case { const char* sub; const char* text; int expected; };
    // Matching resumes after each hit, so aa counts 2 in aaaa and 1 in aaa. An empty sub counts 0,
    // and matching is case-sensitive.
    const Case cases[] = {
        {"ab", "abab", 2}, {"aa", "aaaa", 2}, {"aa", "aaa", 1}, {"", "abc", 0},
        {"", "", 0}, {"x", "", 0}, {"A", "aaa", 0}, {"|", "t|f|n", 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CountOccurrences(q(c.sub), q(c.text)), c.expected) << c.sub << " in " << c.text;
}

TEST(LastCharPos, IsOneBasedAndMinusOneWhenMissing)
{
    // Positions are 1-based: the last dot in a.b.c is the fourth character. The result is -1 when
    // the character is absent or the text is empty.
    EXPECT_EQ(LastCharPos(QLatin1Char('.'), q("a.b.c")), 4);
    EXPECT_EQ(LastCharPos(QLatin1Char('.'), q(".")), 1);
    EXPECT_EQ(LastCharPos(QLatin1Char('.'), q("abc")), -1);
    EXPECT_EQ(LastCharPos(QLatin1Char('.'), QString()), -1);
    // Positions count characters, not UTF-8 bytes.
    EXPECT_EQ(LastCharPos(QLatin1Char('.'), q("äö.x")), 3);
}

TEST(StrContains, IsExactAndFalseForEmptySub)
{
    // Arguments are the text, then the sub. Case matters, and an empty sub or empty text gives
    // false.
    EXPECT_TRUE(StrContains(q("{\"a\":1}"), q("\"a\"")));
    EXPECT_FALSE(StrContains(q("abc"), q("B")));
    EXPECT_FALSE(StrContains(q("abc"), QString()));
    EXPECT_FALSE(StrContains(QString(), q("a")));
}

TEST(TextCutting, CutsAtTheFirstOrLastMarker)
{
    struct Case { const char* name; QString actual; const char* expected; };
    // When the marker is missing, TextAfterLastChar returns the whole text, while TextAfter and
    // TextBefore return empty. TextBetween looks for the end marker only after the start marker,
    // so a(b)c)d gives b, and in )x(1 the earlier ) does not count.
    const Case cases[] = {
        {"after last /", TextAfterLastChar(q("a/b/c"), QLatin1Char('/')), "c"},
        {"after last, missing", TextAfterLastChar(q("abc"), QLatin1Char('/')), "abc"},
        {"after last, at end", TextAfterLastChar(q("abc/"), QLatin1Char('/')), ""},
        {"after first", TextAfter(q("k=v=w"), q("=")), "v=w"},
        {"after, long marker", TextAfter(q("a::b::c"), q("::")), "b::c"},
        {"after, missing", TextAfter(q("abc"), q("=")), ""},
        {"after, empty marker", TextAfter(q("abc"), QString()), ""},
        {"before first", TextBefore(q("k=v=w"), q("=")), "k"},
        {"before, at start", TextBefore(q("=v"), q("=")), ""},
        {"before, missing", TextBefore(q("abc"), q("=")), ""},
        {"between", TextBetween(q("x(1)y"), q("("), q(")")), "1"},
        {"between, neither", TextBetween(q("x(1)y"), q("["), q("]")), ""},
        {"between, no end", TextBetween(q("x(1y"), q("("), q(")")), ""},
        {"between, end only before start", TextBetween(q(")x(1"), q("("), q(")")), ""},
        {"between, first end after start", TextBetween(q("a(b)c)d"), q("("), q(")")), "b"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.actual, q(c.expected)) << c.name;
}

TEST(PadAndCut, CountCharactersAndClampOutOfRangeCounts)
{
    struct Case { const char* name; QString actual; const char* expected; };
    const Case cases[] = {
        {"pad", PadLeft(q("7"), 3, QLatin1Char('0')), "007"},
        {"pad, long enough", PadLeft(q("1234"), 3, QLatin1Char('0')), "1234"},
        {"pad, exact", PadLeft(q("123"), 3, QLatin1Char('0')), "123"},
        {"pad, negative width", PadLeft(q("1"), -2, QLatin1Char('0')), "1"},
        {"pad, empty", PadLeft(QString(), 2, QLatin1Char(' ')), "  "},
        {"right", RightPart(q("abcdef"), 2), "ef"},
        {"right, all", RightPart(q("abc"), 5), "abc"},
        {"right, none", RightPart(q("abc"), 0), ""},
        {"right, negative", RightPart(q("abc"), -1), ""},
        {"right, characters", RightPart(q("xäö"), 2), "äö"},
        {"drop", DropRight(q("abcdef"), 2), "abcd"},
        {"drop, all", DropRight(q("abc"), 3), ""},
        {"drop, more", DropRight(q("abc"), 9), ""},
        {"drop, none", DropRight(q("abc"), 0), "abc"},
        {"drop, negative", DropRight(q("abc"), -1), "abc"},
        {"trailing, one removed", RemoveTrailingChar(q("a;;"), QLatin1Char(';')), "a;"},
        {"trailing, other", RemoveTrailingChar(q("a;b"), QLatin1Char(';')), "a;b"},
        {"trailing, only char", RemoveTrailingChar(q(","), QLatin1Char(',')), ""},
        {"trailing, empty", RemoveTrailingChar(QString(), QLatin1Char(',')), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.actual, q(c.expected)) << c.name;
}

TEST(StringToBytes, GivesTheUtf8Text)
{
    // The non-ASCII character comes out as its two UTF-8 bytes; an empty string gives an empty
    // array.
    EXPECT_EQ(StringToBytes(q("{\\rtf1 ä}")), QByteArray("{\\rtf1 \xC3\xA4}"));
    EXPECT_TRUE(StringToBytes(QString()).isEmpty());
}

TEST(RegexMatchAll, ListsEveryMatchWithItsGroups)
{
    struct Case { const char* text; const char* expression; QStringList expected; };
    // The result is flat: for each match, the whole match followed by every capture group, with an
    // empty string for a group that did not take part, as in (a)|(b). Dot matches a newline, but ^
    // anchors only at the start of the text. No match gives an empty list, and so does the invalid
    // ( on empty text.
    const Case cases[] = {
        {"12-34", "(\\d+)-(\\d+)", {"12-34", "12", "34"}},
        {"a1b22", "\\d+", {"1", "22"}},
        {"1-2 3-4", "(\\d)-(\\d)", {"1-2", "1", "2", "3-4", "3", "4"}},
        {"ab", "(a)|(b)", {"a", "a", "", "b", "", "b"}},
        {"a\nb", "a.b", {"a\nb"}},
        {"x\ny", "^y", {}},
        {"abc", "\\d", {}},
        {"", "(", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RegexMatchAll(q(c.text), q(c.expression)), c.expected) << c.expression;
}

TEST(RegexMatchAll, RaisesForAnInvalidExpression)
{
    // On non-empty text, an invalid expression raises Exception.
    EXPECT_THROW(RegexMatchAll(q("abc"), q("(")), Exception);
}
