// Counters, texts, times and events of one conversion run.
#pragma once

#include <QString>
#include <functional>

// Counters, texts, times and events of one conversion run; the converter owns it and
// reuses it from run to run. Outputers attach to its events.
class TConvertStatus {
public:
    using Event = std::function<void(TConvertStatus*)>;

    Event OnStart;
    Event OnStop;
    Event OnError;
    Event OnProgress;

    int Total = 0;     // expected records; -1 when unknown
    int Processed = 0; // records converted without error
    int Errors = 0;    // records that failed
    double StartTick = 0;
    QString LastError; // identification and message of the last failed record

    void Start();
    void Stop() { Fire(OnStop); }
    // Milliseconds since Start.
    double Elapsed() const;
    // After a run without errors the total is what was really processed.
    void Complete();
    void DoError() { Fire(OnError); }
    void DoProgress() { Fire(OnProgress); }

private:
    void Fire(const Event& event)
    {
        if (event)
            event(this);
    }
};
