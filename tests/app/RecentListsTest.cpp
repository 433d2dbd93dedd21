/*
 * Covers the recent-item lists kept as text files in the per-user folder. TMRUListFileStore is a
 * plain path list, newest first, saved with CR LF after each Add or Delete and capped per
 * extension. TStoreInfoDesc is one time|file|name record. TStoreInfoMRUList keeps such records in
 * a file built from its key, finds a record's settings file by name without regard to case, and
 * deletes the settings files of entries it drops, but only files it made. The fixture supplies the
 * folder and writes settings files the way a saved logon does.
 */
#include "app/RecentLists.h"

#include "app/AppEnvironment.h"
#include "platform/Exception.h"
#include "tests/support/TestPaths.h"
#include "tests/support/UserFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Points the per-user folder into a temporary folder for the length of one test.
class RecentLists : public ::testing::Test {
protected:
    // GetAppDataDir must resolve inside the temporary home, so no real user files are touched. The
    // folder is created here because the lists raise FileError instead of creating a missing
    // folder.
    void SetUp() override
    {
        appData = GetAppDataDir();
        ASSERT_TRUE(appData.startsWith(home.path()));
        ASSERT_TRUE(QDir().mkpath(appData));
    }

    // appData ends with a separator, so file names are appended directly.
    QString tasksFile() const { return appData + QStringLiteral("saved_tasks.txt"); }
    QString oracleListFile() const { return appData + QStringLiteral("recent_oracle_list.txt"); }

    // A saved logon as the logon option makes it: settings file and entry share the time.
    TStoreInfoDesc savedLogon(int second, const QString& name) const
    {
        TStoreInfoDesc desc;
        // Seconds are zero-padded to two digits so the time and the file name line up: second 5
        // gives 10:20:05 and a name ending _10_20_05.ini.
        desc.Time = QStringLiteral("2022-04-11 10:20:%1").arg(second, 2, 10, QLatin1Char('0'));
        desc.FileName = appData + QStringLiteral("Oracle_2022_04_11_10_20_%1.ini").arg(second, 2, 10, QLatin1Char('0'));
        desc.Name = name;
        // The settings file is written for real, so tests can check which files a list deletes.
        writeBytes(desc.FileName, "[Oracle]\r\nUserName=u\r\n");
        return desc;
    }

    // Reads every entry through GetItem in list order, which is newest first.
    static QStringList names(const TStoreInfoMRUList& list)
    {
        QStringList result;
        TStoreInfoDesc desc;
        for (int i = 0; i < list.Count(); ++i) {
            list.GetItem(i, desc);
            result << desc.Name;
        }
        return result;
    }

    TemporaryUserFolder home;
    QString appData;
};

} // namespace

TEST_F(RecentLists, StoreStartsEmptyAndWritesNewestFirstWithCrLf)
{
    // Constructing the store does not create the file; it first appears on Add.
    TMRUListFileStore store(tasksFile(), 5);
    EXPECT_EQ(store.Count(), 0);
    EXPECT_FALSE(QFileInfo::exists(tasksFile()));

    store.Add(QStringLiteral("/home/u/a.elt"));
    store.Add(QStringLiteral("/home/u/b.ilt"));

    // The newest entry is written first and every line ends in CR LF. A second store on the same
    // file reads the same order back.
    EXPECT_EQ(readBytes(tasksFile()), QByteArray("/home/u/b.ilt\r\n/home/u/a.elt\r\n"));
    const TMRUListFileStore again(tasksFile(), 5);
    ASSERT_EQ(again.Count(), 2);
    EXPECT_EQ(again.Get(0), QStringLiteral("/home/u/b.ilt"));
    EXPECT_EQ(again.Get(1), QStringLiteral("/home/u/a.elt"));
}

