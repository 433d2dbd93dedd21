// The script window of the table designer.
#pragma once

// The script window of the table designer: the create script for a last edit, then run.

#include <QDialog>
#include <memory>

class QsciScintilla;
class TTableCreator;

namespace Ui {
class TTableCreateExecuteForm;
}

// An SQL editor with SQL colouring and a fixed-pitch font.
void SetUpSqlEditor(QsciScintilla* Editor, bool ReadOnly);

class TTableCreateExecuteForm : public QDialog {
    Q_OBJECT
public:
    explicit TTableCreateExecuteForm(QWidget* parent = nullptr);
    ~TTableCreateExecuteForm() override;

    void SetCreator(TTableCreator* Creator) { this->Creator = Creator; }
    // Builds the script of the creator's table description and shows it modally.
    void ShowForTable();

    void BitBtn1Click();
    void BitBtn2Click();

    // "created", "failed", "canceled", or empty before the first outcome. Closing the window
    // by its title bar leaves it as it was.
    QString ResultText;
    std::unique_ptr<Ui::TTableCreateExecuteForm> ui;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    TTableCreator* Creator = nullptr; // not owned
};
