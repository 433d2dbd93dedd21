// Makes a locale the default for one test.
#pragma once

#include <QLocale>

// Makes a locale the default for one test and restores the previous default afterwards.
class DefaultLocale {
public:
    explicit DefaultLocale(const QLocale& locale) { QLocale::setDefault(locale); }
    ~DefaultLocale() { QLocale::setDefault(saved_); }

private:
    QLocale saved_;
};
