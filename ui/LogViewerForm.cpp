// The window that shows the in-memory debug log.
#include "ui/LogViewerForm.h"

#include "app/DebugHelper.h"

#include "ui_LogViewerForm.h"

TLogViewerForm::TLogViewerForm(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::TLogViewerForm>())
{
    ui_->setupUi(this);
}

TLogViewerForm::~TLogViewerForm() = default;

// Gives callers the generated text view without exposing the Ui class.
QPlainTextEdit* TLogViewerForm::memLog() const
{
    return ui_->memLog;
}

void TLogViewerForm::LoadLog()
{
    // Replaces the shown text with the current log. Later entries need another call.
    ui_->memLog->setPlainText(TDebugHelper::GetLog());
}
