/*
 * Tests TFolderScanner on real entries in a temporary folder. The fixture creates files, folders
 * and symbolic links below root(). scan() sets folder, mask and recursion, runs Scan and turns
 * each listed path into a name relative to root(). The tests fix mask matching, which entries
 * count as files, a depth-first walk that follows no links, and lists that grow until Clear. They
 * also check that a missing or unreadable folder throws FileError, and how names that are not
 * UTF-8 are shown and flagged.
 */
#include "platform/Exception.h"
#include "tests/support/TestPaths.h"
#include "transfer/FolderScanner.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

using ::testing::AnyOf;
using ::testing::ElementsAre;
using ::testing::UnorderedElementsAreArray;

namespace {

class FolderScannerTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(temp.isValid()); }

    // Ends in a slash. It is both the folder given to SetFolder and the prefix scan() cuts from
    // each listed path.
    QString root() const { return temp.path() + QLatin1Char('/'); }

    // Creates any missing parent folders first, then writes a one-byte file.
    void file(const QString& relative)
    {
        const QString path = root() + relative;
        QDir().mkpath(QFileInfo(path).path());
        writeBytes(path, "x");
    }
    void folder(const QString& relative) { ASSERT_TRUE(QDir().mkpath(root() + relative)); }
    void link(const QString& target, const QString& relative)
    {
        ASSERT_TRUE(QFile::link(target, root() + relative)) << relative.toStdString();
    }

    // Does not Clear the scanner, so repeated calls add to the earlier list. It also checks that
    // every path starts with root() and that Count matches the number listed.
    std::vector<std::string> scan(const QString& mask, bool recursive)
    {
        scanner.SetFolder(root());
        scanner.SetMask(mask);
        scanner.SetRecursive(recursive);
        scanner.Scan();
        std::vector<std::string> names;
        for (const QString& path : scanner.Files()) {
            EXPECT_TRUE(path.startsWith(root())) << path.toStdString();
            names.push_back(path.mid(root().size()).toStdString());
        }
        EXPECT_EQ(scanner.Count(), int(names.size()));
        return names;
    }

    QTemporaryDir temp;
    TFolderScanner scanner;
};

} // namespace

TEST_F(FolderScannerTest, KeepsOnlyFilesWithTheMasksExactExtension)
{
    for (const char* name : {"a.dat", "b.DAT", "c.data", ".DS_Store", "x.DS_Store.dat", "README", ".dat", ".h.dat"})
        file(QLatin1String(name));
    folder(QStringLiteral("sub.dat"));
    file(QStringLiteral("sub.dat/inner.dat"));
    link(QStringLiteral("a.dat"), QStringLiteral("link.dat"));
    link(QStringLiteral("missing.dat"), QStringLiteral("broken.dat"));
#ifdef Q_OS_UNIX
    // A pipe is no file to import: reading it would wait for ever.
    ASSERT_EQ(::mkfifo(QFile::encodeName(root() + QStringLiteral("pipe.dat")).constData(), 0600), 0);
#endif

    // Matching is by exact, case-sensitive extension. "*.dat" skips b.DAT and c.data but lists
    // link.dat, a link to a file. No case lists the folder sub.dat, its inner file, the broken
    // link, the pipe or either name holding .DS_Store. "*.*" adds README and .dat.
    const struct {
        const char* mask;
        std::vector<std::string> names;
    } cases[] = {
        {"*.dat", {"a.dat", ".h.dat", "link.dat"}},
        {"*.DAT", {"b.DAT"}},
        {"*.data", {"c.data"}},
        {"*.*", {"a.dat", "b.DAT", "c.data", "README", ".dat", ".h.dat", "link.dat"}},
    };
    for (const auto& c : cases) {
        // Each case starts empty, since Scan adds to earlier results.
        scanner.Clear();
        EXPECT_THAT(scan(QLatin1String(c.mask), false), UnorderedElementsAreArray(c.names)) << c.mask;
    }
}

TEST_F(FolderScannerTest, SearchesSubFoldersDepthFirstWithoutFollowingLinks)
{
    file(QStringLiteral("x.dat"));
    file(QStringLiteral("s1/y.dat"));
    file(QStringLiteral("s2/w.dat"));
    file(QStringLiteral("s2/s3/z.dat"));
    file(QStringLiteral(".hidden/q.dat"));
    // A loop back to the top folder and a second way into s2: neither is entered.
    link(temp.path(), QStringLiteral("s2/loop"));
    link(QStringLiteral("../s2"), QStringLiteral("s1/again"));

    // A folder's own files come before its sub-folders, whose order may vary. The .hidden folder
    // and both links are not entered, so neither q.dat nor any path through loop or again appears.
    EXPECT_THAT(scan(QStringLiteral("*.dat"), true),
                AnyOf(ElementsAre("x.dat", "s1/y.dat", "s2/w.dat", "s2/s3/z.dat"),
                      ElementsAre("x.dat", "s2/w.dat", "s2/s3/z.dat", "s1/y.dat")));

    scanner.Clear();
    EXPECT_THAT(scan(QStringLiteral("*.dat"), false), ElementsAre("x.dat"));
}

