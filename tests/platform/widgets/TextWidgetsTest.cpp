/*
 * Tests three text widgets. DataAwareMemo's line-end and UTF-8 helpers are checked directly,
 * TextSearch drives a QPlainTextEdit through its options, its find and replace calls and its
 * dialogs, and SafeTextBrowser must refuse resources from outside the document. The Search fixture
 * gives each test a fresh editor holding the same two-line text, so the positions in the
 * expectations count from that text.
 */
#include "platform/widgets/DataAwareMemo.h"
#include "platform/widgets/SafeTextBrowser.h"
#include "platform/widgets/TextSearch.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QLineEdit>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

TEST(DataAwareMemo, GivesBackTheLineEndsOfTheValue)
{
    struct Case {
        QString value;
        DataAwareMemo::LineEnd lineEnd;
    };
    const Case cases[] = {
        {QStringLiteral("a\r\nb\r\n"), DataAwareMemo::LineEnd::CRLF},
        {QStringLiteral("a\nb"), DataAwareMemo::LineEnd::LF},
        {QStringLiteral("a\rb\r"), DataAwareMemo::LineEnd::CR},
        {QStringLiteral("no break \u00A0 at\tall"), DataAwareMemo::LineEnd::LF},
    };
    // lineEndOf picks the kind of break found in the value, and LF when there is none.
    // toEditorText followed by fromEditorText with that kind must restore the value exactly,
    // trailing breaks included. A paragraph separator from the editor becomes the given line end,
    // here CRLF.
    for (const Case& c : cases) {
        EXPECT_EQ(DataAwareMemo::lineEndOf(c.value), c.lineEnd);
        EXPECT_EQ(DataAwareMemo::fromEditorText(DataAwareMemo::toEditorText(c.value), c.lineEnd), c.value);
    }
    // What the document holds between paragraphs becomes the value's line end.
    EXPECT_EQ(DataAwareMemo::fromEditorText(QStringLiteral("a\u2029b"), DataAwareMemo::LineEnd::CRLF),
              QStringLiteral("a\r\nb"));
}

TEST(DataAwareMemo, TellsUtf8FromOtherBytes)
{
    EXPECT_TRUE(DataAwareMemo::isValidUtf8("plain"));
    // The literal is split so that 'e' is not read as a further hex digit of \x9F; C3 BC and C3 9F
    // are valid two-byte sequences.
    EXPECT_TRUE(DataAwareMemo::isValidUtf8("Gr\xC3\xBC\xC3\x9F" "e"));
    // A lone E9 byte with no continuation bytes is not UTF-8.
    EXPECT_FALSE(DataAwareMemo::isValidUtf8("caf\xE9"));
    // E2 82 stops before the third byte of its sequence.
    EXPECT_FALSE(DataAwareMemo::isValidUtf8("cut \xE2\x82"));
}

class Search : public ::testing::Test {
protected:
    void SetUp() override
    {
        edit.setPlainText(QStringLiteral("one Two two\nthree two twofold"));
        search.setTarget(&edit);
    }
    QString selection() const { return edit.textCursor().selectedText(); }
    int selectionStart() const { return edit.textCursor().selectionStart(); }

    // owner is declared before search, so it exists when search is built with it as parent and is
    // destroyed after search.
    QWidget owner;
    QPlainTextEdit edit;
    TextSearch search{&owner};
};

TEST_F(Search, FindsNextByCaseWordAndDirection)
{
    // In "one Two two\nthree two twofold", "Two" starts at 4 and "two" at 8, 18 and 22 inside
    // twofold. With the third flag false, case is ignored and 4 is found; with it true the next
    // match is 8; adding the fourth flag leaves out 22, so 18 follows.
    search.setOptions({QStringLiteral("two"), {}, false, false, true});
    ASSERT_TRUE(search.findNextMatch());
    EXPECT_EQ(selectionStart(), 4); // "Two": case does not count
    search.setOptions({QStringLiteral("two"), {}, true, false, true});
    ASSERT_TRUE(search.findNextMatch());
    EXPECT_EQ(selectionStart(), 8);
    search.setOptions({QStringLiteral("two"), {}, true, true, true});
    ASSERT_TRUE(search.findNextMatch());
    EXPECT_EQ(selectionStart(), 18); // not inside "twofold"
    // After 18 no whole-word match follows, so the search reports failure.
    EXPECT_FALSE(search.findNextMatch());
    // With the last flag false the search goes up from the selection at 18 and finds 8.
    search.setOptions({QStringLiteral("two"), {}, true, true, false});
    ASSERT_TRUE(search.findNextMatch());
    EXPECT_EQ(selectionStart(), 8); // searching up
}

