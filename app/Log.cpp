/*
 * Routes log messages from named loggers to their appenders and writes timestamped lines either to
 * files or to memory. GetLogger looks loggers up without regard to case in a heap registry created
 * on first use, and it adds any logger that is missing; Finalize destroys the registry together
 * with every logger in it. TLogger::Log prefixes the level and passes the text to each appender
 * whose threshold it meets. File appenders open, append and close per line, while TLogFileWriter
 * keeps one file open across lines to the same name; memory appenders keep lines in a list trimmed
 * to a character limit.
 */
#include "app/Log.h"

#include "platform/Clock.h"
#include "platform/Exception.h"
#include "platform/Text.h"

#include <QFile>
#include <algorithm>
#include <utility>

namespace {

std::vector<std::pair<QString, std::unique_ptr<TLogger>>>* registry = nullptr;

} // namespace

QString LogLevelPrefix(unsigned level)
{
    // Levels not listed, llDebug and unknown values alike, get the debug prefix.
    switch (level) {
    case llInfo: return QStringLiteral("[info]\t");
    case llWarn: return QStringLiteral("[warn]\t");
    case llError: return QStringLiteral("[error]\t");
    case llFatal: return QStringLiteral("[fatal]\t");
    default: return QStringLiteral("[debug]\t");
    }
}

namespace {

QFile::OpenMode logOpenMode()
{
    // Append keeps the existing content, and Unbuffered passes each write straight to the file.
    return QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered;
}

void openLogFile(QFile& file)
{
    if (!file.open(logOpenMode()))
        throw FileError(QStringLiteral("Cannot open log file \"%1\": %2").arg(file.fileName(), file.errorString()));
}

void writeLogLine(QFile& file, const QString& Message)
{
    const QString stamp = appClock().now().toString(QStringLiteral("yyyy-MM-dd hh.mm.ss.zzz"));
    // Each line is the bracketed time, a space and the message in UTF-8, ended by CRLF; a short
    // write counts as a failure.
    const QByteArray line = (QLatin1Char('[') + stamp + QLatin1String("] ") + Message).toUtf8() + "\r\n";
    if (file.write(line) != line.size())
        throw FileError(QStringLiteral("Cannot write log file \"%1\": %2").arg(file.fileName(), file.errorString()));
}

} // namespace

void AppendLogLine(const QString& FileName, const QString& Message)
{
    if (FileName.isEmpty())
        return;
    QFile file(FileName);
    openLogFile(file);
    writeLogLine(file, Message);
}

TLogFileWriter::TLogFileWriter() = default;

TLogFileWriter::~TLogFileWriter() = default;

void TLogFileWriter::Append(const QString& FileName, const QString& Message)
{
    if (FileName.isEmpty())
        return;
    // A different name closes the old file first; the new one is opened in a local and stored only
    // once open succeeds, so a failed open leaves no file held.
    if (!file_ || file_->fileName() != FileName) {
        Close();
        auto file = std::make_unique<QFile>(FileName);
        openLogFile(*file);
        file_ = std::move(file);
    }
    try {
        writeLogLine(*file_, Message);
    } catch (...) {
        // A file that failed is opened afresh for the next line.
        Close();
        throw;
    }
}

void TLogFileWriter::Close()
{
    file_.reset();
}

void TFileLogAppender::Append(const QString& Text)
{
    if (!FileName.isEmpty())
        AppendLogLine(FileName, Text);
}

void TMemoryLogAppender::Append(const QString& Text)
{
    Lines << appClock().now().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss:zzz")) + QLatin1Char('\t') + Text;
    TrimToMaxLength();
}

QString TMemoryLogAppender::GetText() const
{
    QString text;
    for (const QString& line : Lines) {
        text += line;
        text += QLatin1String("\r\n");
    }
    return text;
}

void TMemoryLogAppender::TrimToMaxLength()
{
    if (MaxLength == 0)
        return;
    // The first 1000 appends pass without a check; the 1001st rebuilds the text and trims it, so
    // between checks the log can grow past MaxLength.
    if (AppendCount < 1000) {
        ++AppendCount;
        return;
    }
    AppendCount = 0;
    const QString text = GetText();
    if (text.size() <= MaxLength)
        return;
    // With MaxLength 1024 the kept text is "......" plus the last 1018 characters, 1024 in all,
    // and the first kept line is usually cut partway.
    const QString kept = QStringLiteral("......") + text.right(MaxLength - 6);
    Lines = SplitLines(kept);
}

void TLogger::RemoveAppender(TLogAppender* Appender)
{
    appenders_.erase(std::remove(appenders_.begin(), appenders_.end(), Appender), appenders_.end());
}

bool TLogger::HasAppender(const TLogAppender* Appender) const
{
    return std::find(appenders_.begin(), appenders_.end(), Appender) != appenders_.end();
}

void TLogger::Log(unsigned Level, const QString& Message)
{
    const QString text = LogLevelPrefix(Level) + Message;
    // An appender may be taken off while we write (its owner failed): walk a copy.
    const std::vector<TLogAppender*> appenders = appenders_;
    for (TLogAppender* appender : appenders) {
        // An appender takes a message only when Level >= its Threshold, so an error-threshold
        // appender skips debug lines.
        if (Level >= appender->Threshold)
            appender->Append(text);
    }
}

void TLog::Initialize()
{
    if (!registry)
        registry = new std::vector<std::pair<QString, std::unique_ptr<TLogger>>>();
}

void TLog::Finalize()
{
    // Every logger goes with the registry, so pointers from GetLogger are no longer valid; a later
    // GetLogger starts a fresh registry.
    delete registry;
    registry = nullptr;
}

TLogger* TLog::GetLogger(const QString& Name)
{
    Initialize();
    // Lookup ignores case, so "global" and "Global" name the same logger.
    for (auto& [name, logger] : *registry) {
        if (name.compare(Name, Qt::CaseInsensitive) == 0)
            return logger.get();
    }
    registry->emplace_back(Name, std::make_unique<TLogger>());
    return registry->back().second.get();
}

void AppenderRemover::operator()(TLogAppender* appender) const
{
    // Detaches the appender before deleting it, so the logger holds no pointer to freed memory;
    // with a null logger the appender is only deleted.
    if (logger)
        logger->RemoveAppender(appender);
    delete appender;
}
