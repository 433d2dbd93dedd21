#pragma once

#include <functional>

// The window run around the application object: the window library's application object,
// the real dialogs, the windows layer, the logon dialog and the session save window are set
// up, RunApplication runs, and everything is taken down again. The result is RunApplication's.
int RunWindows(int& argc, char** argv, const std::function<int()>& RunApplication);

// The entry of the windows module: RunWindows for a program that loads the module at run time.
extern "C" int vantrel_run_windows(int* argc, char** argv, int (*RunApplication)());
