// A read-only text window centred on the main window.
#include "ui/TextViewerForm.h"

#include "app/Prompts.h"
#include "app/TextFiles.h"

#include "ui_TextViewerForm.h"

#include <QApplication>
#include <QMainWindow>

namespace {

// Returns the first visible top-level main window, or null when none is shown.
QWidget* visibleMainWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMainWindow*>(widget) && widget->isVisible())
            return widget;
    }
    return nullptr;
}

} // namespace

TTextViewerForm::TTextViewerForm(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::TTextViewerForm>())
{
    ui_->setupUi(this);
}

TTextViewerForm::~TTextViewerForm() = default;

QPlainTextEdit* TTextViewerForm::memLog() const
{
    return ui_->memLog;
}

void TTextViewerForm::ShowText(const QString& Text)
{
    ui_->memLog->setPlainText(Text);
    // With no visible main window, the dialog keeps the position it was given by default.
    if (QWidget* mainWindow = visibleMainWindow()) {
        QRect frame = frameGeometry();
        frame.moveCenter(mainWindow->frameGeometry().center());
        move(frame.topLeft());
    }
    prompts().exec(*this);
}

void ShowTextFile(const QString& FileName)
{
    // The file is read before the viewer exists, so a failed read opens no window.
    const QString text = ReadTextFile(FileName);
    TTextViewerForm viewer;
    viewer.setWindowTitle(FileName);
    viewer.ShowText(text);
}
