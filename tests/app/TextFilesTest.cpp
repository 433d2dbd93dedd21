/*
 * Checks the text-file helpers in a temporary folder. ReadTextFile decodes by byte-order mark, or
 * as UTF-8 without one, and ends every line with CR LF. CreateEmptyFile reports failure as a
 * returned message. FileNameWithoutExt and StripLeadingDot trim names, and ForceDirectoryChain
 * builds nested folders without raising. Inputs are written with writeBytes and outputs read with
 * readBytes, so exact bytes on disk are compared.
 */
#include "app/TextFiles.h"

#include "platform/Exception.h"
#include "tests/support/TestPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class TextFiles : public ::testing::Test {
protected:
    // Joins a relative path onto the temporary folder, which QTemporaryDir removes when the
    // fixture ends.
    QString path(const QString& relative) const { return dir.path() + QLatin1Char('/') + relative; }

    QTemporaryDir dir;
};

} // namespace

TEST_F(TextFiles, ReadTextFileEndsEveryLineWithCrLf)
{
    struct Case { const char* name; QByteArray bytes; QString expected; };
    // Every line gets CR LF, including a last line that had no line end. A lone CR also ends a
    // line, empty lines survive, empty content gives an empty string, and any byte-order mark is
    // dropped from the text.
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

TEST_F(TextFiles, ATextReadFromUtf32WithNonCharactersIsReadBackAsWritten)
{
    // A UTF-32 byte-order mark, "x", then values beyond the last character.
    writeBytes(path(QStringLiteral("in.txt")), QByteArray("\0\0\xFE\xFF\0\0\0x\xFF\xFF\xFF\xFF\xFF\xFF\xFF\0", 16));
    // Values beyond the last character must not produce invalid UTF-16. Whatever replaces them
    // must survive a UTF-8 write and a reread unchanged.
    const QString text = ReadTextFile(path(QStringLiteral("in.txt")));
    EXPECT_TRUE(text.isValidUtf16());
    EXPECT_TRUE(text.startsWith(QLatin1Char('x')));
    writeBytes(path(QStringLiteral("again.txt")), text.toUtf8());
    EXPECT_EQ(ReadTextFile(path(QStringLiteral("again.txt"))), text);
}

TEST_F(TextFiles, ReadTextFileRaisesFileErrorForAMissingFileOrAFolder)
{
    // Both a missing path and a folder raise FileError.
    EXPECT_THROW(ReadTextFile(path(QStringLiteral("missing.txt"))), FileError);
    EXPECT_THROW(ReadTextFile(dir.path()), FileError);
}

TEST_F(TextFiles, CreateEmptyFileLeavesOneLineBreak)
{
    const QString existing = path(QStringLiteral("task.elt"));
    writeBytes(existing, "[Export]\r\nTable=T\r\n");
    // An existing file is cut down to a single CR LF, and a new file is created holding just that.
    // Success is an empty returned string.
    EXPECT_EQ(CreateEmptyFile(existing), QString());
    EXPECT_EQ(readBytes(existing), QByteArray("\r\n"));

    const QString fresh = path(QStringLiteral("new.elt"));
    EXPECT_EQ(CreateEmptyFile(fresh), QString());
    EXPECT_EQ(readBytes(fresh), QByteArray("\r\n"));
}

TEST_F(TextFiles, CreateEmptyFileReturnsTheReasonInsteadOfRaising)
{
    const QString inMissingFolder = path(QStringLiteral("no/such/folder/task.elt"));
    // Failure returns a non-empty reason and creates nothing, including when the path is a folder.
    // An empty name returns empty, which counts as success.
    EXPECT_FALSE(CreateEmptyFile(inMissingFolder).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(inMissingFolder));
    EXPECT_FALSE(CreateEmptyFile(dir.path()).isEmpty());
    EXPECT_EQ(CreateEmptyFile(QString()), QString());
}

TEST(FileNameWithoutExt, DropsTheFolderAndTheLastExtension)
{
    struct Case { const char* path; const char* expected; };
    // Only the last extension is removed, and dots in folder names are ignored. A leading-dot name
    // such as .profile is kept whole, a trailing dot is dropped, and a path ending in a separator
    // gives empty. On Windows, backslashes and a drive prefix also count as separators.
    const Case cases[] = {
        {"/opt/vantrel/vantrel", "vantrel"},
        {"/opt/vantrel/vantrel.exe", "vantrel"},
        {"archive.tar.gz", "archive.tar"},
        {"/a.b/name", "name"},
        {"name.", "name"},
        {"/home/u/.profile", ".profile"},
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
    // Exactly one dot is removed, so ..dat keeps one and a lone dot becomes empty.
    const Case cases[] = {{".dat", "dat"}, {"..dat", ".dat"}, {"dat", "dat"}, {"", ""}, {".", ""}, {"a.b", "a.b"}};
    for (const Case& c : cases)
        EXPECT_EQ(StripLeadingDot(QString::fromUtf8(c.text)), QString::fromUtf8(c.expected)) << c.text;
}

TEST_F(TextFiles, ForceDirectoryChainCreatesEveryMissingLevel)
{
    QDir().mkdir(path(QStringLiteral("a")));
    writeBytes(path(QStringLiteral("a/keep.txt")), "kept");

    // The missing levels b and c are made under the existing a, whose contents are left alone.
    ForceDirectoryChain(path(QStringLiteral("a/b/c")));

    EXPECT_TRUE(QFileInfo(path(QStringLiteral("a/b/c"))).isDir());
    EXPECT_EQ(readBytes(path(QStringLiteral("a/keep.txt"))), QByteArray("kept"));
}

TEST_F(TextFiles, ForceDirectoryChainTakesBlanksTrailingDelimiterAndExistingFolders)
{
    // Surrounding blanks are trimmed and a trailing separator is accepted. Nothing else is created
    // inside y.
    ForceDirectoryChain(QStringLiteral("  ") + path(QStringLiteral("x/y/")) + QStringLiteral(" "));
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("x/y"))).isDir());
    EXPECT_EQ(QDir(path(QStringLiteral("x/y"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());

    // Calling again on folders that already exist succeeds and leaves them in place.
    ForceDirectoryChain(path(QStringLiteral("x/y")));
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("x/y"))).isDir());
}

TEST_F(TextFiles, ForceDirectoryChainFollowsLinksAndStaysSilentOnFailure)
{
    QDir().mkdir(path(QStringLiteral("target")));
    // A symbolic link in the path is followed, so sub is made inside the link's target.
    ASSERT_TRUE(QFile::link(path(QStringLiteral("target")), path(QStringLiteral("link"))));
    ForceDirectoryChain(path(QStringLiteral("link/sub")));
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("target/sub"))).isDir());

    writeBytes(path(QStringLiteral("file")), "x");
    // A plain file in the chain makes creation fail. The call must not throw, must create nothing
    // under it, and must leave the file unchanged.
    EXPECT_NO_THROW(ForceDirectoryChain(path(QStringLiteral("file/sub/deeper"))));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("file/sub"))));
    EXPECT_EQ(readBytes(path(QStringLiteral("file"))), QByteArray("x"));
}
