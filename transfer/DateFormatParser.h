// Reads a date key, such as a file name, as a date and time.
#pragma once

#include "transfer/DateFormatDetector.h"
#include "transfer/DateLocaleTranslator.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <memory>

// Reads a date key (a file name such as 2014-05-06) as a date and time: the layout is found by
// the detector, and each group of the layout's expression is recognised by its token text as
// a year, month, day, hour, minute, second or fraction.
class TDateFormatParser {
public:
    TDateFormatParser();
    virtual ~TDateFormatParser();

    // The detector's format name for Text, "Cannot Detect" included.
    QString Detect(const QString& Text) const;
    // The date and time Text holds in the layout Format, as a value without time zone (held as
    // UTC, so no local-time gap can move it). Text is matched as given (not trimmed, not
    // upper-cased). Missing components default to 1900, month 1, day 1 and zero time; a zone
    // offset is ignored; two-digit years lie in 2000 to 2099 unless century digits precede them;
    // fraction digits are read as a decimal fraction of a second, cut to milliseconds.
    // Raises Exception when Format is no format name, when Text does not match it, when the
    // layout holds no date or time component, when a month word is no known month, when PM
    // comes without an hour, and when the components make no valid date and time.
    QDateTime Parse(const QString& Text, const QString& Format) const;

    // The display name of the detected format, or of "yyyy-mm-dd hh24:mi:ss" when none is found.
    virtual QString DetectFormat(const QString& Text);
    virtual QString ToDisplayName(const QString& Format);
    virtual QString FromDisplayName(const QString& Name);

private:
    enum class Component { None, Century, Year4, Year2, Month, MonthWord, Day, Hour, Minute, Second, Fraction };

    std::unique_ptr<TDateFormatDetector> Detector;
    std::unique_ptr<TDateLocaleTranslator> Translator;
    QHash<QString, Component> ComponentPatterns; // token text -> component
    QHash<QString, QString> FormatPatterns;      // format name -> pattern
};
