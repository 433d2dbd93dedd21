// Texts for elapsed and remaining times and timestamps.
#include "transfer/TimeTexts.h"

#include <cmath>

// Negative input counts as zero. Hours and then minutes are taken off the remainder in turn, so
// 3725500 ms leaves 125500 ms after one hour and 5500 ms after two minutes, giving 01:02:05.
QString FormatElapsed(double Milliseconds, bool WithMilliseconds)
{
    double ms = Milliseconds < 0 ? 0 : Milliseconds;
    qint64 hours = 0;
    if (ms >= 3600000) {
        hours = qint64(std::floor(ms / 3600000));
        ms -= double(hours) * 3600000;
    }
    qint64 minutes = 0;
    if (ms >= 60000) {
        minutes = qint64(std::floor(ms / 60000));
        ms -= double(minutes) * 60000;
    }
    const qint64 seconds = qint64(std::floor(ms / 1000));
    QString text = QStringLiteral("%1:%2:%3")
                       .arg(hours, 2, 10, QLatin1Char('0'))
                       .arg(minutes, 2, 10, QLatin1Char('0'))
                       .arg(seconds, 2, 10, QLatin1Char('0'));
    // The millisecond part is the rounded rest after the whole seconds; for 3725500 that is 500,
    // giving "01:02:05.500".
    if (WithMilliseconds)
        text += QStringLiteral(".%1").arg(qint64(std::round(ms - double(seconds) * 1000)), 3, 10, QLatin1Char('0'));
    return text;
}

double EstimateRemaining(double ElapsedMilliseconds, int Done, int Total)
{
    if (Done <= 0 || Total <= 0)
        return 0;
    // The total is extrapolated as elapsed time divided by the fraction done. For example, 30000
    // ms for 25 of 100 gives 120000 ms in all, so 90000 ms remain; Done above Total would come out
    // negative and yields 0.
    const double remaining = ElapsedMilliseconds / (double(Done) / double(Total)) - ElapsedMilliseconds;
    return remaining > 0 ? remaining : 0;
}

QString FormatTimestamp(const QDateTime& DateTime)
{
    return DateTime.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

QString FormatFileTimestamp(const QDateTime& DateTime)
{
    return DateTime.toString(QStringLiteral("yyyy_MM_dd_hh_mm_ss"));
}
