/*
 * Runs the task-file save window. ShowSessionSaveWindow fills the dialog from the session with
 * SetSession and shows it with Execute. It saves the session to the edit's name only when Execute
 * reports a save. Both the Save and the batch buttons go through CheckFile, which completes the
 * name and creates the file before Saved is set, while Cancel clears Saved. filter_ and
 * defaultExt_ come from the session and drive both the file chooser and the extension that
 * CheckFile adds.
 */
#include "ui/SessionSaveDlg.h"

#include "app/AppEnvironment.h"
#include "app/FileFilter.h"
#include "app/Prompts.h"
#include "app/TextFiles.h"
#include "platform/Text.h"
#include "platform/os/PathRules.h"
#include "transfer/TaskSession.h"
#include "ui_SessionSaveDlg.h"

#include <QFileInfo>

void ShowSessionSaveWindow(TTaskSession& Session, bool& MakeBatch)
{
    TSessionSaveDlg dialog;
    dialog.SetSession(Session);
    if (dialog.Execute())
        Session.SaveToFile(dialog.SessionFile());
    // MakeBatch is copied back whatever the outcome; it only becomes true in BtnBatchClick, which
    // also saves.
    MakeBatch = dialog.MakeBatch;
}

TSessionSaveDlg::TSessionSaveDlg(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TSessionSaveDlg>())
{
    ui->setupUi(this);
    ui->BtnBatch->setText(QStringLiteral("Save && Make Batch File"));
    // Batch files are made by a later part of the program; until then the button stays hidden.
    ui->BtnBatch->hide();
    initialFolder_ = GetDocumentsDir();
    connect(ui->BtnSave, &QPushButton::clicked, this, &TSessionSaveDlg::BtnSaveClick);
    connect(ui->BtnBatch, &QPushButton::clicked, this, &TSessionSaveDlg::BtnBatchClick);
    connect(ui->BtnCancel, &QPushButton::clicked, this, &TSessionSaveDlg::BtnCancelClick);
    connect(ui->btnChooseFile, &QToolButton::clicked, this, &TSessionSaveDlg::ChooseFile);
}

TSessionSaveDlg::~TSessionSaveDlg() = default;

void TSessionSaveDlg::SetSession(const TTaskSession& Session)
{
    ui->edtSessionFile->setText(Session.FileName);
    filter_ = Session.Filter;
    defaultExt_ = Session.DefaultExt;
    QString description = Session.GetDisplayName();
    description.replace(QLatin1String("\r\n"), QLatin1String("  "));
    ui->LblSessionDesc->setText(QStringLiteral("Save Session (") + description + QLatin1Char(')'));
}

QString TSessionSaveDlg::SessionFile() const
{
    return ui->edtSessionFile->text();
}

bool TSessionSaveDlg::Execute()
{
    // The chooser's starting folder becomes the folder of a name already in the edit; otherwise it
    // stays the documents folder set by the constructor.
    if (!SessionFile().isEmpty())
        initialFolder_ = QFileInfo(SessionFile()).absolutePath();
    prompts().exec(*this);
    return Saved;
}

void TSessionSaveDlg::ChooseFile()
{
    // A name already in the edit is passed whole as the starting point; only an empty edit falls
    // back to initialFolder_.
    const QString start = SessionFile().isEmpty() ? initialFolder_ : SessionFile();
    const QString chosen =
        prompts().saveFileNameWithExtension(QStringLiteral("Save Session"), start, qtFileFilter(filter_), defaultExt_);
    if (!chosen.isEmpty())
        ui->edtSessionFile->setText(chosen);
}

bool TSessionSaveDlg::CheckFile()
{
    if (Trim(SessionFile()).isEmpty()) {
        prompts().information(QStringLiteral("Please choose/enter Sessoin file."));
        ui->edtSessionFile->setFocus();
        return false;
    }
    QString name = SessionFile();
    // A name with no slash or backslash is a bare name: spaces become underscores and it goes into
    // the per-user data folder, e.g. "my task" becomes GetAppDataDir() + "my_task", and then gets
    // the default extension.
    if (!name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))) {
        name.replace(QLatin1Char(' '), QLatin1Char('_'));
        name = GetAppDataDir() + name;
    }
    if (os::fileExtension(name).isEmpty())
        name += QLatin1Char('.') + defaultExt_;
    // The completed name is written back, so SessionFile() returns it afterwards and
    // ShowSessionSaveWindow saves to exactly this path.
    ui->edtSessionFile->setText(name);
    if (QFileInfo::exists(name))
        return true;
    // An empty file is created now so an unwritable place is found while the dialog is still open;
    // CreateEmptyFile's empty result means success, and any error text keeps the dialog open with
    // focus on the edit.
    const QString error = CreateEmptyFile(name);
    if (error.isEmpty())
        return true;
    prompts().information(QStringLiteral("Can not create Session file \"") + name + QStringLiteral("\": ") + error +
                          QStringLiteral(", please select another file."));
    ui->edtSessionFile->setFocus();
    return false;
}

void TSessionSaveDlg::BtnSaveClick()
{
    if (!CheckFile())
        return;
    Saved = true;
    accept();
}

void TSessionSaveDlg::BtnBatchClick()
{
    if (!CheckFile())
        return;
    MakeBatch = true;
    Saved = true;
    accept();
}

void TSessionSaveDlg::BtnCancelClick()
{
    Saved = false;
    reject();
}
