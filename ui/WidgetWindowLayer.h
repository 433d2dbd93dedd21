// The windows layer of a window run: the main window and the error report.
#pragma once

#include "app/WindowLayer.h"

#include <memory>

class QWidget;

// The windows layer of a window run: the main window and the error report.
class TWidgetWindowLayer : public TWindowLayer {
public:
    void RunMainWindow(TApp& App) override;
    void ShowExceptionReport(const QString& Message) override;

protected:
    virtual std::unique_ptr<QWidget> CreateMainForm(TApp& App);
};
