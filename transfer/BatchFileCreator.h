// The application's batch-file creator.
#pragma once

// The batch-file creator of the application: it opens the batch-file dialog of the windows
// layer with new options.

#include <QString>
#include <functional>
#include <memory>

class TBatchOptions;

// What the creator needs of the batch-file dialog; the windows layer implements it.
class TBatchFileCreateDlg {
public:
    virtual ~TBatchFileCreateDlg() = default;
    // The dialog owns the options from here on.
    virtual void SetOptions(std::unique_ptr<TBatchOptions> Options) = 0;
    virtual void SetParamName(const QString& Name) = 0;
    // The task file; the log and batch files are derived from it.
    virtual void SetTaskFile(const QString& FileName) = 0;
    // Shows the dialog modally; true when a batch file was made (or handed to the scheduler
    // successfully).
    virtual bool Execute() = 0;
};

class TBatchFileCreator {
public:
    virtual ~TBatchFileCreator() = default;
    // A ready dialog; none where the windows layer has installed no dialog maker.
    virtual std::unique_ptr<TBatchFileCreateDlg> CreateDialog() = 0;
    // The dialog, shown and freed; false when there is none or no batch file was made.
    bool Execute();
    bool ExecuteFor(const QString& TaskFile);

    using DialogMaker = std::function<std::unique_ptr<TBatchFileCreateDlg>()>;
    // The windows layer installs its dialog at start-up (nullptr removes it).
    static void SetDialogMaker(DialogMaker Maker);
    static bool HasDialogMaker();

protected:
    static std::unique_ptr<TBatchFileCreateDlg> MakeDialog();
};

// Its options write the application's logon into the task file.
class TLogonBatchFileCreator : public TBatchFileCreator {
public:
    QString ParamName;
    std::unique_ptr<TBatchFileCreateDlg> CreateDialog() override;
};
