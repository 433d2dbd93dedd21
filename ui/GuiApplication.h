// The window library's application object, which lets no exception escape the event loop.
#pragma once

#include <QApplication>

// The window library's application object: nothing that an event handler raises escapes the
// event loop; it goes to the application object's exception handler.
class TGuiApplication : public QApplication {
public:
    TGuiApplication(int& argc, char** argv) : QApplication(argc, argv) {}
    bool notify(QObject* receiver, QEvent* event) override;
};
