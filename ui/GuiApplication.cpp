// Passes exceptions raised in event handlers to the application object's handler.
#include "ui/GuiApplication.h"

#include "app/App.h"
#include "platform/Exception.h"

bool TGuiApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        TApp::HandleUnhandled(receiver, e);
    } catch (...) {
        TApp::HandleUnhandled(receiver, Exception(QStringLiteral("Unknown exception")));
    }
    return false;
}
