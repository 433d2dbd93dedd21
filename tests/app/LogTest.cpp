/*
 * Exercises the logging layer: case-insensitive logger names, appenders with level thresholds fed
 * by a TLogger, file appenders and a file writer that stamp each line, a memory appender with a
 * length cap, and the error and debug collectors attached to the global logger. ManualClock fixes
 * the time, so stamped output can be compared byte for byte. FakePrompts counts the prompts a
 * report raises.
 */
#include "app/DebugHelper.h"
#include "app/Log.h"
#include "platform/Exception.h"
#include "tests/support/FakePrompts.h"
#include "tests/support/ManualClock.h"
#include "tests/support/TestPaths.h"
#include "tests/support/UserFolder.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Test appender that keeps each formatted line, so a test can check what the logger passed on and
// in what order.
struct Recorder : TLogAppender {
    void Append(const QString& Text) override { lines << Text; }
    QStringList lines;
};

} // namespace

TEST(Log, NamesAreComparedWithoutCase)
{
    EXPECT_EQ(TLog::GetLogger(QStringLiteral("GLOBAL")), TLog::GetGlobalLogger());
    EXPECT_NE(TLog::GetLogger(QStringLiteral("cmdline")), TLog::GetGlobalLogger());
}

TEST(Log, AppendersGetWhatReachesTheirThresholdInOrder)
{
    TLogger logger;
    Recorder errors;
    // errors gets an error threshold; all keeps the default, which lets info and debug lines
    // through as well.
    errors.SetLevelError();
    Recorder all;
    logger.AddAppender(&errors);
    logger.AddAppender(&all);

    logger.Info(QStringLiteral("i"));
    logger.Error(QStringLiteral("e"));
    logger.Log(llFatal, QStringLiteral("f"));
    // Level 7 has no name of its own: it passes the error threshold yet is labelled [debug], while
    // a real Debug call stays below that threshold.
    logger.Log(7, QStringLiteral("odd"));
    logger.Debug(QStringLiteral("d"));

    EXPECT_EQ(errors.lines, (QStringList{"[error]\te", "[fatal]\tf", "[debug]\todd"}));
    EXPECT_EQ(all.lines, (QStringList{"[info]\ti", "[error]\te", "[fatal]\tf", "[debug]\todd", "[debug]\td"}));

    // A removed appender receives nothing more, so errors keeps its three lines.
    logger.RemoveAppender(&errors);
    logger.Error(QStringLiteral("after"));
    EXPECT_EQ(errors.lines.size(), 3);
}

TEST(Log, FileLinesCarryTheTimeAndAreAppended)
{
    ManualClock clock;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("exception.log"));
    TFileLogAppender appender(file);
    appender.SetLevelError();
    TLogger logger;
    logger.AddAppender(&appender);

    // An empty message still produces a line. The stamp separates its time parts and milliseconds
    // with dots, an embedded newline is written as is, and each line ends in CR LF. The Info line
    // falls below the error threshold.
    logger.Error(QString());
    // advance(1000) moves the stamp by one second, from 07.042 to 08.042.
    clock.advance(1000);
    logger.Error(QStringLiteral("two\nlines"));
    logger.Info(QStringLiteral("not written"));

    EXPECT_EQ(readBytes(file), QByteArray("[2021-04-11 09.05.07.042] [error]\t\r\n"
                                          "[2021-04-11 09.05.08.042] [error]\ttwo\nlines\r\n"));
}

TEST(Log, AFileAppenderWithoutANameWritesNothing)
{
    // An empty file name turns Append into a no-op rather than an error.
    TFileLogAppender appender{QString()};
    EXPECT_NO_THROW(appender.Append(QStringLiteral("x")));
}

TEST(Log, AFileInAMissingFolderRaisesAFileError)
{
    QTemporaryDir dir;
    // AppendLogLine does not create folders, so a missing parent folder raises FileError.
    EXPECT_THROW(AppendLogLine(dir.filePath(QStringLiteral("missing/x.log")), QStringLiteral("m")), FileError);
}

TEST(LogFileWriter, KeepsTheFileOpenAndLinesInOrderWithOtherWriters)
{
    ManualClock clock;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("run.log"));
    TLogFileWriter writer;
    writer.Append(file, QStringLiteral("one"));
    // A one-off AppendLogLine between the writer's lines must appear between them. The writer
    // keeps its file open but must not overwrite or reorder lines appended by others.
    AppendLogLine(file, QStringLiteral("other"));
    writer.Append(file, QStringLiteral("two"));
    EXPECT_EQ(readBytes(file), QByteArray("[2021-04-11 09.05.07.042] one\r\n"
                                          "[2021-04-11 09.05.07.042] other\r\n"
                                          "[2021-04-11 09.05.07.042] two\r\n"));
#ifdef Q_OS_LINUX
    // Still open: a line after the file was removed goes to the removed file, not a new one.
    ASSERT_TRUE(QFile::remove(file));
    writer.Append(file, QStringLiteral("three"));
    EXPECT_FALSE(QFile::exists(file));
