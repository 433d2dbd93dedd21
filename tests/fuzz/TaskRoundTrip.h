// Checks that a task file loaded, saved and loaded again is the same task.
#pragma once

#include "tests/fuzz/FuzzSupport.h"

#include <QFile>
#include <functional>

// A task file loaded, described, saved to a new file and loaded again is the same task both
// times, and the task reports no change right after its save. check compares what SameAs
// cannot see (the statement a text means). The description may differ: it shows a statement
// as typed, and the file holds it folded to one line.
template <class Session>
void checkTaskRoundTrip(const QByteArray& bytes, const QString& extension,
                        const std::function<void(const Session& first, const Session& second)>& check)
{
    const QString path = fuzzPath(QStringLiteral("task.") + extension);
    const QString savedPath = fuzzPath(QStringLiteral("saved.") + extension);
    writeFuzzFile(path, bytes);
    QFile::remove(savedPath);
    QFile::remove(savedPath + QStringLiteral(".bak"));

    Session first;
    first.LoadFromFile(path);
    first.GetDescription();
    first.IsBlank();
    first.SaveToFile(savedPath);

    Session second;
    second.LoadFromFile(savedPath);
    check(first, second);
    fuzzCheck(first.SameAs(second), "a saved task loads as the same task");
    second.GetDescription();
    fuzzCheck(!first.IsChanged(), "a task right after its save is unchanged");

    // Saving the loaded copy again changes nothing more.
    const QByteArray once = [&] {
        QFile file(savedPath);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }();
    second.SaveToFile(savedPath);
    QFile file(savedPath);
    file.open(QIODevice::ReadOnly);
    fuzzCheck(file.readAll() == once, "saving a loaded task again writes the same file");
}
