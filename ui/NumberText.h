// Showing and reading the numbers of result grids in the user's locale.
#pragma once

#include <QLocale>
#include <QString>

// Numbers of result grids shown and typed in the user's locale, through the display formats
// that numeric result columns get ("#0" for whole numbers, "#0." and one "#" per decimal that
// may show, trailing zeros left out).

// The value as the format shows it in the locale: no group separators, at most as many
// decimals as the format has "#" after its ".", and never more than 15 significant digits.
QString formatNumber(double value, const QString& displayFormat, const QLocale& locale = QLocale());

// Reads what a user typed: the locale's own form first, then the C locale's ("3,5" and "3.5"
// both give 3.5 in a locale with a decimal comma). False when the text is no number.
bool parseNumber(const QString& text, const QLocale& locale, double& value);
