// An ordered list of "name=value" lines.
#include "db/NameValueList.h"

#include "platform/Text.h"

QString NameValueList::nameAt(int index) const
{
    const QString& line = lines_.at(index);
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    // A line without "=" is all name; the first "=" splits, so "a=b=c" has the name "a".
    return equals < 0 ? line : line.left(equals);
}

QString NameValueList::valueAt(int index) const
{
    const QString& line = lines_.at(index);
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    // The value is everything after the first "=", "b=c" in that example, and empty when there is
    // no "=".
    return equals < 0 ? QString() : line.mid(equals + 1);
}

QStringList NameValueList::names() const
{
    QStringList result;
    for (int i = 0; i < count(); ++i)
        result << nameAt(i);
    return result;
}

int NameValueList::indexOf(const QString& name, Qt::CaseSensitivity cs) const
{
    for (int i = 0; i < count(); ++i) {
        // A linear scan that returns the first match, so with duplicate names the earliest line
        // wins.
        if (nameAt(i).compare(name, cs) == 0)
            return i;
    }
    return -1;
}

QString NameValueList::value(const QString& name, Qt::CaseSensitivity cs) const
{
    const int index = indexOf(name, cs);
    return index < 0 ? QString() : valueAt(index);
}

bool NameValueList::boolValue(const QString& name) const
{
    // A missing name gives an empty value and so false.
    return StrToBoolDef(value(name), false);
}

void NameValueList::setValue(const QString& name, const QString& value, Qt::CaseSensitivity cs)
{
    const int index = indexOf(name, cs);
    if (index < 0)
        lines_ << name + QLatin1Char('=') + value;
    else
        lines_[index] = nameAt(index) + QLatin1Char('=') + value;
}
