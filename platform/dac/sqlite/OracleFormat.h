// Oracle date and number format models for TO_CHAR, TO_DATE and TO_TIMESTAMP on SQLite.
#pragma once

// Oracle's format models, as far as the program's statements use them in TO_CHAR, TO_DATE
// and TO_TIMESTAMP on the embedded engine.
//
// Date elements (any case): YYYY, RRRR, YY, RR, MM, MON, MONTH, DD, DY, DAY, HH24, HH12, HH,
// MI, SS, FF1..FF9 and FF, AM, PM, A.M., P.M.; "quoted text"; FM (no padding of names and
// numbers); the punctuation - / , . ; : and blanks, and T, stand for themselves.
// Number elements: 9 (digit, blank when it is a leading zero), 0 (digit), . or D (decimal
// point), , or G (group separator), FM (no leading blanks, no trailing zeros of 9 positions).
// Without FM a number has one leading blank for its sign; a number too wide for its format
// gives # in every position, as Oracle does. Month and day names are English.

#include <QDateTime>
#include <QString>
#include <optional>

namespace dac::sqlite {

// TO_CHAR of a date.
QString formatOracleDate(const QDateTime& value, const QString& format);
// TO_DATE / TO_TIMESTAMP: nothing when the text does not match the format.
std::optional<QDateTime> parseOracleDate(const QString& text, const QString& format);
// TO_CHAR of a number.
QString formatOracleNumber(double value, const QString& format);

} // namespace dac::sqlite