TEST_F(RecentLists, StoreKeepsAtMostFivePerExtension)
{
    // The cap of 5 applies per extension, and extensions are compared with case. UPPER.ELT is
    // therefore a group of its own, giving 8 entries. e6 then pushes out only e1, the oldest
    // lower-case .elt, leaving five .elt, one .ELT and two .ilt.
    TMRUListFileStore store(tasksFile(), 5);
    store.Add(QStringLiteral("/t/i1.ilt"));
    for (int i = 1; i <= 5; ++i)
        store.Add(QStringLiteral("/t/e%1.elt").arg(i));
    store.Add(QStringLiteral("/t/i2.ilt"));
    store.Add(QStringLiteral("/t/UPPER.ELT"));
    EXPECT_EQ(store.Count(), 8);

    store.Add(QStringLiteral("/t/e6.elt"));

    EXPECT_EQ(readBytes(tasksFile()),
              QByteArray("/t/e6.elt\r\n/t/UPPER.ELT\r\n/t/i2.ilt\r\n/t/e5.elt\r\n/t/e4.elt\r\n/t/e3.elt\r\n"
                         "/t/e2.elt\r\n/t/i1.ilt\r\n"));
}

TEST_F(RecentLists, StoreAddsAListedPathAgainAndComparesWithoutCase)
{
    TMRUListFileStore store(tasksFile(), 5);
    store.Add(QStringLiteral("/t/Task.elt"));
    // Adding a listed path again adds a second entry, so the count is 2. Contains compares whole
    // paths without regard to case, so a path lacking the extension is not found.
    store.Add(QStringLiteral("/t/Task.elt"));
    EXPECT_EQ(store.Count(), 2);
    EXPECT_TRUE(store.Contains(QStringLiteral("/T/TASK.elt")));
    EXPECT_FALSE(store.Contains(QStringLiteral("/t/Task")));
}

TEST_F(RecentLists, StoreDeleteSavesAndBadIndexesRaise)
{
    // Delete(1) removes the middle line and saves at once. Afterwards Count is 2, and Get and
    // Delete raise Exception for any index outside 0..Count-1.
    writeBytes(tasksFile(), "/t/a.elt\r\n/t/b.elt\r\n/t/c.elt\r\n");
    TMRUListFileStore store(tasksFile(), 5);
    store.Delete(1);
    EXPECT_EQ(readBytes(tasksFile()), QByteArray("/t/a.elt\r\n/t/c.elt\r\n"));
    EXPECT_THROW(store.Get(2), Exception);
    EXPECT_THROW(store.Get(-1), Exception);
    EXPECT_THROW(store.Delete(2), Exception);
}

TEST_F(RecentLists, StoreReadsAnyLineEndAndSkipsBlankLines)
{
    // The UTF-8 byte-order mark is skipped. LF, CR and CR LF all end lines, and empty or
    // blank-only lines are dropped. The two-byte sequence decodes as UTF-8 to ä.
    writeBytes(tasksFile(), "\xEF\xBB\xBF/t/a.elt\n\n  \r/t/\xC3\xA4.ilt\r\n\r\n");
    const TMRUListFileStore store(tasksFile(), 5);
    ASSERT_EQ(store.Count(), 2);
    EXPECT_EQ(store.Get(0), QStringLiteral("/t/a.elt"));
    EXPECT_EQ(store.Get(1), QStringLiteral(u"/t/ä.ilt"));
}

TEST_F(RecentLists, StorePassesWriteErrorsToTheCaller)
{
    // Add saves immediately, so a missing folder surfaces as FileError from Add itself.
    TMRUListFileStore store(appData + QStringLiteral("missing/saved_tasks.txt"), 5);
    EXPECT_THROW(store.Add(QStringLiteral("/t/a.elt")), FileError);
}

