// The system's task scheduler as a program to start.
#pragma once

#include <QString>

namespace os {

// The system's task scheduler as a program to start: its full path on Windows (the Task
// Scheduler console under the system folder). Empty where there is none to start; Reason
// (when given) then says why.
QString schedulerProgram(QString* Reason = nullptr);

// Starts the scheduler with the one argument "application=" + the batch file's native path (an
// argument list, no shell) and waits for it to end. True when it started and ended with exit
// code 0; false where there is no scheduler.
bool runScheduler(const QString& BatchFile);

} // namespace os
