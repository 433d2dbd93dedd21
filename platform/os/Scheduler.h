#pragma once

#include <QString>

namespace os {

// The system's task scheduler as a program to start: its full path on Windows (the Task
// Scheduler console under the system folder). Empty where there is none to start; Reason
// (when given) then says why.
QString schedulerProgram(QString* Reason = nullptr);

} // namespace os
