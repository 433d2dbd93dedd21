#include "app/TextFiles.h"

#include "app/DebugHelper.h"
#include "app/Log.h"
#include "app/LogViewerForm.h"
#include "app/Prompts.h"
#include "app/TextViewerForm.h"
#include "platform/Exception.h"
#include "tests/support/TestPaths.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Answers modal windows by handing them to a test's inspection; nothing else may be asked.
class InspectingPrompts : public Prompts {
public:
    InspectingPrompts() { setPrompts(this); }
    ~InspectingPrompts() override { setPrompts(nullptr); }

    std::function<void(QDialog&)> inspect;
    int execCount = 0;

    int exec(QDialog& dialog) override
    {
        ++execCount;
        if (inspect)
            inspect(dialog);
        return QDialog::Accepted;
    }

    void information(const QString& text) override { unexpected(text); }
    void warning(const QString& text) override { unexpected(text); }
    void error(const QString& text) override { unexpected(text); }
    Answer question(const QString& text, bool) override { unexpected(text); return No; }
    QString openFileName(const QString& caption, const QString&, const QString&) override { unexpected(caption); return {}; }
    QString saveFileName(const QString& caption, const QString&, const QString&) override { unexpected(caption); return {}; }
    QString folderName(const QString& caption, const QString&) override { unexpected(caption); return {}; }
    bool chooseFont(QFont&) override { unexpected(QStringLiteral("font")); return false; }
    bool openUrl(const QUrl& url) override { unexpected(url.toString()); return false; }
    bool openFile(const QString& path) override { unexpected(path); return false; }

private:
    static void unexpected(const QString& what) { ADD_FAILURE() << "unexpected prompt: " << what.toStdString(); }
};

class TextFiles : public ::testing::Test {
protected:
    QString path(const QString& relative) const { return dir.path() + QLatin1Char('/') + relative; }

    QTemporaryDir dir;
};

} // namespace

TEST_F(TextFiles, ReadTextFileEndsEveryLineWithCrLf)
{
    struct Case { const char* name; QByteArray bytes; QString expected; };
    const Case cases[] = {
        {"empty", QByteArray(), QString()},
        {"no line end", "a", QStringLiteral("a\r\n")},
        {"LF", "a\nb", QStringLiteral("a\r\nb\r\n")},
        {"CR", "a\rb\r", QStringLiteral("a\r\nb\r\n")},
        {"CR LF", "a\r\n\r\nb\r\n", QStringLiteral("a\r\n\r\nb\r\n")},
        {"only a line end", "\n", QStringLiteral("\r\n")},
        {"UTF-8", "\xC3\xA4\xE2\x82\xAC", QStringLiteral(u"ä€\r\n")},
        {"UTF-8 BOM", "\xEF\xBB\xBFx", QStringLiteral("x\r\n")},
        {"UTF-16 LE BOM", QByteArray("\xFF\xFEx\0\n\0y\0", 8), QStringLiteral("x\r\ny\r\n")},
    };
    for (const Case& c : cases) {
        writeBytes(path(QStringLiteral("in.txt")), c.bytes);
        EXPECT_EQ(ReadTextFile(path(QStringLiteral("in.txt"))), c.expected) << c.name;
    }
}

TEST_F(TextFiles, ReadTextFileRaisesFileErrorForAMissingFileOrAFolder)
{
    EXPECT_THROW(ReadTextFile(path(QStringLiteral("missing.txt"))), FileError);
    EXPECT_THROW(ReadTextFile(dir.path()), FileError);
}

TEST_F(TextFiles, CreateEmptyFileLeavesOneLineBreak)
{
    const QString existing = path(QStringLiteral("task.elt"));
    writeBytes(existing, "[Export]\r\nTable=T\r\n");
    EXPECT_EQ(CreateEmptyFile(existing), QString());
    EXPECT_EQ(readBytes(existing), QByteArray("\r\n"));

    const QString fresh = path(QStringLiteral("new.elt"));
    EXPECT_EQ(CreateEmptyFile(fresh), QString());
    EXPECT_EQ(readBytes(fresh), QByteArray("\r\n"));
}

TEST_F(TextFiles, CreateEmptyFileReturnsTheReasonInsteadOfRaising)
{
    const QString inMissingFolder = path(QStringLiteral("no/such/folder/task.elt"));
    EXPECT_FALSE(CreateEmptyFile(inMissingFolder).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(inMissingFolder));
    EXPECT_FALSE(CreateEmptyFile(dir.path()).isEmpty());
    EXPECT_EQ(CreateEmptyFile(QString()), QString());
}

TEST(FileNameWithoutExt, DropsTheFolderAndTheLastExtension)
{
    struct Case { const char* path; const char* expected; };
    const Case cases[] = {
        {"/opt/vantrel/vantrel", "vantrel"},
        {"/opt/vantrel/vantrel.exe", "vantrel"},
        {"archive.tar.gz", "archive.tar"},
        {"/a.b/name", "name"},
        {"name.", "name"},
        {"", ""},
        {"/folder/", ""},
#if defined(Q_OS_WIN)
        {"C:\\Program Files\\Vantrel.exe", "Vantrel"},
        {"C:Vantrel.exe", "Vantrel"},
#endif
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileNameWithoutExt(QString::fromUtf8(c.path)), QString::fromUtf8(c.expected)) << c.path;
}

