// An ordered list of "name=value" lines.
#include "db/NameValueList.h"

#include "platform/Text.h"

QString NameValueList::nameAt(int index) const
{
    const QString& line = lines_.at(index);
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    return equals < 0 ? line : line.left(equals);
}

QString NameValueList::valueAt(int index) const
{
    const QString& line = lines_.at(index);
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    return equals < 0 ? QString() : line.mid(equals + 1);
}

QStringList NameValueList::names() const
{
    QStringList result;
    for (int i = 0; i < count(); ++i)
        result << nameAt(i);
    return result;
}

int NameValueList::indexOf(const QString& name) const
{
    for (int i = 0; i < count(); ++i) {
        if (nameAt(i) == name)
            return i;
    }
    return -1;
}

QString NameValueList::value(const QString& name) const
{
    const int index = indexOf(name);
    return index < 0 ? QString() : valueAt(index);
}

bool NameValueList::boolValue(const QString& name) const
{
    return StrToBoolDef(value(name), false);
}

void NameValueList::setValue(const QString& name, const QString& value)
{
    const QString line = name + QLatin1Char('=') + value;
    const int index = indexOf(name);
    if (index < 0)
        lines_ << line;
    else
        lines_[index] = line;
}
