// The window that shows the in-memory debug log.
#pragma once

#include <QDialog>
#include <memory>

class QPlainTextEdit;
namespace Ui {
class TLogViewerForm;
}

// Shows the in-memory debug log; centred on its parent.
class TLogViewerForm : public QDialog {
    Q_OBJECT

public:
    explicit TLogViewerForm(QWidget* parent = nullptr);
    ~TLogViewerForm() override;

    QPlainTextEdit* memLog() const;

    // Fills the view with the debug log as it is now.
    void LoadLog();

private:
    std::unique_ptr<Ui::TLogViewerForm> ui_;
};
