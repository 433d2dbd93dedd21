// The batch-file dialog.
#include "ui/BatchFileCreateDlg.h"

#include "app/AppEnvironment.h"
#include "app/FileFilter.h"
#include "app/Prompts.h"
#include "app/Skelmar.h"
#include "platform/os/PathRules.h"
#include "platform/os/Scheduler.h"
#include "transfer/BatchFile.h"
#include "ui/ChildWindows.h"
#include "ui/TextViewerForm.h"
#include "ui_SimpleBatchFileCreateDlg.h"

#include <QFileInfo>

namespace {

// Cuts off as many characters as os::fileExtension reports for the name, then appends Extension;
// an empty name gives Extension alone.
QString withExtension(const QString& FileName, const QString& Extension)
{
    return FileName.left(FileName.size() - os::fileExtension(FileName).size()) + Extension;
}

// An empty name keeps an empty folder, so Choose then starts from the folder already stored.
QString folderOf(const QString& FileName)
{
    return FileName.isEmpty() ? QString() : QFileInfo(FileName).absolutePath();
}

} // namespace

TSimpleBatchFileCreateDlg::TSimpleBatchFileCreateDlg(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TSimpleBatchFileCreateDlg>())
{
    ui->setupUi(this);
    // Default options exist at once, so UpdateFilters and SetParamName can use Options_ before
    // SetOptions is called.
    Options_ = std::make_unique<TBatchOptions>();
    ui->BtnScheduleTask->setVisible(true);
    ui->LblBatchFile->setText(QStringLiteral("Batch File"));
    setWindowTitle(QStringLiteral("Create Batch File"));
    // Each FileEdit ties an edit to its chooser's caption, filter and start folder. The filters
    // use the "description|pattern" form that qtFileFilter converts in Choose; the batch file's
    // filter is filled by UpdateFilters from the platform.
    taskFile_ = {ui->edtSessionFile, QStringLiteral("Task File"), QStringLiteral("Task File (*.elt *.ilt)"), GetDocumentsDir()};
    logFile_ = {ui->edtLogFile, QStringLiteral("Log File"), QStringLiteral("Log Files (*.log)|*.log"), GetDocumentsDir()};
    batchFile_ = {ui->edtBatchFile, QStringLiteral("Batch File"), QString(), GetDocumentsDir()};
    // This needs the three FileEdits set, because it writes their filters and folders.
    UpdateFilters();

    QString reason;
    // An empty scheduler program means none is usable; the reason text then appears as the
    // button's tooltip and in the visible note.
    const bool scheduler = !os::schedulerProgram(&reason).isEmpty();
    ui->BtnScheduleTask->setEnabled(scheduler);
    ui->BtnScheduleTask->setToolTip(reason);
    ui->lblScheduleNote->setText(reason);
    ui->lblScheduleNote->setVisible(!scheduler);

    connect(ui->BtnOK, &QPushButton::clicked, this, &TSimpleBatchFileCreateDlg::BtnOKClick);
    connect(ui->BtnScheduleTask, &QPushButton::clicked, this, &TSimpleBatchFileCreateDlg::BtnScheduleTaskClick);
    connect(ui->BtnCancel, &QPushButton::clicked, this, &TSimpleBatchFileCreateDlg::BtnCancelClick);
    // This also runs when the chooser is cancelled but the edit already holds a name, and then
    // re-derives the log and batch file names again.
    connect(ui->btnChooseSessionFile, &QToolButton::clicked, this, [this] {
        Choose(taskFile_, true);
        if (!ui->edtSessionFile->text().isEmpty())
            SetTaskFile(ui->edtSessionFile->text());
    });
    connect(ui->btnChooseLogFile, &QToolButton::clicked, this, [this] { Choose(logFile_, false); });
    connect(ui->btnChooseBatchFile, &QToolButton::clicked, this, [this] { Choose(batchFile_, false); });
}

TSimpleBatchFileCreateDlg::~TSimpleBatchFileCreateDlg() = default;

void TSimpleBatchFileCreateDlg::SetOptions(std::unique_ptr<TBatchOptions> Options)
{
    // The filters are rebuilt because the new options may name another platform and so another
    // batch extension.
    Options_ = std::move(Options);
    UpdateFilters();
}

void TSimpleBatchFileCreateDlg::SetParamName(const QString& Name)
{
    // Only "task", in any letter case, changes anything; any other name leaves the label and
    // ParamName as they are.
    if (Name.toLower() != u"task")
        return;
    ui->lblSessionFile->setText(QStringLiteral("Task File"));
    Options_->ParamName = QStringLiteral("task");
}

void TSimpleBatchFileCreateDlg::SetTaskFile(const QString& FileName)
{
    ui->edtSessionFile->setText(FileName);
    DeriveFileNames();
    UpdateFilters();
}

