#pragma once

// Runs the windows: loads the windows module that lies beside the program and hands it the
// application's run. When the module cannot be loaded, says why on standard error and returns
// the failure exit code.
int RunWindowsModule(int& argc, char** argv, int (*RunApplication)());
