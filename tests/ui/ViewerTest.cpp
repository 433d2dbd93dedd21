// Tests of the text and log viewer windows.
#include "app/DebugHelper.h"
#include "app/Log.h"
#include "platform/Exception.h"
#include "tests/support/FakePrompts.h"
#include "tests/support/TestPaths.h"
#include "ui/LogViewerForm.h"
#include "ui/TextViewerForm.h"

#include <QDialog>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class TextViewer : public ::testing::Test {
protected:
    // Joins the name onto the fixture's fresh temporary directory with a forward slash; the file
    // need not exist, so the unreadable-file test can name one that was never written.
    QString path(const QString& relative) const { return dir.path() + QLatin1Char('/') + relative; }

    QTemporaryDir dir;
};

} // namespace

TEST_F(TextViewer, ShowTextFileShowsTheTextReadOnlyUnderTheFileName)
{
    const QString file = path(QStringLiteral("export.sh"));
    // The file has no newline after its last line, yet the check at the viewer expects the shown
    // text to end with one.
    writeBytes(file, "line 1\nline 2");
    FakePrompts fake;
    fake.strict = true;
    // The handler receives the dialog that ShowTextFile runs, so its contents are checked while it
    // is open; the returned int stands in as its result and execCount counts the runs.
    fake.onExec = [&](QDialog& dialog) {
        auto* viewer = qobject_cast<TTextViewerForm*>(&dialog);
        // qobject_cast gives null for any other dialog; failing and rejecting keeps the checks
        // below from dereferencing it.
        if (!viewer) {
            ADD_FAILURE() << "not the text viewer";
            return int(QDialog::Rejected);
        }
        EXPECT_EQ(viewer->windowTitle(), file);
        EXPECT_EQ(viewer->memLog()->toPlainText(), QStringLiteral("line 1\nline 2\n"));
        EXPECT_TRUE(viewer->memLog()->isReadOnly());
        EXPECT_EQ(viewer->memLog()->lineWrapMode(), QPlainTextEdit::NoWrap);
        EXPECT_EQ(viewer->parentWidget(), nullptr);
        return int(QDialog::Accepted);
    };

    ShowTextFile(file);

    EXPECT_EQ(fake.execCount, 1);
}

TEST_F(TextViewer, ShowTextFileOfAnEmptyFileShowsAnEmptyViewer)
{
    const QString file = path(QStringLiteral("empty.txt"));
    writeBytes(file, QByteArray());
    FakePrompts fake;
    fake.strict = true;
    fake.onExec = [&](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), file);
        // An empty file gives an empty text, not a lone newline as the first test's trailing
        // newline might suggest.
        EXPECT_EQ(static_cast<TTextViewerForm&>(dialog).memLog()->toPlainText(), QString());
        return int(QDialog::Accepted);
    };

    ShowTextFile(file);

    EXPECT_EQ(fake.execCount, 1);
}

TEST_F(TextViewer, ShowTextFileOfAnUnreadableFileRaisesWithoutShowingAnything)
{
    FakePrompts fake;
    fake.strict = true;
    // Nothing was written under this name, so the read fails and the FileError must come before
    // any dialog runs, which is why execCount stays 0.
    EXPECT_THROW(ShowTextFile(path(QStringLiteral("missing.bat"))), FileError);
    EXPECT_EQ(fake.execCount, 0);
}

TEST(TextViewerForm, IsCentredOnTheMainWindow)
{
    QMainWindow mainWindow;
    mainWindow.setGeometry(300, 200, 1000, 800);
    mainWindow.show();
    FakePrompts fake;
    fake.strict = true;
    QPoint viewerCentre;
    fake.onExec = [&](QDialog& dialog) {
        // The frame centre is taken while the dialog runs, once it has been placed.
        viewerCentre = dialog.frameGeometry().center();
        return int(QDialog::Accepted);
    };

    TTextViewerForm viewer;
    viewer.ShowText(QStringLiteral("x"));

    const QPoint mainCentre = mainWindow.frameGeometry().center();
    // A tolerance of 2 pixels in Manhattan length allows for halving odd frame sizes when
    // centring.
    EXPECT_LE((viewerCentre - mainCentre).manhattanLength(), 2);
}

TEST(LogViewerForm, ShowsTheDebugLogEditable)
{
    TDebugHelper::Start();
    // Clearing after Start leaves only this test's two messages, which is what the newline count
    // of 2 below relies on.
    TDebugHelper::Clear();
    TLog::GetGlobalLogger()->Debug(QStringLiteral("Export started"));
    TLog::GetGlobalLogger()->Error(QStringLiteral("ORA-01017"));

    TLogViewerForm viewer;
    viewer.LoadLog();
    const QString shown = viewer.memLog()->toPlainText();
    // The text is read before Stop, so it is captured while logging is still running.
    TDebugHelper::Stop();

    EXPECT_EQ(viewer.windowTitle(), QStringLiteral("Log"));
    EXPECT_TRUE(shown.contains(QStringLiteral("Export started")));
    EXPECT_LT(shown.indexOf(QStringLiteral("Export started")), shown.indexOf(QStringLiteral("ORA-01017")));
    EXPECT_EQ(shown.count(QLatin1Char('\n')), 2);
    // Unlike the text viewer, the log viewer's memo can be edited.
    EXPECT_FALSE(viewer.memLog()->isReadOnly());
}
