// Counters, texts and times of one conversion run.
#include "transfer/ConvertStatus.h"

#include "platform/Clock.h"

void TConvertStatus::Start()
{
    Processed = 0;
    Errors = 0;
    LastError.clear();
    StartTick = double(appClock().elapsedMs());
    Fire(OnStart);
}

double TConvertStatus::Elapsed() const
{
    return double(appClock().elapsedMs()) - StartTick;
}

void TConvertStatus::Complete()
{
    // Expecting 100 records and converting 80 without errors sets Total to 80; once any record
    // failed, Total stays 100.
    if (Total != Processed && Errors == 0)
        Total = Processed;
}
