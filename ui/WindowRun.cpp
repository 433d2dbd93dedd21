/*
 * Installs the process-wide window services around RunApplication and removes them afterwards in
 * reverse order. The prompts and window layer live on this stack frame, so they are unhooked
 * before they are destroyed at return.
 */
#include "ui/WindowRun.h"

#include "app/Prompts.h"
#include "transfer/SessionSaver.h"
#include "ui/GuiApplication.h"
#include "ui/ObjectIcons.h"
#include "ui/OracleLogonForm.h"
#include "ui/SessionSaveDlg.h"
#include "ui/WidgetPrompts.h"
#include "ui/WidgetWindowLayer.h"

int RunWindows(int& argc, char** argv, const std::function<int()>& RunApplication)
{
    TGuiApplication application(argc, argv);
    QApplication::setWindowIcon(ApplicationIcon());
    WidgetPrompts dialogs;
    TWidgetWindowLayer layer;
    setPrompts(&dialogs);
    setWindowLayer(&layer);
    TSessionSaver::SetSaveWindow(ShowSessionSaveWindow);
    InstallLogonFormMaker();

    const int result = RunApplication();

    RemoveLogonFormMaker();
    TSessionSaver::SetSaveWindow(nullptr);
    setWindowLayer(nullptr);
    setPrompts(nullptr);
    return result;
}

// This adapts C-style arguments. argc is passed by pointer so that the application object may
// change it.
extern "C" int vantrel_run_windows(int* argc, char** argv, int (*RunApplication)())
{
    return RunWindows(*argc, argv, RunApplication);
}