TEST(StoreInfoDesc, ReadsTheFirstThreePiecesOfATrimmedLine)
{
    // LoadFromString trims the line and needs at least two bars; pieces after the third are
    // ignored. An empty line succeeds with three empty fields, while one bar or none fails. Every
    // case starts from old values, and all three fields come out overwritten, even with empty
    // strings on failure.
    struct Case { const char* line; bool ok; const char* time; const char* file; const char* name; };
    const Case cases[] = {
        {"2022-04-11 10:20:30|/d/Oracle.ini|scott@orcl", true, "2022-04-11 10:20:30", "/d/Oracle.ini", "scott@orcl"},
        {" t|f|a|b \r\n", true, "t", "f", "a"},
        {"t|f|", true, "t", "f", ""},
        {"||", true, "", "", ""},
        {"", true, "", "", ""},
        {"t|f", false, "", "", ""},
        {"garbage", false, "", "", ""},
    };
    for (const Case& c : cases) {
        TStoreInfoDesc desc;
        desc.Time = desc.FileName = desc.Name = QStringLiteral("old");
        EXPECT_EQ(desc.LoadFromString(QString::fromUtf8(c.line)), c.ok) << c.line;
        EXPECT_EQ(desc.Time, QString::fromUtf8(c.time)) << c.line;
        EXPECT_EQ(desc.FileName, QString::fromUtf8(c.file)) << c.line;
        EXPECT_EQ(desc.Name, QString::fromUtf8(c.name)) << c.line;
    }
    TStoreInfoDesc desc;
    desc.Time = QStringLiteral("t");
    desc.FileName = QStringLiteral("f");
    desc.Name = QStringLiteral("n");
    // AsString joins the three fields with bars, the form LoadFromString reads.
    EXPECT_EQ(desc.AsString(), QStringLiteral("t|f|n"));
}

TEST_F(RecentLists, DescribedListWritesItsFileInThePerUserFolder)
{
    const TStoreInfoDesc logon = savedLogon(30, QStringLiteral("scott@orcl"));
    {
        // The key selects recent_oracle_list.txt. The file is checked only after the list has gone
        // out of scope.
        TStoreInfoMRUList list(QStringLiteral("oracle"), 20);
        list.Add(logon);
        // FilePathOf finds the name without regard to case.
        EXPECT_EQ(list.FilePathOf(QStringLiteral("SCOTT@ORCL")), logon.FileName);
    }
    EXPECT_EQ(readBytes(oracleListFile()), ("2022-04-11 10:20:30|" + logon.FileName + "|scott@orcl\r\n").toUtf8());

    const TStoreInfoMRUList list(QStringLiteral("oracle"), 20);
    // A new list on the same key reads back the single record with all three fields intact.
    ASSERT_EQ(list.Count(), 1);
    TStoreInfoDesc read;
    list.GetItem(0, read);
    EXPECT_EQ(read.AsString(), logon.AsString());
    EXPECT_EQ(list.FilePathOf(QStringLiteral("scott@orcl")), logon.FileName);
    // An unknown name yields an empty path, and GetItem past the end raises.
    EXPECT_EQ(list.FilePathOf(QStringLiteral("other")), QString());
    EXPECT_THROW(list.GetItem(1, read), Exception);
}

TEST_F(RecentLists, DescribedListSkipsMalformedLinesOfItsFile)
{
    const TStoreInfoDesc good = savedLogon(1, QStringLiteral("good"));
    // The malformed lines are dropped on reading, and the next Add writes only the surviving
    // entries back, so the bad lines vanish from the file.
    writeBytes(oracleListFile(), ("garbage\r\n\r\nt|only one bar\r\n" + good.AsString() + "\r\n").toUtf8());

    TStoreInfoMRUList list(QStringLiteral("oracle"), 20);
    EXPECT_EQ(names(list), QStringList{"good"});
    EXPECT_EQ(list.FilePathOf(QStringLiteral("good")), good.FileName);

    const TStoreInfoDesc next = savedLogon(2, QStringLiteral("next"));
    list.Add(next);
    EXPECT_EQ(readBytes(oracleListFile()), (next.AsString() + "\r\n" + good.AsString() + "\r\n").toUtf8());
}

