#pragma once

#include "app/RunContext.h"

#include <QString>
#include <memory>

class TIterativeConverter;
class TLobObjectFactory;
class TOutputer;
class TTaskSession;

// Runs one task session with its converter and reports what went wrong: the outputer, an
// error line on "Global", and (in a window run) the error report.
class TSessionExecutor {
public:
    virtual ~TSessionExecutor();
    virtual void SetSession(TTaskSession* ASession) { Session = ASession; }
    void SetOutputer(TOutputer* AOutputer) { Outputer = AOutputer; }
    // True when the converter's run returned normally; record errors do not make it false.
    virtual bool Execute();
    // Stops the run before its next record.
    virtual void Stop();

    TTaskSession* Session = nullptr;
    TOutputer* Outputer = nullptr;
    // The last run's record errors (0 before the first run).
    int RecordErrors() const;

protected:
    TSessionExecutor(std::unique_ptr<TIterativeConverter> Converter, const TRunContext& Context, QString LogPrefix,
                     QString ReportText);
    // Gives the session to the converter; raises when it is of the wrong kind.
    virtual void GiveSessionToConverter() = 0;

    std::unique_ptr<TIterativeConverter> Converter;

private:
    const TRunContext& Context;
    QString logPrefix_;
    QString reportText_;
};

class TLobExportSessionExecutor : public TSessionExecutor {
public:
    explicit TLobExportSessionExecutor(TLobObjectFactory& Factory);

protected:
    void GiveSessionToConverter() override;
};

class TLobImportSessionExecutor : public TSessionExecutor {
public:
    explicit TLobImportSessionExecutor(TLobObjectFactory& Factory);

protected:
    void GiveSessionToConverter() override;
};

// Makes session, executor and outputer for a task file, chosen by its extension.
class TSessionObjectFactory {
public:
    virtual ~TSessionObjectFactory() = default;
    virtual bool IsTaskFile(const QString& FileName) = 0;
    virtual std::unique_ptr<TTaskSession> CreateSession(const QString& FileName) = 0;
    // An empty session of the kind the file name asks for; the file is not read.
    virtual std::unique_ptr<TTaskSession> CreateBlankSession(const QString& FileName) = 0;
    virtual std::unique_ptr<TSessionExecutor> CreateExecutor(const QString& FileName) = 0;
    virtual std::unique_ptr<TOutputer> CreateOutputer(const QString& FileName, const QString& LogFile) = 0;
};

class TSkelmarSessionObjectFactory : public TSessionObjectFactory {
public:
    explicit TSkelmarSessionObjectFactory(TLobObjectFactory& Factory) : LobFactory(Factory) {}
    // The extension is exactly ".elt" or ".ilt" (".ELT" is not a task file).
    bool IsTaskFile(const QString& FileName) override;
    // The session loaded from the file (which also lists it among the saved tasks).
    std::unique_ptr<TTaskSession> CreateSession(const QString& FileName) override;
    std::unique_ptr<TTaskSession> CreateBlankSession(const QString& FileName) override;
    std::unique_ptr<TSessionExecutor> CreateExecutor(const QString& FileName) override;
    // A log outputer writing to LogFile.
    std::unique_ptr<TOutputer> CreateOutputer(const QString& FileName, const QString& LogFile) override;

    TLobObjectFactory& LobFactory;
};
