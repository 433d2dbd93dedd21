// A clock that moves only when a test moves it.
#pragma once

#include "platform/Clock.h"

// A clock that moves only when a test moves it; installed for its own lifetime.
class ManualClock : public Clock {
public:
    explicit ManualClock(QDateTime start = QDateTime(QDate(2021, 4, 11), QTime(9, 5, 7, 42)))
        : now_(std::move(start))
    {
        setAppClock(this);
    }
    ~ManualClock() override { setAppClock(nullptr); }

    QDateTime now() const override { return now_; }
    qint64 elapsedMs() const override { return elapsed_; }
    void advance(qint64 ms)
    {
        now_ = now_.addMSecs(ms);
        elapsed_ += ms;
    }

private:
    QDateTime now_;
    qint64 elapsed_ = 0;
};
