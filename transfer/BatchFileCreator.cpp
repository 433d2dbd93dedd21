// The application's batch-file creator.
#include "transfer/BatchFileCreator.h"

#include "app/App.h"
#include "db/LogonOption.h"
#include "transfer/BatchFile.h"

namespace {

TBatchFileCreator::DialogMaker& dialogMaker()
{
    // One maker for the whole program, built on first use, so it exists whenever SetDialogMaker is
    // called at start-up.
    static TBatchFileCreator::DialogMaker maker;
    return maker;
}

} // namespace

void TBatchFileCreator::SetDialogMaker(DialogMaker Maker)
{
    dialogMaker() = std::move(Maker);
}

bool TBatchFileCreator::HasDialogMaker()
{
    return bool(dialogMaker());
}

std::unique_ptr<TBatchFileCreateDlg> TBatchFileCreator::MakeDialog()
{
    // Returns nullptr while no maker is installed, so Execute and ExecuteFor return false instead
    // of showing anything.
    return dialogMaker() ? dialogMaker()() : nullptr;
}

bool TBatchFileCreator::Execute()
{
    // The dialog is freed when Execute returns, together with the options it owns.
    const auto dialog = CreateDialog();
    return dialog && dialog->Execute();
}

bool TBatchFileCreator::ExecuteFor(const QString& TaskFile)
{
    const auto dialog = CreateDialog();
    if (!dialog)
        return false;
    // Set before Execute so the dialog opens with the log and batch file names already derived.
    dialog->SetTaskFile(TaskFile);
    return dialog->Execute();
}

std::unique_ptr<TBatchFileCreateDlg> TLogonBatchFileCreator::CreateDialog()
{
    auto dialog = MakeDialog();
    if (!dialog)
        return nullptr;
    auto options = std::make_unique<TLogonBatchOptions>();
    // Only a TDataApp supplies logons; otherwise both stay null and TLogonBatchOptions skips them
    // in Validate and when saving.
    if (const auto* app = dynamic_cast<const TDataApp*>(TApp::Find())) {
        options->SourceLogon = app->GetSourceLogonOption();
        options->TargetLogon = app->GetTargetLogonOption();
    }
    dialog->SetOptions(std::move(options));
    dialog->SetParamName(ParamName);
    return dialog;
}
