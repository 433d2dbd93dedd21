#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

// Log levels; any other value is written with the debug prefix.
enum TLogLevel : unsigned { llDebug = 0, llInfo = 1, llWarn = 2, llError = 3, llFatal = 4 };

// The bracketed level word followed by a TAB, e.g. "[error]\t".
QString LogLevelPrefix(unsigned level);

// Appends "[yyyy-mm-dd hh.nn.ss.zzz] " + Message + CR LF to FileName (created when missing,
// never truncated), opening and closing the file for this one line. Nothing for an empty
// FileName. Raises FileError when the file cannot be opened or written.
void AppendLogLine(const QString& FileName, const QString& Message);

// Appends lines as AppendLogLine does, but keeps the file open from one line to the next (for
// the many lines of a run); each line is written at once, so lines that others append to the
// same file in between keep their order. Another FileName closes the file and opens that one.
class TLogFileWriter {
public:
    TLogFileWriter();
    ~TLogFileWriter();
    TLogFileWriter(const TLogFileWriter&) = delete;
    TLogFileWriter& operator=(const TLogFileWriter&) = delete;

    void Append(const QString& FileName, const QString& Message);
    void Close();

private:
    std::unique_ptr<class QFile> file_;
};

class TLogAppender {
public:
    virtual ~TLogAppender() = default;
    // Receives the message with its level prefix.
    virtual void Append(const QString& Text) = 0;

    unsigned Threshold = llDebug;
    TLogAppender* SetLevelDebug() { Threshold = llDebug; return this; }
    TLogAppender* SetLevelInfo() { Threshold = llInfo; return this; }
    TLogAppender* SetLevelError() { Threshold = llError; return this; }
};

class TFileLogAppender : public TLogAppender {
public:
    explicit TFileLogAppender(QString FileName) : FileName(std::move(FileName)) {}
    void Append(const QString& Text) override;

    QString FileName;
};

// Keeps lines in memory. When MaxLength is not 0 the kept text is cut to its last MaxLength
// characters, led by "......", on every 1,001st append.
class TMemoryLogAppender : public TLogAppender {
public:
    void Append(const QString& Text) override;
    QString GetText() const;
    void Clear() { Lines.clear(); }

    int AppendCount = 0;
    QStringList Lines;
    int MaxLength = 0;

private:
    void TrimToMaxLength();
};

// A named logger with an ordered list of appenders it does not own.
class TLogger {
public:
    void AddAppender(TLogAppender* Appender) { appenders_.push_back(Appender); }
    // Takes every occurrence of the appender off the logger.
    void RemoveAppender(TLogAppender* Appender);
    bool HasAppender(const TLogAppender* Appender) const;

    void Log(unsigned Level, const QString& Message);
    void Debug(const QString& Message) { Log(llDebug, Message); }
    void Info(const QString& Message) { Log(llInfo, Message); }
    void Error(const QString& Message) { Log(llError, Message); }

private:
    std::vector<TLogAppender*> appenders_;
};

// The registry of loggers by name (names compared without case). It owns its loggers.
class TLog {
public:
    static void Initialize();
    static void Finalize();
    static TLogger* GetLogger(const QString& Name);
    static TLogger* GetGlobalLogger() { return GetLogger(QStringLiteral("Global")); }
};

// Takes an appender off a logger when it goes out of scope, then frees it.
struct AppenderRemover {
    TLogger* logger;
    void operator()(TLogAppender* appender) const;
};
using AttachedAppender = std::unique_ptr<TLogAppender, AppenderRemover>;