#endif
    writer.Append(QString(), QStringLiteral("nowhere")); // no file: nothing
    const QString second = dir.filePath(QStringLiteral("second.log"));
    // Given a new path, the writer switches files, and the next line goes only to the new file.
    writer.Append(second, QStringLiteral("moved on"));
    EXPECT_EQ(readBytes(second), QByteArray("[2021-04-11 09.05.07.042] moved on\r\n"));
    // The writer, like AppendLogLine, raises FileError for a missing folder.
    EXPECT_THROW(writer.Append(dir.filePath(QStringLiteral("missing/x.log")), QStringLiteral("m")), FileError);
}

TEST(MemoryLog, KeepsTimeStampedLines)
{
    ManualClock clock;
    TMemoryLogAppender log;
    // A CR LF inside the text still makes one entry. GetText prefixes each entry with a
    // colon-separated stamp and a tab, unlike the file format, and ends it with CR LF.
    log.Append(QStringLiteral("[info]\ta\r\nb"));
    EXPECT_EQ(log.Lines.size(), 1);
    EXPECT_EQ(log.GetText(), QStringLiteral("2021-04-11 09:05:07:042\t[info]\ta\r\nb\r\n"));
    log.Clear();
    EXPECT_EQ(log.GetText(), QString());
}

TEST(MemoryLog, WithoutALimitNothingIsCut)
{
    // With MaxLength left unset, all 2500 entries of 100 characters are kept.
    TMemoryLogAppender log;
    for (int i = 0; i < 2500; ++i)
        log.Append(QString(100, QLatin1Char('x')));
    EXPECT_EQ(log.Lines.size(), 2500);
}

TEST(MemoryLog, TheCutComesOnThe1001stAppendAndLeavesExactlyTheLimit)
{
    TMemoryLogAppender log;
    // The cap is not checked on every append. The first 1000 lines exceed 1024 characters yet stay
    // whole. The 1001st append cuts the text to exactly 1024 characters, marks the cut with
    // leading dots and keeps the newest line at the end.
    log.MaxLength = 1024;
    for (int i = 0; i < 1000; ++i)
        log.Append(QStringLiteral("line %1").arg(i));
    EXPECT_EQ(log.Lines.size(), 1000) << "no cut before the 1,001st append";

    log.Append(QStringLiteral("last"));
    const QString text = log.GetText();
    EXPECT_EQ(text.size(), 1024);
    EXPECT_TRUE(text.startsWith(QStringLiteral("......")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("\tlast\r\n")));
}

TEST(MemoryLog, ClearDoesNotRestartTheCountToTheNextCut)
{
    TMemoryLogAppender log;
    log.MaxLength = 100;
    for (int i = 0; i < 600; ++i)
        log.Append(QStringLiteral("a"));
    // Clear empties the lines but not the append count: 600 appends before and 401 after make
    // 1001, which triggers the cut to 100 characters.
    log.Clear();
    for (int i = 0; i < 401; ++i)
        log.Append(QStringLiteral("b"));
    EXPECT_EQ(log.GetText().size(), 100) << "the 1,001st append since the start cuts";
}

TEST(ExceptionStat, NotStartedItHasNoErrorsAndReportsNothing)
{
    FakePrompts fake;
    // Before Start, the collector ignores errors on the global logger, and ReportIfAny shows
    // nothing.
    TLog::GetGlobalLogger()->Error(QStringLiteral("boom"));
    EXPECT_FALSE(TExceptionStat::HasErrors());
    TExceptionStat::ReportIfAny(QStringLiteral("Lob Export Has Exception."));
    EXPECT_EQ(fake.errors.size() + fake.execCount, 0);
}

TEST(ExceptionStat, ReportsLoggedErrorsOnceWithTheHeadline)
{
    TemporaryUserFolder user;
    FakePrompts fake;
    TExceptionStat::Start();
    TLog::GetGlobalLogger()->Info(QStringLiteral("info only"));
    EXPECT_FALSE(TExceptionStat::HasErrors());
    TLog::GetGlobalLogger()->Error(QStringLiteral("boom"));
    EXPECT_TRUE(TExceptionStat::HasErrors());

    // Exactly one prompt or dialog run is raised. The collected errors are then cleared, so a
    // second call shows nothing. After Stop, errors are no longer collected at all.
    TExceptionStat::ReportIfAny(QStringLiteral("Lob Export Has Exception."));
    EXPECT_EQ(fake.errors.size() + fake.execCount, 1);
    EXPECT_FALSE(TExceptionStat::HasErrors());
    TExceptionStat::ReportIfAny(QStringLiteral("again"));
    EXPECT_EQ(fake.errors.size() + fake.execCount, 1);

    TExceptionStat::Stop();
    TLog::GetGlobalLogger()->Error(QStringLiteral("after stop"));
    EXPECT_FALSE(TExceptionStat::HasErrors());
}

TEST(DebugHelper, CollectsEverythingOnGlobal)
{
    // Clear after Start drops anything collected before. After Stop, GetLog returns empty.
    TDebugHelper::Start();
    TDebugHelper::Clear();
    TLog::GetGlobalLogger()->Debug(QStringLiteral("Start vantrel"));
    EXPECT_TRUE(TDebugHelper::GetLog().contains(QStringLiteral("[debug]\tStart vantrel\r\n")));
    TDebugHelper::Stop();
    EXPECT_EQ(TDebugHelper::GetLog(), QString());
}
