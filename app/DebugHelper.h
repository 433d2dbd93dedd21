#pragma once

#include <QString>
#include <functional>

// The in-memory debug log on "Global": everything from debug level up, for the life of the
// process; shown by the log window and sent with an error report.
class TDebugHelper {
public:
    static void Start();
    static void Stop();
    static QString GetLog();
    static void Clear();
};

// The task-error log on "Global": error lines of a window run; after each export or import
// it decides whether the error report opens.
class TExceptionStat {
public:
    static void Start();
    static void Stop();
    static bool HasErrors();
    static void Clear();
    // Opens the error report with Headline when errors were logged, then clears the log.
    static void ReportIfAny(const QString& Headline);
    // The same with the report going to Report (none: the log is only cleared).
    static void ReportIfAny(const QString& Headline, const std::function<void(const QString&)>& Report);
};
