// The system's task scheduler as a program to start.
#include "platform/os/Scheduler.h"

#include <QDir>
#include <QFileInfo>

namespace os {

QString schedulerProgram(QString* Reason)
{
#ifdef Q_OS_WIN
    // Falls back to C:\Windows when SystemRoot is unset. The console counts only as a regular
    // file, so a folder with that name is not accepted.
    const QString root = qEnvironmentVariable("SystemRoot", QStringLiteral("C:\\Windows"));
    const QString console = QDir::fromNativeSeparators(root) + QStringLiteral("/System32/taskschd.msc");
    if (QFileInfo(console).isFile())
        return console;
    if (Reason)
        *Reason = QStringLiteral("The Task Scheduler (%1) was not found.").arg(QDir::toNativeSeparators(console));
    return {};
#else
    // No program is returned here; Reason, when given, explains that scheduling is left to the
    // system's own tools.
    if (Reason)
        *Reason = QStringLiteral("Scheduled tasks are set up with the system's own scheduler here (cron or systemd "
                                 "timers); run the batch file from there.");
    return {};
#endif
}

} // namespace os
