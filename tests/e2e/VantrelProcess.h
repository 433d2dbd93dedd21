// Runs the built program in a process of its own and collects its exit code and output.
#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

struct VantrelRun {
    int exitCode = -1;
    bool crashed = false;
    QByteArray standardOutput;
    QByteArray standardError;
};

// The environment of a run as a user without a display: HOME and XDG_DATA_HOME in the given
// folder, PATH kept, nothing else.
QProcessEnvironment userEnvironment(const QString& home);

// Runs the built vantrel binary with the arguments and waits for it (at most two minutes), in
// the given working folder (the test's own when empty).
VantrelRun runVantrel(const QStringList& arguments, const QProcessEnvironment& environment,
                      const QString& workingFolder = {});
