/*
 * Keeps two in-memory appenders on the global logger in file-scope pointers: the debug log, which
 * takes every level and is trimmed to about 524288 characters, and the task-error log, which takes
 * error level and up and is trimmed to about 1024. Start creates each one at most once. Stop
 * detaches an appender from the logger before freeing it, so the logger never writes to a freed
 * appender. ReportIfAny reports only when the task-error log holds text, then empties it.
 */
#include "app/DebugHelper.h"

#include "app/ErrorReport.h"
#include "app/Log.h"

namespace {

TMemoryLogAppender* debugLog = nullptr;
TMemoryLogAppender* taskErrorLog = nullptr;

TMemoryLogAppender* startMemoryLog(unsigned threshold, int maxLength)
{
    auto* appender = new TMemoryLogAppender();
    appender->Threshold = threshold;
    appender->MaxLength = maxLength;
    TLog::GetGlobalLogger()->AddAppender(appender);
    return appender;
}

void stopMemoryLog(TMemoryLogAppender*& appender)
{
    if (!appender)
        return;
    TLog::GetGlobalLogger()->RemoveAppender(appender);
    delete appender;
    appender = nullptr;
}

} // namespace

void TDebugHelper::Start()
{
    if (!debugLog)
        debugLog = startMemoryLog(llDebug, 524288);
}

void TDebugHelper::Stop()
{
    stopMemoryLog(debugLog);
}

QString TDebugHelper::GetLog()
{
    return debugLog ? debugLog->GetText() : QString();
}

void TDebugHelper::Clear()
{
    if (debugLog)
        debugLog->Clear();
}

void TExceptionStat::Start()
{
    if (!taskErrorLog)
        taskErrorLog = startMemoryLog(llError, 1024);
}

void TExceptionStat::Stop()
{
    stopMemoryLog(taskErrorLog);
}

bool TExceptionStat::HasErrors()
{
    return taskErrorLog && !taskErrorLog->GetText().isEmpty();
}

void TExceptionStat::Clear()
{
    if (taskErrorLog)
        taskErrorLog->Clear();
}

void TExceptionStat::ReportIfAny(const QString& Headline)
{
    ReportIfAny(Headline, ShowExceptionReport);
}

void TExceptionStat::ReportIfAny(const QString& Headline, const std::function<void(const QString&)>& Report)
{
    if (!HasErrors())
        return;
    if (Report)
        Report(Headline);
    Clear();
}
