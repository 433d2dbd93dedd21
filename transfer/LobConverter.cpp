/*
 * Sets up what the LOB transfers share, a data set on the factory's connection. The task is logged
 * only when a session is set and the run is interactive: the session is written to a file, and
 * that file is read back into the debug log.
 */
#include "transfer/LobConverter.h"

#include "app/AppEnvironment.h"
#include "app/Log.h"
#include "app/TextFiles.h"
#include "db/DBObjectFactory.h"
#include "transfer/TaskSession.h"

TLobConverter::TLobConverter(TDBObjectFactory& Factory, const TRunContext& Context)
    : DBFactory(Factory), Context(Context), Query(std::make_unique<dac::DataSet>(Factory.GetConnection()))
{
}

TLobConverter::~TLobConverter() = default;

void TLobConverter::LogTask()
{
    if (!Session || !Context.Interactive)
        return;
    TLogger* global = TLog::GetGlobalLogger();
    global->Debug(QStringLiteral("Session Desc: ") + Session->GetDisplayName());
    const QString copy = GetAppDataDir() + QStringLiteral("recent.") + Session->DefaultExt;
    Session->WriteToIni(copy);
    global->Debug(ReadTextFile(copy));
}
