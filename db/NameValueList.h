// An ordered list of "name=value" lines, the form in which table descriptions travel.
#pragma once

#include <QString>
#include <QStringList>

// An ordered list of "name=value" lines, the form in which table descriptions travel.
// The name is the text before a line's first "="; names are compared exactly (Oracle column
// names differ by letter case when quoted). An entry set to an empty value stays in the list.
class NameValueList {
public:
    NameValueList() = default;
    // Takes the lines as they are.
    explicit NameValueList(QStringList lines) : lines_(std::move(lines)) {}

    const QStringList& lines() const { return lines_; }
    int count() const { return int(lines_.size()); }
    bool isEmpty() const { return lines_.isEmpty(); }
    void clear() { lines_.clear(); }

    QString nameAt(int index) const;
    QString valueAt(int index) const;
    QStringList names() const;

    bool contains(const QString& name, Qt::CaseSensitivity cs = Qt::CaseSensitive) const { return indexOf(name, cs) >= 0; }
    // -1 when there is no entry of that name. Names compare exactly unless cs says otherwise.
    int indexOf(const QString& name, Qt::CaseSensitivity cs = Qt::CaseSensitive) const;
    // The value of the first entry of that name; empty when there is none.
    QString value(const QString& name, Qt::CaseSensitivity cs = Qt::CaseSensitive) const;
    // The value read as a yes/no: a non-zero number or "True" (any case) is yes; "0", "False",
    // anything else and a missing entry are no.
    bool boolValue(const QString& name) const;
    // Replaces the value of the first entry of that name (which keeps its own spelling), or
    // appends a new entry.
    void setValue(const QString& name, const QString& value, Qt::CaseSensitivity cs = Qt::CaseSensitive);

    bool operator==(const NameValueList&) const = default;

private:
    QStringList lines_;
};