TEST(StripLeadingDot, RemovesOneLeadingDotOnly)
{
    struct Case { const char* text; const char* expected; };
    const Case cases[] = {{".dat", "dat"}, {"..dat", ".dat"}, {"dat", "dat"}, {"", ""}, {".", ""}, {"a.b", "a.b"}};
    for (const Case& c : cases)
        EXPECT_EQ(StripLeadingDot(QString::fromUtf8(c.text)), QString::fromUtf8(c.expected)) << c.text;
}

TEST_F(TextFiles, ForceDirectoryChainCreatesEveryMissingLevel)
{
    QDir().mkdir(path(QStringLiteral("a")));
    writeBytes(path(QStringLiteral("a/keep.txt")), "kept");

    ForceDirectoryChain(path(QStringLiteral("a/b/c")));

    EXPECT_TRUE(QFileInfo(path(QStringLiteral("a/b/c"))).isDir());
    EXPECT_EQ(readBytes(path(QStringLiteral("a/keep.txt"))), QByteArray("kept"));
}

TEST_F(TextFiles, ForceDirectoryChainTakesBlanksTrailingDelimiterAndExistingFolders)
{
    ForceDirectoryChain(QStringLiteral("  ") + path(QStringLiteral("x/y/")) + QStringLiteral(" "));
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("x/y"))).isDir());
    EXPECT_EQ(QDir(path(QStringLiteral("x/y"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());

    ForceDirectoryChain(path(QStringLiteral("x/y")));
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("x/y"))).isDir());
}

TEST_F(TextFiles, ForceDirectoryChainFollowsLinksAndStaysSilentOnFailure)
{
    QDir().mkdir(path(QStringLiteral("target")));
    ASSERT_TRUE(QFile::link(path(QStringLiteral("target")), path(QStringLiteral("link"))));
    ForceDirectoryChain(path(QStringLiteral("link/sub")));
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("target/sub"))).isDir());

    writeBytes(path(QStringLiteral("file")), "x");
    EXPECT_NO_THROW(ForceDirectoryChain(path(QStringLiteral("file/sub/deeper"))));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("file/sub"))));
    EXPECT_EQ(readBytes(path(QStringLiteral("file"))), QByteArray("x"));
}

TEST_F(TextFiles, ShowTextFileShowsTheTextReadOnlyUnderTheFileName)
{
    const QString file = path(QStringLiteral("export.sh"));
    writeBytes(file, "line 1\nline 2");
    InspectingPrompts fake;
    fake.inspect = [&](QDialog& dialog) {
        auto* viewer = qobject_cast<TTextViewerForm*>(&dialog);
        ASSERT_NE(viewer, nullptr);
        EXPECT_EQ(viewer->windowTitle(), file);
        EXPECT_EQ(viewer->memLog()->toPlainText(), QStringLiteral("line 1\nline 2\n"));
        EXPECT_TRUE(viewer->memLog()->isReadOnly());
        EXPECT_EQ(viewer->memLog()->lineWrapMode(), QPlainTextEdit::NoWrap);
        EXPECT_EQ(viewer->parentWidget(), nullptr);
    };

    ShowTextFile(file);

    EXPECT_EQ(fake.execCount, 1);
}

TEST_F(TextFiles, ShowTextFileOfAnEmptyFileShowsAnEmptyViewer)
{
    const QString file = path(QStringLiteral("empty.txt"));
    writeBytes(file, QByteArray());
    InspectingPrompts fake;
    fake.inspect = [&](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), file);
        EXPECT_EQ(static_cast<TTextViewerForm&>(dialog).memLog()->toPlainText(), QString());
    };

    ShowTextFile(file);

    EXPECT_EQ(fake.execCount, 1);
}

TEST_F(TextFiles, ShowTextFileOfAnUnreadableFileRaisesWithoutShowingAnything)
{
    InspectingPrompts fake;
    EXPECT_THROW(ShowTextFile(path(QStringLiteral("missing.bat"))), FileError);
    EXPECT_EQ(fake.execCount, 0);
}

TEST(TextViewerForm, IsCentredOnTheMainWindow)
{
    QMainWindow mainWindow;
    mainWindow.setGeometry(300, 200, 1000, 800);
    mainWindow.show();
    InspectingPrompts fake;
    QPoint viewerCentre;
    fake.inspect = [&](QDialog& dialog) { viewerCentre = dialog.frameGeometry().center(); };

    TTextViewerForm viewer;
    viewer.ShowText(QStringLiteral("x"));

    const QPoint mainCentre = mainWindow.frameGeometry().center();
    EXPECT_LE((viewerCentre - mainCentre).manhattanLength(), 2);
}

TEST(LogViewerForm, ShowsTheDebugLogEditable)
{
    TDebugHelper::Start();
    TDebugHelper::Clear();
    TLog::GetGlobalLogger()->Debug(QStringLiteral("Export started"));
    TLog::GetGlobalLogger()->Error(QStringLiteral("ORA-01017"));

    TLogViewerForm viewer;
    viewer.LoadLog();
    const QString shown = viewer.memLog()->toPlainText();
    TDebugHelper::Stop();

    EXPECT_EQ(viewer.windowTitle(), QStringLiteral("Log"));
    EXPECT_TRUE(shown.contains(QStringLiteral("Export started")));
    EXPECT_LT(shown.indexOf(QStringLiteral("Export started")), shown.indexOf(QStringLiteral("ORA-01017")));
    EXPECT_EQ(shown.count(QLatin1Char('\n')), 2);
    EXPECT_FALSE(viewer.memLog()->isReadOnly());
}
