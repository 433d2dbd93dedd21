// Tests of reading and writing INI files.
#include "platform/Exception.h"
#include "platform/IniFile.h"
#include "tests/support/ExceptionMessage.h"
#include "tests/support/TestPaths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

// Each test gets its own QTemporaryDir, so files written by one test never reach another; path()
// only joins a name onto that folder and creates nothing.
class IniFileTest : public ::testing::Test {
protected:
    QString path(const QString& name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

TEST_F(IniFileTest, EditsKeepTheRestOfTheFileInPlace)
{
    const QString file = path(QStringLiteral("edit.ini"));
    // The fixture is copied first because the test writes to the file, and the shared input must
    // stay unchanged for the next test that reads it.
    QFile::copy(fixturePath(QStringLiteral("ini/edit-input.ini")), file);
    IniFile ini(file);
    // "EXPORT" differs in case from the file's section, so the expected bytes show whether the
    // value lands in the existing section instead of a new one.
    ini.writeString(QStringLiteral("EXPORT"), QStringLiteral("table"), QStringLiteral("EMP"));
    ini.writeString(QStringLiteral("Export"), QStringLiteral("Folder"), QStringLiteral("/tmp/out"));
    ini.writeBool(QStringLiteral("Logon"), QStringLiteral("Saved"), true);
    ini.writeString(QStringLiteral("New"), QStringLiteral("Key"), QStringLiteral("two\r\nwords"));
    // Comparing whole files catches any change to comments, order, line ends or the spelling of
    // untouched names, not only the edited values.
    EXPECT_EQ(readBytes(file), readBytes(fixturePath(QStringLiteral("ini/edit-expected.ini"))));
}

TEST_F(IniFileTest, ReadsNamesWithoutCaseAndValuesRaw)
{
    const QString file = path(QStringLiteral("read.ini"));
    QFile::copy(fixturePath(QStringLiteral("ini/edit-input.ini")), file);
    const IniFile ini(file);
    // Section and key are looked up without case, here against the file's own spelling, while the
    // value comes back as stored.
    EXPECT_EQ(ini.readString(QStringLiteral("export"), QStringLiteral("TABLE")), QStringLiteral("PHOTOS"));
    EXPECT_EQ(ini.readString(QStringLiteral("Export"), QStringLiteral("Where")), QStringLiteral("a = 1"));
    // "User" exists only under the other section, so the default shows that keys are looked up
    // within the named section alone.
    EXPECT_EQ(ini.readString(QStringLiteral("Export"), QStringLiteral("User"), QStringLiteral("none")), QStringLiteral("none"));
    EXPECT_EQ(ini.readString(QStringLiteral("Missing"), QStringLiteral("x"), QStringLiteral("d")), QStringLiteral("d"));
    // sections() and keys() keep each name as spelled in the file, whatever case the caller used
    // in a lookup.
    EXPECT_EQ(ini.sections(), (QStringList{"Export", "logon"}));
    EXPECT_EQ(ini.keys(QStringLiteral("EXPORT")), (QStringList{"Table", "where"}));
    EXPECT_EQ(ini.sectionValues(QStringLiteral("logon")), QStringList{"User=scott"});
    EXPECT_TRUE(ini.sectionExists(QStringLiteral("LOGON")));
    EXPECT_FALSE(ini.valueExists(QStringLiteral("logon"), QStringLiteral("Password")));
}

TEST_F(IniFileTest, BooleansFollowTheWritersRule)
{
    const QString file = path(QStringLiteral("b.ini"));
    // Each key holds one candidate for how a stored boolean is read; the empty value is kept apart
    // from the missing key.
    writeBytes(file, "[S]\r\nOne=1\r\nTen=10\r\nTrue=True\r\nMinus=-1\r\nEmpty=\r\n");
    const IniFile ini(file);
    EXPECT_TRUE(ini.readBool(QStringLiteral("S"), QStringLiteral("One"), false));
    EXPECT_TRUE(ini.readBool(QStringLiteral("S"), QStringLiteral("Ten"), false));
    // Unlike StrToBoolDef, the word True and -1 read false here even with a default of true; only
    // the empty value and the missing key fall back to the default.
    EXPECT_FALSE(ini.readBool(QStringLiteral("S"), QStringLiteral("True"), true));
    EXPECT_FALSE(ini.readBool(QStringLiteral("S"), QStringLiteral("Minus"), true));
    EXPECT_TRUE(ini.readBool(QStringLiteral("S"), QStringLiteral("Empty"), true));
    EXPECT_TRUE(ini.readBool(QStringLiteral("S"), QStringLiteral("Missing"), true));
}

TEST_F(IniFileTest, AWriteCreatesMissingFoldersAndReachesTheDiskAtOnce)
{
    const QString file = path(QStringLiteral("a/b/new.ini"));
    // The object is a temporary that dies at the end of this line, so the reads that follow prove
    // the write reached the disk without any explicit save; "a/b" did not exist before.
    IniFile(file).writeBool(QStringLiteral("Export"), QStringLiteral("UseLobValueAsName"), false);
    // A false boolean is stored as 0, and lines end in CR LF.
    EXPECT_EQ(readBytes(file), QByteArray("[Export]\r\nUseLobValueAsName=0\r\n"));
    EXPECT_EQ(IniFile(file).readString(QStringLiteral("export"), QStringLiteral("uselobvalueasname")), QStringLiteral("0"));
}

TEST_F(IniFileTest, WritesMadeTogetherReachTheDiskOnceAtTheEnd)
{
    const QString file = path(QStringLiteral("together.ini"));
    writeBytes(file, "[S]\r\nA=old\r\n");
    IniFile ini(file);
    // Writes inside the callback only change the object in memory; the nested call does not save
    // when it ends, only the outermost one does.
    ini.writeTogether([&] {
        ini.writeString(QStringLiteral("S"), QStringLiteral("A"), QStringLiteral("new"));
        ini.writeTogether([&] { ini.writeInteger(QStringLiteral("S"), QStringLiteral("B"), 2); });
        EXPECT_EQ(readBytes(file), QByteArray("[S]\r\nA=old\r\n")) << "saved before the end";
    });
    EXPECT_EQ(readBytes(file), QByteArray("[S]\r\nA=new\r\nB=2\r\n"));
}

TEST_F(IniFileTest, WritesMadeTogetherThatRaiseLeaveFileAndObjectAsBefore)
{
    const QString file = path(QStringLiteral("raise.ini"));
    writeBytes(file, "[S]\r\nA=old\r\n");
    IniFile ini(file);
    // The exception leaves writeTogether after the value was already changed in memory, so both
    // the file and the object must be rolled back.
    EXPECT_THROW(ini.writeTogether([&] {
        ini.writeString(QStringLiteral("S"), QStringLiteral("A"), QStringLiteral("half"));
        throw FileError(QStringLiteral("stopped"));
    }),
                 FileError);
    EXPECT_EQ(readBytes(file), QByteArray("[S]\r\nA=old\r\n"));
    EXPECT_EQ(ini.readString(QStringLiteral("S"), QStringLiteral("A")), QStringLiteral("old"));
    // A later plain write must save at once again, showing the nesting is reset after the throw,
    // and its output must not contain the discarded value.
    ini.writeString(QStringLiteral("S"), QStringLiteral("B"), QStringLiteral("1"));
    EXPECT_EQ(readBytes(file), QByteArray("[S]\r\nA=old\r\nB=1\r\n"));
}

TEST_F(IniFileTest, AFileStartingWithAnEmptyLineGetsItsFirstSectionRightAfterIt)
{
    const QString file = path(QStringLiteral("task.elt"));
    writeBytes(file, "\r\n");
    IniFile ini(file);
    ini.writeString(QStringLiteral("Export"), QStringLiteral("Table"), QStringLiteral("T"));
    ini.writeString(QStringLiteral("SourceDB"), QStringLiteral("UserName"), QStringLiteral("u"));
    // The leading empty line stays first; later sections are set apart by an empty line, but the
    // first section gets no second one.
    EXPECT_EQ(readBytes(file), QByteArray("\r\n[Export]\r\nTable=T\r\n\r\n[SourceDB]\r\nUserName=u\r\n"));
}

TEST_F(IniFileTest, OnlyOneLeadingByteOrderMarkIsDroppedAndAWriteKeepsTheRest)
{
    // After the mark, the first line begins with U+FEFF and so is no section header: the
    // values belong to the second "[]". A save must not turn the first line into a header.
    const QString file = path(QStringLiteral("marks.ini"));
    writeBytes(file, "\xEF\xBB\xBF\xEF\xBB\xBF[]\n[]\na=y\n");
    IniFile ini(file);
    ASSERT_EQ(ini.sections(), QStringList{QString()});
    ini.writeString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("v"));
    // Both marks survive byte for byte, the bare LF line ends become CR LF, and the new section is
    // appended after an empty line.
    EXPECT_EQ(readBytes(file), QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF[]\r\n[]\r\na=y\r\n\r\n[S]\r\nk=v\r\n"));
    EXPECT_EQ(IniFile(file).readString(QString(), QStringLiteral("a")), QStringLiteral("y"));

    // With a single mark, the first line is an ordinary header once the mark is dropped.
    writeBytes(file, "\xEF\xBB\xBF[A]\nb=1\n");
    EXPECT_EQ(IniFile(file).readString(QStringLiteral("A"), QStringLiteral("b")), QStringLiteral("1"));
}

TEST_F(IniFileTest, DeletesKeysAndSections)
{
    const QString file = path(QStringLiteral("d.ini"));
    writeBytes(file, "[A]\r\nx=1\r\ny=2\r\n[B]\r\nz=3\r\n");
    IniFile ini(file);
    // Names are matched without case; eraseSection removes the header along with every key under
    // it.
    ini.deleteKey(QStringLiteral("a"), QStringLiteral("X"));
    ini.eraseSection(QStringLiteral("b"));
    EXPECT_EQ(readBytes(file), QByteArray("[A]\r\ny=2\r\n"));
}

TEST_F(IniFileTest, OwnerOnlyFilesAreNotReadableByOthers)
{
    const QString file = path(QStringLiteral("secret.ini"));
    // The file does not exist yet; constructing the object on a missing path is accepted, and the
    // first write creates it.
    IniFile ini(file);
    ini.setOwnerOnly(true);
    ini.writeString(QStringLiteral("S"), QStringLiteral("Password"), QStringLiteral("784F7E325F85E4F4"));
    // Only the group and other read bits are tested.
    EXPECT_EQ(QFile::permissions(file) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
}

TEST_F(IniFileTest, AnUnwritableFileRaisesAFileError)
{
    const QString blocker = path(QStringLiteral("blocker"));
    writeBytes(blocker, "x");
    // The path runs through a regular file as if it were a folder, so no folder can be made and
    // the write must raise instead of failing silently.
    IniFile ini(blocker + QStringLiteral("/sub/x.ini"));
    EXPECT_THROW(ini.writeString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("v")), FileError);
}

TEST_F(IniFileTest, OnlySmallRegularFilesAreRead)
{
    const QString folder = path(QStringLiteral("folder.ini"));
    QDir().mkpath(folder);
    const QString large = path(QStringLiteral("large.ini"));
    // The header and key take 7 bytes and the line end 2, so this file is kMaxSettingsFileBytes +
    // 9 bytes: 4194304 + 9 = 4194313, the size the message quotes, which makes the limit 4 MiB.
    writeBytes(large, "[S]\r\nk=" + QByteArray(kMaxSettingsFileBytes, 'x') + "\r\n");
    const QString limit = path(QStringLiteral("limit.ini"));
    // 10 bytes of header, key and value plus kMaxSettingsFileBytes - 10 comment characters give a
    // file exactly at the limit, which must still be read.
    writeBytes(limit, "[S]\r\nk=v\r\n" + QByteArray(kMaxSettingsFileBytes - 10, ';'));

    struct Case {
        QString file;
        QString message;
    };
    QList<Case> cases = {
        {folder, QStringLiteral("Cannot read \"%1\": it is a folder.").arg(folder)},
        {large, QStringLiteral("Cannot read \"%1\": it is larger than 4 MiB (4194313 bytes).").arg(large)},
    };
#ifdef Q_OS_UNIX
    // Reading a named pipe would wait for a writer for ever.
    const QString pipe = path(QStringLiteral("pipe.ini"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    cases.append({pipe, QStringLiteral("Cannot read \"%1\": it is not a regular file.").arg(pipe)});
#endif
    // Each bad file makes the constructor itself throw, and the text caught from it must match the
    // expected message in full.
    for (const auto& c : cases)
        EXPECT_EQ(messageOf([&] { IniFile ini(c.file); }).toStdString(), c.message.toStdString());
    EXPECT_EQ(IniFile(limit).readString(QStringLiteral("S"), QStringLiteral("k")), QStringLiteral("v"));
    // The file at the limit is read whole, not cut off.
    EXPECT_EQ(ReadSettingsFile(limit).size(), kMaxSettingsFileBytes);
}
