#pragma once

#include <QString>

// Writes one line to the process's standard error, in the system's encoding, at once. The only
// place the program writes there (a command-line run's failures before or outside its log).
void WriteToStandardError(const QString& Text);
