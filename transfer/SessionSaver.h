#pragma once

#include <QDialog>
#include <memory>

class TTaskSession;

namespace Ui {
class TSessionSaveDlg;
}

// The question whether a changed task is to be saved, and the save window.
class TSessionSaver {
public:
    // True when the task is not blank, is changed, and the user confirms; saves nothing.
    bool CheckSave();
    // "Save changed session now?" with Yes and No; true for Yes.
    bool ConfirmSave();
    // The save window; saves the task when the user confirms there.
    void SaveAs();

    TTaskSession* Session = nullptr;
    bool MakeBatch = false;
};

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
