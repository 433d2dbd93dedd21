// A read-only view of a text, captioned by its caller.
#pragma once

#include <QDialog>
#include <memory>

class QPlainTextEdit;
namespace Ui {
class TTextViewerForm;
}

// A read-only view of a text, captioned by its caller, centred on the main window.
class TTextViewerForm : public QDialog {
    Q_OBJECT

public:
    explicit TTextViewerForm(QWidget* parent = nullptr);
    ~TTextViewerForm() override;

    QPlainTextEdit* memLog() const;

    // Puts Text into the view and shows the window modally.
    void ShowText(const QString& Text);

private:
    std::unique_ptr<Ui::TTextViewerForm> ui_;
};

// Shows the file's text in a modal read-only viewer captioned with FileName. Raises FileError,
// before anything is shown, when the file cannot be read.
void ShowTextFile(const QString& FileName);
