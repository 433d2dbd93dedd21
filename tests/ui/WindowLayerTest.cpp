#include "app/App.h"
#include "tests/support/FakePrompts.h"
#include "ui/WidgetWindowLayer.h"

#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <gtest/gtest.h>
#include <functional>

namespace {

// A bare application object: the layer only needs one to hand to the main window.
class BareApp : public TApp {};

class ScriptedMainWindow : public TWidgetWindowLayer {
public:
    std::function<void(QWidget&)> onMainForm;

protected:
    // A stand-in main window: the real one needs the whole program behind it.
    std::unique_ptr<QWidget> CreateMainForm(TApp&) override
    {
        std::unique_ptr<QWidget> form = std::make_unique<QMainWindow>();
        if (onMainForm)
            onMainForm(*form);
        return form;
    }
};

} // namespace

TEST(WidgetWindowLayer, RunsTheMainWindowAndFreesEveryWindowAfterIt)
{
    FakePrompts fake;
    fake.strict = true;
    BareApp app;
    ScriptedMainWindow layer;
    QPointer<QWidget> mainForm;
    QPointer<QWidget> otherWindow;
    layer.onMainForm = [&](QWidget& form) {
        mainForm = &form;
        otherWindow = new QMainWindow();
        QTimer::singleShot(0, [&] {
            EXPECT_TRUE(mainForm->isVisible());
            mainForm->close();
        });
    };
    layer.RunMainWindow(app);
    EXPECT_TRUE(mainForm.isNull());
    EXPECT_TRUE(otherWindow.isNull()) << "every window is freed before the services";
}