TEST_F(Search, ReplacesOneOrAllAsOneUndoStep)
{
    // Case-sensitive and not whole word, so "Two" at 4 is never touched while "two" at 8, at 18
    // and inside twofold are.
    search.setOptions({QStringLiteral("two"), QStringLiteral("2"), true, false, true});
    ASSERT_TRUE(search.findNextMatch());
    search.replaceCurrent();
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("one Two 2\nthree two twofold"));
    EXPECT_EQ(selection(), QStringLiteral("two")); // the next one is selected
    // replaceAll counts its two replacements, and one undo takes both back while the earlier
    // replaceCurrent stays.
    EXPECT_EQ(search.replaceAll(), 2);
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("one Two 2\nthree 2 2fold"));
    edit.undo();
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("one Two 2\nthree two twofold"));
}

TEST_F(Search, NeverReplacesInReadOnlyText)
{
    // With the editor read-only, every replace path refuses and the text stays unchanged, and
    // replace() still opens the replace dialog with both buttons disabled.
    edit.setReadOnly(true);
    search.setOptions({QStringLiteral("two"), QStringLiteral("2"), false, false, true});
    EXPECT_FALSE(search.canReplace());
    EXPECT_EQ(search.replaceAll(), 0);
    EXPECT_FALSE(search.replaceCurrent());
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("one Two two\nthree two twofold"));
    search.replace();
    EXPECT_FALSE(search.replaceDialog()->replaceButton()->isEnabled());
    EXPECT_FALSE(search.replaceDialog()->replaceAllButton()->isEnabled());
}

TEST_F(Search, TheFindDialogSearchesAndReportsMisses)
{
    QStringList misses;
    // notFound carries the text that was missed; the list shows that it fires once, for "absent"
    // only.
    QObject::connect(&search, &TextSearch::notFound, [&](const QString& text) { misses << text; });
    search.find();
    search.findDialog()->findEdit()->setText(QStringLiteral("three"));
    search.findDialog()->findNextButton()->click();
    EXPECT_EQ(selection(), QStringLiteral("three"));
    search.findDialog()->findEdit()->setText(QStringLiteral("absent"));
    search.findDialog()->findNextButton()->click();
    EXPECT_EQ(misses, QStringList{QStringLiteral("absent")});
    search.findDialog()->close();
}

TEST(SafeTextBrowser, LoadsNothingFromOutsideTheDocument)
{
    SafeTextBrowser browser;
    browser.resize(400, 300);
    const QString pixel = QStringLiteral(
        "data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==");
    // The page asks for a style sheet and images over http, an image from a file URL, one by
    // relative path and one as a data URL, plus a link.
    browser.setHtml(QStringLiteral("<html><head><link rel=stylesheet href='http://127.0.0.1:9/s.css'></head><body>"
                                   "<img src='http://127.0.0.1:9/a.png'><img src='file:///etc/hostname'>"
                                   "<img src='relative.png'><img src='%1'><a href='http://127.0.0.1:9/'>x</a>"
                                   "</body></html>")
                        .arg(pixel));
    browser.grab();
    // At least three of those loads must be refused when the page is painted.
    EXPECT_GE(browser.refusedCount(), 3);
    QByteArray bytes;
    // A data URL decodes to its bytes, which begin with the PNG signature; a file URL is not
    // decoded.
    ASSERT_TRUE(SafeTextBrowser::decodeDataUrl(QUrl(pixel), bytes));
    EXPECT_TRUE(bytes.startsWith("\x89PNG"));
    EXPECT_FALSE(SafeTextBrowser::decodeDataUrl(QUrl(QStringLiteral("file:///etc/hostname")), bytes));
    // Clicked links are neither followed inside the browser nor handed to the system.
    EXPECT_FALSE(browser.openLinks());
    EXPECT_FALSE(browser.openExternalLinks());
}

} // namespace
