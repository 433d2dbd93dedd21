// Turns month abbreviations of the user's locale, and English ones, into month numbers.
#pragma once

#include <QString>
#include <QStringList>

// Turns month abbreviations of the user's locale, and English ones, into month numbers.
class TDateLocaleTranslator {
public:
    // Takes the short month names of the default locale (QLocale()) at construction.
    TDateLocaleTranslator();

    // Text with the first occurrence of each local month name (exact, with case; a name that
    // ends with "." also without its dot) replaced by the English abbreviation in lower case.
    QString ToEnglish(const QString& Text) const;
    // ToEnglish of Text (one trailing "." of the word dropped), in lower case, with the first occurrence of each English abbreviation replaced
    // by the month's number: Jan, JAN and jan give 1; a longer word keeps its tail
    // (September gives 9tember); other text stays.
    QString MonthToNumber(const QString& Text) const;

    const QStringList& LocalMonths() const { return LocalMonths_; }
    const QStringList& EnglishMonths() const { return EnglishMonths_; }

private:
    QStringList LocalMonths_;
    QStringList EnglishMonths_;
};