TEST_F(RecentLists, DescribedListNamesKeepTheirEqualsSignButLoseABar)
{
    TStoreInfoMRUList list(QStringLiteral("oracle"), 20);
    // A name containing '=' keeps it and is found again, and EscapeName turns each '=' into '~'. A
    // name containing '|' is saved as is, so on reading back the bar splits it and only x remains
    // as the name.
    const TStoreInfoDesc withEquals = savedLogon(1, QStringLiteral("a=b@orcl"));
    const TStoreInfoDesc withBar = savedLogon(2, QStringLiteral("x|y@orcl"));
    list.Add(withEquals);
    list.Add(withBar);

    EXPECT_EQ(list.FilePathOf(QStringLiteral("a=b@orcl")), withEquals.FileName);
    EXPECT_EQ(TStoreInfoMRUList::EscapeName(QStringLiteral("a=b=c")), QStringLiteral("a~b~c"));

    const TStoreInfoMRUList again(QStringLiteral("oracle"), 20);
    EXPECT_EQ(names(again), (QStringList{"x", "a=b@orcl"}));
    EXPECT_EQ(again.FilePathOf(QStringLiteral("a=b@orcl")), withEquals.FileName);
}

TEST_F(RecentLists, DescribedListNamesDifferingInCaseShareOneMapEntry)
{
    // Both names stay in the list, but the lookup by name holds one entry regardless of case. In
    // memory the later Add wins, yet the older settings file is not deleted. After reloading, the
    // record nearer the end of the file, the older one, wins instead.
    const TStoreInfoDesc older = savedLogon(1, QStringLiteral("scott@orcl"));
    const TStoreInfoDesc newer = savedLogon(2, QStringLiteral("SCOTT@orcl"));
    {
        TStoreInfoMRUList list(QStringLiteral("oracle"), 20);
        list.Add(older);
        list.Add(newer);
        EXPECT_EQ(names(list), (QStringList{"SCOTT@orcl", "scott@orcl"}));
        EXPECT_EQ(list.FilePathOf(QStringLiteral("scott@orcl")), newer.FileName);
        EXPECT_TRUE(QFileInfo::exists(older.FileName));
    }
    const TStoreInfoMRUList again(QStringLiteral("oracle"), 20);
    EXPECT_EQ(again.FilePathOf(QStringLiteral("scott@orcl")), older.FileName);
}

TEST_F(RecentLists, FullDescribedListDropsItsOldestEntryAndFile)
{
    TStoreInfoMRUList list(QStringLiteral("oracle"), 20);
    std::vector<TStoreInfoDesc> logons;
    for (int i = 0; i < 20; ++i) {
        logons.push_back(savedLogon(i, QStringLiteral("user%1@orcl").arg(i)));
        list.Add(logons.back());
    }
    ASSERT_EQ(list.Count(), 20);

    // The 21st Add into a list capped at 20 drops the oldest entry, user0, and deletes its
    // settings file, leaving user1 last.
    list.Add(savedLogon(40, QStringLiteral("new@orcl")));

    EXPECT_EQ(list.Count(), 20);
    EXPECT_EQ(names(list).first(), QStringLiteral("new@orcl"));
    EXPECT_EQ(names(list).last(), QStringLiteral("user1@orcl"));
    EXPECT_FALSE(QFileInfo::exists(logons[0].FileName));
    EXPECT_TRUE(QFileInfo::exists(logons[1].FileName));
}

