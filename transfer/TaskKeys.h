// The keys of a task section as one table that drives writing, reading and comparing a task.
#pragma once

// The keys of a task section as one table per section: each row names the key, how its value
// is written and read, and the field of the session that holds it. Writing, reading and
// comparing a task all walk the same table, so a field cannot be saved but left out of the
// comparison (or the other way round).

#include "platform/IniFile.h"
#include "transfer/TaskText.h"

#include <QString>
#include <span>
#include <variant>

enum class TaskKeyKind {
    Text,       // as it is
    OneLineSql, // an SQL text, folded to one line by SqlToOneLine
    Integer,    // decimal; a missing or non-numeric value reads as the row's default
    Flag,       // 1 or 0; a missing or empty value reads as the row's default
};

// An integer or enum field, read and set as an int.
template <class Session>
struct TaskIntegerField {
    int (*get)(const Session&);
    void (*set)(Session&, int);
};

namespace task_keys_detail {
template <class>
struct MemberOf;
template <class C, class T>
struct MemberOf<T C::*> {
    using Class = C;
    using Type = T;
};
} // namespace task_keys_detail

// The int or enum field Member as a TaskIntegerField; enums keep any value a file holds.
template <auto Member>
auto integerField()
{
    using Class = typename task_keys_detail::MemberOf<decltype(Member)>::Class;
    using Type = typename task_keys_detail::MemberOf<decltype(Member)>::Type;
    return TaskIntegerField<Class>{[](const Class& s) { return static_cast<int>(s.*Member); },
                                   [](Class& s, int value) { s.*Member = static_cast<Type>(value); }};
}

template <class Session>
struct TaskKey {
    const char* name;
    TaskKeyKind kind;
    std::variant<QString Session::*, bool Session::*, TaskIntegerField<Session>> field;
    int defaultValue = 0; // Integer and Flag rows: the value of a missing key
};

// The text a key of the session is written as, and what reading the file gives back.
template <class Session>
QString taskKeyText(const TaskKey<Session>& key, const Session& session)
{
    switch (key.kind) {
    case TaskKeyKind::Text:
        return IniFile::storedValue(session.*std::get<QString Session::*>(key.field));
    case TaskKeyKind::OneLineSql:
        return IniFile::storedValue(SqlToOneLine(session.*std::get<QString Session::*>(key.field)));
    case TaskKeyKind::Integer:
        return QString::number(std::get<TaskIntegerField<Session>>(key.field).get(session));
    case TaskKeyKind::Flag:
        return session.*std::get<bool Session::*>(key.field) ? QStringLiteral("1") : QStringLiteral("0");
    }
    return {};
}

// Writes every key, in the order of the table.
template <class Session>
void writeTaskKeys(IniFile& ini, const QString& section, const Session& session, std::span<const TaskKey<Session>> keys)
{
    ini.writeTogether([&] {
        for (const TaskKey<Session>& key : keys)
            ini.writeString(section, QLatin1String(key.name), taskKeyText(key, session));
    });
}

template <class Session>
void readTaskKeys(const IniFile& ini, const QString& section, Session& session, std::span<const TaskKey<Session>> keys)
{
    for (const TaskKey<Session>& key : keys) {
        const QString name = QLatin1String(key.name);
        switch (key.kind) {
        case TaskKeyKind::Text:
        case TaskKeyKind::OneLineSql:
            session.*std::get<QString Session::*>(key.field) = ini.readString(section, name);
            break;
        case TaskKeyKind::Integer:
            std::get<TaskIntegerField<Session>>(key.field).set(session, ini.readInteger(section, name, key.defaultValue));
            break;
        case TaskKeyKind::Flag:
            session.*std::get<bool Session::*>(key.field) = ini.readBool(section, name, key.defaultValue != 0);
            break;
        }
    }
}

// True when the two sessions would be written the same (texts compared exactly, with case).
template <class Session>
bool sameTaskKeys(const Session& a, const Session& b, std::span<const TaskKey<Session>> keys)
{
    for (const TaskKey<Session>& key : keys) {
        if (taskKeyText(key, a) != taskKeyText(key, b))
            return false;
    }
    return true;
}
