#pragma once

#include <QString>
#include <functional>

class TMRUListFileStore;

// What engine objects need to know about the run they take part in. The application object
// owns one and hands it to the services it makes, which pass it on to what they make; nothing
// in the engine looks the application object up.
struct TRunContext {
    // A window run, where the user can be asked (a new SSH host key) and a running task is
    // logged with a copy of its settings.
    bool Interactive = false;
    // The saved-task list; none where tasks are not listed.
    TMRUListFileStore* RecentTasks = nullptr;
    // Where a run's error report goes; none drops it (the errors are in the log already).
    std::function<void(const QString& Headline)> ReportError;

    // The context of objects made outside an application: not interactive, nothing listed,
    // nothing reported.
    static const TRunContext& Unattended();
};
