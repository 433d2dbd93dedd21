/*
 * Runs a task session through a LOB exporter or importer. The factory builds the converter and
 * provides the run context. Execute lets the subclass give the typed session to the converter,
 * then binds the outputer to the converter's status and runs it. Any exception becomes an outputer
 * line, an error line on the global logger, and the error report. The session factory picks the
 * session and executor kinds by extension: ".ilt" means import, and any other name means export.
 */
#include "transfer/SessionExecutors.h"

#include "app/DebugHelper.h"
#include "app/Log.h"
#include "platform/Exception.h"
#include "platform/os/PathRules.h"
#include "transfer/ExportSession.h"
#include "transfer/ImportSession.h"
#include "transfer/LobExporter.h"
#include "transfer/LobImporter.h"
#include "transfer/LobObjectFactory.h"
#include "transfer/Outputers.h"

namespace {

// Example: an import session given to the export executor throws "...the task is not a
// TLobExportSession.".
template <class T>
T& sessionAs(TTaskSession* session, const char* expected)
{
    auto* typed = dynamic_cast<T*>(session);
    if (!typed)
        throw Exception(QStringLiteral("Invalid type cast: the task is not a %1.").arg(QLatin1String(expected)));
    return *typed;
}

} // namespace

TSessionExecutor::TSessionExecutor(std::unique_ptr<TIterativeConverter> AConverter, const TRunContext& Context,
                                   QString LogPrefix, QString ReportText)
    : Converter(std::move(AConverter)), Context(Context), logPrefix_(std::move(LogPrefix)), reportText_(std::move(ReportText))
{
}

TSessionExecutor::~TSessionExecutor() = default;

bool TSessionExecutor::Execute()
{
    bool result = false;
    try {
        // Runs first, so a session of the wrong kind fails before the outputer is hooked to the
        // status.
        GiveSessionToConverter();
        // A null Outputer also gives a null cast here and throws.
        auto* outputer = dynamic_cast<TConvertOutputer*>(Outputer);
        if (!outputer)
            throw Exception(QStringLiteral("Invalid type cast: the outputer cannot report a conversion."));
        outputer->SetStatus(&Converter->Status);
        outputer->Attach();
        result = Converter->Run();
    } catch (const std::exception& e) {
        const QString message = exceptionMessage(e);
        try {
            // Outputer can be null here when the cast above failed because none was set.
            if (Outputer)
                Outputer->Output(message);
        } catch (const std::exception&) {
            // The log file cannot take it; the error line below still records the failure.
        }
        TLog::GetGlobalLogger()->Error(logPrefix_ + message);
        result = false;
    }
    // Runs after success and failure alike, using the context's ReportError.
    TExceptionStat::ReportIfAny(reportText_, Context.ReportError);
    return result;
}

void TSessionExecutor::Stop()
{
    Converter->Cancel();
}

int TSessionExecutor::RecordErrors() const
{
    return Converter->Status.Errors;
}

TLobExportSessionExecutor::TLobExportSessionExecutor(TLobObjectFactory& Factory)
    : TSessionExecutor(Factory.CreateExporter(), Factory.Context, QStringLiteral("In TLobExportSessionExecutor.Execute, "),
                       QStringLiteral("Lob Export Has Exception."))
{
}

void TLobExportSessionExecutor::GiveSessionToConverter()
{
    // The converter is the exporter made in the constructor, so the static_cast matches it. Only
    // the session's kind is checked at run time.
    static_cast<TLobExporter&>(*Converter).ExportSession = &sessionAs<TLobExportSession>(Session, "TLobExportSession");
}

TLobImportSessionExecutor::TLobImportSessionExecutor(TLobObjectFactory& Factory)
    : TSessionExecutor(Factory.CreateImporter(), Factory.Context, QStringLiteral("In TLobImportSessionExecutor.Execute, "),
                       QStringLiteral("Lob Import Has Exception."))
{
}

void TLobImportSessionExecutor::GiveSessionToConverter()
{
    static_cast<TLobImporter&>(*Converter).ImportSession = &sessionAs<TLobImportSession>(Session, "TLobImportSession");
}

bool TSkelmarSessionObjectFactory::IsTaskFile(const QString& FileName)
{
    const QString ext = os::fileExtension(FileName);
    return ext == QLatin1String(".ilt") || ext == QLatin1String(".elt");
}

std::unique_ptr<TTaskSession> TSkelmarSessionObjectFactory::CreateSession(const QString& FileName)
{
    std::unique_ptr<TTaskSession> session = CreateBlankSession(FileName);
    // The store must be set before loading, because LoadFromFile adds the file to it.
    session->SetRecentStore(LobFactory.Context.RecentTasks);
    session->LoadFromFile(FileName);
    return session;
}

std::unique_ptr<TTaskSession> TSkelmarSessionObjectFactory::CreateBlankSession(const QString& FileName)
{
    // Any name not ending in ".ilt" gives an export session, even a name that is not a task file.
    if (os::fileExtension(FileName) == QLatin1String(".ilt"))
        return std::make_unique<TLobImportSession>();
    return std::make_unique<TLobExportSession>();
}

std::unique_ptr<TSessionExecutor> TSkelmarSessionObjectFactory::CreateExecutor(const QString& FileName)
{
    if (os::fileExtension(FileName) == QLatin1String(".ilt"))
        return std::make_unique<TLobImportSessionExecutor>(LobFactory);
    return std::make_unique<TLobExportSessionExecutor>(LobFactory);
}

std::unique_ptr<TOutputer> TSkelmarSessionObjectFactory::CreateOutputer(const QString&, const QString& LogFile)
{
    // The file name is ignored: every task file gets a log outputer.
    auto outputer = std::make_unique<TLogConvertOutputer>();
    outputer->SetLogFile(LogFile);
    return outputer;
}
