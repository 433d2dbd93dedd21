// Recognises which date and time layout a date key follows.
#pragma once

#include <QList>
#include <QRegularExpression>
#include <QString>

// One date and time layout: its format name and the regular expression that recognises it.
struct TDateLayout {
    QString FormatName;
    QString Pattern;
};

// Recognises which of a fixed, ordered set of date and time layouts a text (a date key such as
// 2014-05-06) follows. The text is trimmed, its ASCII letters upper-cased and its quotes removed
// before matching; the first layout that matches wins.
class TDateFormatDetector {
public:
    TDateFormatDetector();

    // The format name of the first layout that matches, or "Cannot Detect".
    QString Detect(const QString& Text) const;
    // Every layout in matching order; the table never changes.
    const QList<TDateLayout>& Patterns() const { return Patterns_; }

    static QString CannotDetect();

private:
    QList<TDateLayout> Patterns_;
    QList<QRegularExpression> matchers_; // compiled once, one per layout
};
