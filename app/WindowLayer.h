// What only the windows can do for the engine, installed by a window run.
#pragma once

#include <QString>

class TApp;

// What only the windows can do for the engine. A window run installs the windows layer before
// the application object runs; without one (a command-line run, a test of the engine) there
// is no main window and an error report is a plain message through prompts().
class TWindowLayer {
public:
    virtual ~TWindowLayer() = default;

    // Creates the main window, processes window messages until it closes, then frees every
    // window before the services they may use.
    virtual void RunMainWindow(TApp& App) = 0;
    // The whole error report: a screenshot of our own active window, the dialog, the post.
    virtual void ShowExceptionReport(const QString& Message) = 0;
};

// The installed windows layer; none outside a window run.
TWindowLayer* windowLayer();
// Installs the windows layer (nullptr removes it). The caller keeps ownership.
void setWindowLayer(TWindowLayer* Layer);
