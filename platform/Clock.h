// "Now" and elapsed time for the whole program, replaceable in tests.
#pragma once

#include <QDateTime>
#include <QElapsedTimer>
#include <memory>

// "Now" and elapsed time for the whole program. Tests install a clock they move by hand.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    // Milliseconds on a monotonic scale; only differences mean anything.
    virtual qint64 elapsedMs() const = 0;
};

class SystemClock : public Clock {
public:
    SystemClock() { timer_.start(); }
    QDateTime now() const override { return QDateTime::currentDateTime(); }
    qint64 elapsedMs() const override { return timer_.elapsed(); }

private:
    QElapsedTimer timer_;
};

// The clock in use; the system clock unless a test replaced it.
Clock& appClock();
// Replaces the clock (nullptr restores the system clock). The caller keeps ownership.
void setAppClock(Clock* replacement);