TEST_F(RecentLists, ReAddingAListedNameReplacesItsEntryAndFileOnly)
{
    TStoreInfoMRUList list(QStringLiteral("oracle"), 20);
    std::vector<TStoreInfoDesc> logons;
    for (int i = 0; i < 20; ++i) {
        logons.push_back(savedLogon(i, QStringLiteral("user%1@orcl").arg(i)));
        list.Add(logons.back());
    }

    // Re-adding user5 replaces its own entry rather than dropping the oldest. The count stays 20,
    // user0 remains, only user5's old settings file is deleted, and the new entry moves to the
    // front.
    const TStoreInfoDesc again = savedLogon(45, QStringLiteral("user5@orcl"));
    list.Add(again);

    EXPECT_EQ(list.Count(), 20);
    EXPECT_EQ(names(list).first(), QStringLiteral("user5@orcl"));
    EXPECT_EQ(names(list).count(QStringLiteral("user5@orcl")), 1);
    EXPECT_EQ(names(list).last(), QStringLiteral("user0@orcl"));
    EXPECT_FALSE(QFileInfo::exists(logons[5].FileName));
    EXPECT_TRUE(QFileInfo::exists(again.FileName));
    EXPECT_TRUE(QFileInfo::exists(logons[0].FileName));
    EXPECT_EQ(list.FilePathOf(QStringLiteral("user5@orcl")), again.FileName);
}

TEST_F(RecentLists, HandEditedListLongerThanItsLimitIsCutBackToSize)
{
    QByteArray lines;
    std::vector<TStoreInfoDesc> logons;
    for (int i = 0; i < 5; ++i) {
        logons.push_back(savedLogon(i, QStringLiteral("user%1").arg(i)));
        lines += logons.back().AsString().toUtf8() + "\r\n";
    }
    writeBytes(oracleListFile(), lines);
    // The file holds five records but the cap is 3. File order counts as newest first, so the next
    // Add keeps new, user0 and user1 and deletes the settings files of user2 to user4.
    TStoreInfoMRUList list(QStringLiteral("oracle"), 3);

    list.Add(savedLogon(9, QStringLiteral("new")));

    EXPECT_EQ(names(list), (QStringList{"new", "user0", "user1"}));
    for (int i = 2; i < 5; ++i)
        EXPECT_FALSE(QFileInfo::exists(logons[i].FileName)) << i;
}

TEST_F(RecentLists, DescribedListDeletesOnlySettingsFilesItMade)
{
    QTemporaryDir elsewhere;
    const QString outside = elsewhere.path() + QStringLiteral("/Oracle_2022_04_11_10_20_01.ini");
    const QString outsideByDots = appData + QStringLiteral("../Oracle_2022_04_11_10_20_02.ini");
    const QString confIni = appData + QStringLiteral("conf.ini");
    const QString taskFile = appData + QStringLiteral("task.elt");
    const QString missing = appData + QStringLiteral("Oracle_2022_04_11_10_20_05.ini");
    // Five victim records point at files the list must not delete: one in another folder, one
    // reached through .. from the per-user folder, two in the folder with other names, and one
    // that does not exist. Adding another victim replaces all six records, so the count falls from
    // 6 to 1. Only the file made by savedLogon is deleted.
    for (const QString& file : {outside, outsideByDots, confIni, taskFile})
        writeBytes(file, "keep");
    const TStoreInfoDesc made = savedLogon(6, QStringLiteral("victim"));
    writeBytes(oracleListFile(),
               ("t|" + outside + "|victim\r\nt|" + outsideByDots + "|victim\r\nt|" + confIni + "|victim\r\nt|"
                + taskFile + "|victim\r\nt|" + missing + "|victim\r\n" + made.AsString() + "\r\n")
                   .toUtf8());
    TStoreInfoMRUList list(QStringLiteral("oracle"), 20);
    ASSERT_EQ(list.Count(), 6);

    list.Add(savedLogon(7, QStringLiteral("victim")));

    EXPECT_EQ(list.Count(), 1);
    EXPECT_FALSE(QFileInfo::exists(made.FileName));
    for (const QString& file : {outside, outsideByDots, confIni, taskFile})
        EXPECT_EQ(readBytes(file), QByteArray("keep")) << file.toStdString();
}
