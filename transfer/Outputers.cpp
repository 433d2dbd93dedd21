/*
 * Routes the events of a conversion status to a log file and, for window runs, to a progress
 * monitor. Attach installs lambdas on the status that call the Handle methods, so SetStatus must
 * come before Attach, and the outputer must outlive the status's run. The log outputer writes only
 * errors and the stop summary. The monitor outputer also resets, starts, steps and finishes its
 * monitor, with ProgressStepFor choosing how often counts are shown.
 */
#include "transfer/Outputers.h"

#include "app/App.h"
#include "app/Log.h"
#include "platform/Clock.h"
#include "transfer/TimeTexts.h"

#include <algorithm>
#include <cmath>

void TOutputer::Output(const QString& Text)
{
    logWriter_.Append(LogFile, Text);
}

void TConvertOutputer::Attach()
{
    // Status must already be set. Each hook is assigned, so it replaces whatever handler the
    // status held before.
    Status->OnError = [this](TConvertStatus* s) { HandleError(s); };
    Status->OnStart = [this](TConvertStatus* s) { HandleStart(s); };
    Status->OnStop = [this](TConvertStatus* s) { HandleStop(s); };
    Status->OnProgress = [this](TConvertStatus* s) { HandleProgress(s); };
}

void TLogConvertOutputer::HandleError(TConvertStatus* Sender)
{
    Output(Sender->LastError);
}

void TLogConvertOutputer::HandleStop(TConvertStatus* Sender)
{
    // Example: 1200 records with 3 errors gives the count and elapsed text, then ".  3 rows can
    // not convert.".
    QString summary = QStringLiteral("%1 records    Elapsed: %2").arg(Sender->Processed).arg(FormatElapsed(Sender->Elapsed(), true));
    if (Sender->Errors > 0)
        summary += QStringLiteral(".  %1 rows can not convert.").arg(Sender->Errors);
    Output(summary);
}

int ProgressStepFor(int Total)
{
    int step;
    if (Total < 0)
        step = 100; // unknown total: redraw now and then, not on every record
    else if (Total < 100)
        step = 1;
    else if (Total < 1000)
        step = 10;
    else if (Total < 10000)
        step = 100;
    else
        step = int(std::ceil(double(Total) / 100.0));
    return std::min(step, MaxProgressStep);
}

TMonitorConvertOutputer::TMonitorConvertOutputer(std::unique_ptr<TProgressMonitor> AMonitor) : Monitor(std::move(AMonitor)) {}

void TMonitorConvertOutputer::Clear()
{
    Monitor->Reset();
}

void TMonitorConvertOutputer::HandleError(TConvertStatus* Sender)
{
    Output(Sender->LastError);
}

void TMonitorConvertOutputer::HandleStart(TConvertStatus* Sender)
{
    // The start tick comes from the same clock Progress reads, so elapsed and remaining times
    // count from here. RestartDrawing lets the first count show even within 100 ms of a previous
    // run.
    Monitor->StartTick = double(appClock().elapsedMs());
    Monitor->RestartDrawing();
    Monitor->SetTotal(Sender->Total);
    // The step is derived from the total, so the total must be known here; a negative total gets
    // step 100.
    Monitor->SetStep(ProgressStepFor(Sender->Total));
    // 0 is a multiple of any step, so this count is always drawn.
    Monitor->Progress(0);
}

void TMonitorConvertOutputer::HandleProgress(TConvertStatus* Sender)
{
    Monitor->Progress(Sender->Processed);
}

void TMonitorConvertOutputer::HandleStop(TConvertStatus* Sender)
{
    // The total is set again, and Finish places the final count even when it is not a multiple of
    // Step.
    Monitor->SetTotal(Sender->Total);
    Monitor->Finish(Sender->Processed);
    QString summary = QStringLiteral("%1 %2,    Elapsed: %3.    ")
                          .arg(Sender->Processed)
                          .arg(Monitor->UnitName, FormatElapsed(Sender->Elapsed(), true));
    if (Sender->Errors > 0)
        summary += QStringLiteral("%1 rows can not convert.").arg(Sender->Errors);
    Monitor->SetStatus(summary);
    Output(summary);
    // The errors themselves already went to the log through HandleError; this only adds the notice
    // to the panel.
    if (!Sender->LastError.isEmpty())
        Monitor->SetMessage(QStringLiteral("Error, please see log.    "));
}
