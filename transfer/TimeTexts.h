// Texts for elapsed and remaining times and timestamps.
#pragma once

#include <QDateTime>
#include <QString>

// "hh:nn:ss" or "hh:nn:ss.zzz"; hours are not limited to two digits.
QString FormatElapsed(double Milliseconds, bool WithMilliseconds);
// The time still needed at a constant rate; 0 when Done or Total is 0 or unknown, never negative.
double EstimateRemaining(double ElapsedMilliseconds, int Done, int Total);
// "yyyy-mm-dd hh:nn:ss"
QString FormatTimestamp(const QDateTime& DateTime);
// "yyyy_mm_dd_hh_nn_ss", for file names.
QString FormatFileTimestamp(const QDateTime& DateTime);