TEST_F(FolderScannerTest, ScanAddsToTheListUntilCleared)
{
    file(QStringLiteral("a.dat"));
    file(QStringLiteral("s/b.dat"));
    EXPECT_EQ(scan(QStringLiteral("*.*"), true).size(), 2u);
    // The second scan appends the same two files again, giving four.
    EXPECT_EQ(scan(QStringLiteral("*.*"), true).size(), 4u);
    scanner.Clear();
    EXPECT_EQ(scanner.Count(), 0);
    EXPECT_TRUE(scanner.Files().isEmpty());
}

TEST_F(FolderScannerTest, AMissingFolderIsAnError)
{
    file(QStringLiteral("a.dat"));
    file(QStringLiteral("plain"));
    // "plain/" names a file. Like the missing folder, it must throw FileError whose message holds
    // the path with native separators, and nothing is listed.
    for (const QString& name : {QStringLiteral("nowhere/"), QStringLiteral("plain/")}) {
        scanner.SetFolder(root() + name);
        scanner.SetMask(QStringLiteral("*.*"));
        try {
            scanner.Scan();
            ADD_FAILURE() << "no error for " << name.toStdString();
        } catch (const FileError& e) {
            EXPECT_TRUE(e.message().contains(QDir::toNativeSeparators(root() + name))) << e.what();
        }
        EXPECT_EQ(scanner.Count(), 0);
    }
}

#ifdef Q_OS_UNIX
TEST_F(FolderScannerTest, AnUnreadableFolderIsAnError)
{
    // File permissions do not stop root from reading the folder, so there the test cannot fail the
    // scan.
    if (::geteuid() == 0)
        GTEST_SKIP() << "file permissions do not bind root";
    folder(QStringLiteral("closed"));
    ASSERT_TRUE(QFile::setPermissions(root() + QStringLiteral("closed"), QFileDevice::Permissions()));
    scanner.SetFolder(root() + QStringLiteral("closed/"));
    scanner.SetMask(QStringLiteral("*.*"));
    EXPECT_THROW(scanner.Scan(), FileError);
    // Restores owner access so the temporary folder can be deleted.
    QFile::setPermissions(root() + QStringLiteral("closed"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}
#endif

TEST(FileNamesForDisplay, ShowBytesThatAreNoUtf8AsHex)
{
    const struct {
        QByteArray name;
        const char16_t* shown;
    } cases[] = {
        {"plain.dat", u"plain.dat"},
        {"caf\xC3\xA9.dat", u"caf\u00E9.dat"},
        {"caf\xE9.dat", u"caf\\xE9.dat"},
        {"\xC3", u"\\xC3"},                         // cut off inside a character
        {"\xC0\xAF", u"\\xC0\\xAF"},                // an overlong form of "/"
        {"\xED\xA0\x80", u"\\xED\\xA0\\x80"},       // a surrogate
        {"\xF4\x90\x80\x80", u"\\xF4\\x90\\x80\\x80"}, // beyond the last code point
        {"\xF0\x9F\x98\x80", u"\U0001F600"},
    };
    // Valid UTF-8 is decoded, including the four-byte sequence. Every byte of an invalid sequence
    // appears as "\\x" and two hex digits, so "caf\xE9.dat" shows E9 that way.
    for (const auto& c : cases)
        EXPECT_EQ(os::fileNameForDisplay(c.name), QString::fromUtf16(c.shown)) << c.name.toHex().constData();
}

#ifdef Q_OS_UNIX
TEST_F(FolderScannerTest, ListsEveryNameAsTheFileSystemHoldsIt)
{
    // Names in Latin-1, as copied from an old system: no valid UTF-8.
    const QByteArray raw = QFile::encodeName(root());
    for (const char* name : {"d\xE9j\xE0/", "caf\xE9.dat", "d\xE9j\xE0/inner.dat", "ok.dat", "caf\xE9.txt"})
        createRawEntry(raw + name);

    EXPECT_THAT(scan(QStringLiteral("*.dat"), true),
                UnorderedElementsAreArray({"ok.dat", "caf\\xE9.dat", "d\\xE9j\\xE0/inner.dat"}));
    ASSERT_EQ(scanner.Count(), 3);
    // Only ok.dat has an empty Problem. The names carrying Latin-1 bytes must report that they are
    // not valid UTF-8.
    for (int i = 0; i < scanner.Count(); ++i) {
        const bool readable = scanner.Files()[i].endsWith(QLatin1String("/ok.dat"));
        EXPECT_EQ(scanner.Problem(i).isEmpty(), readable) << scanner.Files()[i].toStdString();
        if (!readable) {
            EXPECT_TRUE(scanner.Problem(i).contains(QLatin1String("not valid UTF-8"))) << scanner.Problem(i).toStdString();
        }
    }
    scanner.Clear();
    // After Clear, index 0 is past the end and gives an empty string.
    EXPECT_EQ(scanner.Problem(0), QString());
    removeEverythingIn(root());
}
#endif
