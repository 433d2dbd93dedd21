// The save window for a task file.
#pragma once

#include <QDialog>
#include <memory>

class TTaskSession;

namespace Ui {
class TSessionSaveDlg;
}

// The save window: a task file name (a bare name goes to the per-user folder), OK, Cancel and,
// when the program can make batch files, "Save && Make Batch File".
class TSessionSaveDlg : public QDialog {
    Q_OBJECT
public:
    explicit TSessionSaveDlg(QWidget* parent = nullptr);
    ~TSessionSaveDlg() override;

    void SetSession(const TTaskSession& Session);
    // The file name in the edit.
    QString SessionFile() const;
    // Shows the window modally; true when the user saved.
    bool Execute();
    // Checks the file name, completes it, and creates the file when it does not exist.
    bool CheckFile();

    bool Saved = false;
    bool MakeBatch = false;
    std::unique_ptr<Ui::TSessionSaveDlg> ui;

private:
    void BtnSaveClick();
    void BtnBatchClick();
    void BtnCancelClick();
    void ChooseFile();

    QString filter_;
    QString defaultExt_;
    QString initialFolder_;
};

// Shows the save window for the session and saves it when the user confirms; MakeBatch tells
// whether the user asked for a batch file too. Installed as the engine's save window.
void ShowSessionSaveWindow(TTaskSession& Session, bool& MakeBatch);