void TSimpleBatchFileCreateDlg::DeriveFileNames()
{
    const QString task = ui->edtSessionFile->text();
    ui->edtLogFile->setText(withExtension(task, QStringLiteral(".log")));
    // The extension follows Options_->Platform, so options set after the task file do not rename
    // the batch file.
    ui->edtBatchFile->setText(withExtension(task, batchFileExtension(Options_->Platform)));
}

void TSimpleBatchFileCreateDlg::UpdateFilters()
{
    const QString task = ui->edtSessionFile->text();
    const QString ext = os::fileExtension(task);
    // Without an extension, the task filter keeps its earlier value.
    if (!ext.isEmpty())
        taskFile_.filter = QStringLiteral("Session File (*%1)|*%1").arg(ext);
    const QString batchExt = batchFileExtension(Options_->Platform);
    const QString kind = Options_->Platform == BatchPlatform::Windows ? QStringLiteral("Batch") : QStringLiteral("Shell Script");
    batchFile_.filter = QStringLiteral("%1 File (*%2)|*%2").arg(kind, batchExt);
    // Each edit that holds a name moves its chooser's start folder to that name's folder.
    for (FileEdit* file : {&taskFile_, &logFile_, &batchFile_}) {
        if (!file->edit->text().isEmpty())
            file->folder = folderOf(file->edit->text());
    }
}

void TSimpleBatchFileCreateDlg::Choose(FileEdit& File, bool Existing)
{
    // The chooser opens at the current name when there is one, else at the remembered folder.
    const QString start = File.edit->text().isEmpty() ? File.folder : File.edit->text();
    const QString filter = qtFileFilter(File.filter);
    const QString chosen = Existing ? prompts().openFileName(File.caption, start, filter)
                                    : prompts().saveFileName(File.caption, start, filter);
    // A cancelled chooser returns an empty name and changes nothing.
    if (chosen.isEmpty())
        return;
    File.edit->setText(chosen);
    File.folder = folderOf(chosen);
}

bool TSimpleBatchFileCreateDlg::Execute()
{
    // Created is set by the button handlers before the dialog closes.
    prompts().exec(*this);
    return Created;
}

bool TSimpleBatchFileCreateDlg::ApplyOptions()
{
    // The edits are copied in first, so Validate checks the current texts.
    Options_->TaskFile = ui->edtSessionFile->text();
    Options_->LogFile = ui->edtLogFile->text();
    Options_->BatchFile = ui->edtBatchFile->text();
    if (!Options_->Validate()) {
        prompts().information(Options_->ErrorText);
        return false;
    }
    // Only logon options carry a password warning; it is shown but does not stop the file being
    // written.
    if (auto* logon = dynamic_cast<TLogonBatchOptions*>(Options_.get())) {
        const QString warning = logon->PasswordWarning();
        if (!warning.isEmpty())
            prompts().warning(warning);
    }
    Options_->SaveBatchFile();
    return true;
}

void TSimpleBatchFileCreateDlg::BtnOKClick()
{
    if (!ApplyOptions())
        return;
    prompts().information(QStringLiteral("File ") + Options_->BatchFile + QStringLiteral(" Created."));
    Created = true;
    ShowTextFile(Options_->BatchFile);
    accept();
}

void TSimpleBatchFileCreateDlg::BtnScheduleTaskClick()
{
    if (!ApplyOptions())
        return;
    // The file was already written by ApplyOptions; Created here reports only whether the
    // scheduler call succeeded.
    Created = os::runScheduler(Options_->BatchFile);
    accept();
}

void TSimpleBatchFileCreateDlg::BtnCancelClick()
{
    Created = false;
    reject();
}

void InstallBatchFileDialog()
{
    // The batch-file creator builds its dialog through this maker.
    TBatchFileCreator::SetDialogMaker([] { return std::make_unique<TSimpleBatchFileCreateDlg>(); });
    // The makers are copied, one member is changed and all are written back, so the other makers
    // stay as they were.
    TChildWindowMakers makers = childWindowMakers();
    // The parent is ignored; nothing happens when TSkelmar has no batch-file creator.
    makers.BatchFileDialog = [](QWidget*) {
        if (TBatchFileCreator* creator = TSkelmar::Instance()->BatchFileCreator())
            creator->Execute();
    };
    setChildWindowMakers(makers);
}

void RemoveBatchFileDialog()
{
    // This undoes both parts of InstallBatchFileDialog.
    TBatchFileCreator::SetDialogMaker(nullptr);
    TChildWindowMakers makers = childWindowMakers();
    makers.BatchFileDialog = nullptr;
    setChildWindowMakers(makers);
}
