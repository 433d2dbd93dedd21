// Labels that act as links.
#include "ui/LinkLabel.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace {

class LinkClickFilter : public QObject {
public:
    // The filter is a child of the label and owns the callback.
    LinkClickFilter(QLabel* label, std::function<void()> click) : QObject(label), click_(std::move(click)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // While the label is disabled, events pass through and nothing runs.
        if (!static_cast<QWidget*>(watched)->isEnabled())
            return QObject::eventFilter(watched, event);
        // The click fires on release of the left button and consumes that release.
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            click_();
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Keyboard activation needs the focus, which the StrongFocus policy set in
            // MakeLinkLabel allows.
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
                click_();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> click_;
};

} // namespace

void MakeLinkLabel(QLabel* Label, std::function<void()> Click)
{
    Label->setCursor(Qt::PointingHandCursor);
    // StrongFocus lets the label take the focus by Tab or by click, so its key presses reach the
    // filter.
    Label->setFocusPolicy(Qt::StrongFocus);
    Label->installEventFilter(new LinkClickFilter(Label, std::move(Click)));
}
