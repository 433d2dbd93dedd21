#include "product/WindowsModule.h"

#include "app/App.h"
#include "app/StandardError.h"
#include "platform/os/Folders.h"

#include <QLibrary>

int RunWindowsModule(int& argc, char** argv, int (*RunApplication)())
{
    QLibrary module(os::programFolder() + QStringLiteral("/vantrel-windows"));
    using Entry = int (*)(int*, char**, int (*)());
    const auto entry = reinterpret_cast<Entry>(module.resolve("vantrel_run_windows"));
    if (!entry) {
        WriteToStandardError(QStringLiteral("The windows of Vantrel could not be loaded: ") + module.errorString());
        return ecFailed;
    }
    // The module stays loaded until the process ends: objects it made may outlive this call.
    return entry(&argc, argv, RunApplication);
}
