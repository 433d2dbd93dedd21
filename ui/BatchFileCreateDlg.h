// The batch-file dialog.
#pragma once

// The batch-file dialog: task, log and batch file, then the batch file is written and shown or
// handed to the system's scheduler.

#include "transfer/BatchFileCreator.h"

#include <QDialog>
#include <memory>

class QLineEdit;
class TBatchOptions;

namespace Ui {
class TSimpleBatchFileCreateDlg;
}

class TSimpleBatchFileCreateDlg : public QDialog, public TBatchFileCreateDlg {
    Q_OBJECT
public:
    explicit TSimpleBatchFileCreateDlg(QWidget* parent = nullptr);
    ~TSimpleBatchFileCreateDlg() override;

    void SetOptions(std::unique_ptr<TBatchOptions> Options) override;
    void SetParamName(const QString& Name) override;
    void SetTaskFile(const QString& FileName) override;
    bool Execute() override;

    // The log and batch file names from the task file's.
    void DeriveFileNames();
    void UpdateFilters();
    // The edits into the options, checked and written; a failed check is shown.
    bool ApplyOptions();

    void BtnOKClick();
    void BtnScheduleTaskClick();
    void BtnCancelClick();

    TBatchOptions* Options() const { return Options_.get(); }
    bool Created = false;
    std::unique_ptr<Ui::TSimpleBatchFileCreateDlg> ui;

private:
    struct FileEdit {
        QLineEdit* edit = nullptr;
        QString caption;
        QString filter;
        QString folder;
    };
    void Choose(FileEdit& File, bool Existing);

    std::unique_ptr<TBatchOptions> Options_;
    FileEdit taskFile_;
    FileEdit logFile_;
    FileEdit batchFile_;
};

// Installs the dialog as the batch-file creator's dialog and as the main window's batch-file
// command; RemoveBatchFileDialog takes both away.
void InstallBatchFileDialog();
void RemoveBatchFileDialog();
