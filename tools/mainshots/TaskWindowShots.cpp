// Pictures of the export, import and merge windows, filled in and run on the sample database.
#include "tools/mainshots/TaskWindowShots.h"

#include "platform/Clock.h"
#include "ui/ControlHelpers.h"
#include "ui/LobExportForm.h"
#include "ui/LobImportForm.h"
#include "ui/LobMergeForm.h"
#include "ui_LobExportForm.h"
#include "ui_LobImportForm.h"
#include "ui_LobMergeForm.h"

#include <QDir>
#include <QElapsedTimer>

namespace {

// A clock on which every reading is 300 ms after the one before, so that a short run lets the
// window draw between its records, as a long one does.
class SteppingClock : public Clock {
public:
    // The clock replaces the application clock only for its lifetime. Any run that reads it must
    // end before it goes out of scope.
    SteppingClock() { setAppClock(this); }
    ~SteppingClock() override { setAppClock(nullptr); }
    QDateTime now() const override { return start_.addMSecs(elapsedMs()); }
    // Each reading adds 300 ms, so readings go 300, 600, 900, and now() moves forward by the same
    // step.
    qint64 elapsedMs() const override { return elapsed_ += 300; }

private:
    QDateTime start_ = QDateTime::currentDateTime();
    // Mutable, because the readings happen through const methods.
    mutable qint64 elapsed_ = 0;
};

void choose(QComboBox* list, const char* name)
{
    SelectComboName(list, QString::fromUtf8(name));
}

void pictureExport(TLobExportForm& form, const QString& folder, const auto& save)
{
    form.SelectTable(QStringLiteral("MAIN"), QStringLiteral("PHOTOS"));
    form.ui->memWhere->setPlainText(QStringLiteral("where ALBUM is not null"));
    form.ui->rbNameByField->click();
    choose(form.ui->cbNameField, "FILE_NAME");
    form.ui->rbExtByField->click();
    choose(form.ui->cbExtField, "EXT");
    form.ui->rbSubByField->click();
    choose(form.ui->cbSubFolderField, "ALBUM");
    form.ui->deSaveTo->setText(QDir::toNativeSeparators(folder));
    save(form, QStringLiteral("export"));

    // The clock is created only for the run, so the static picture above is taken on the normal
    // clock.
    SteppingClock clock;
    bool pictured = false;
    // The queued call runs only once the export lets events through during its run. The pictured
    // flag keeps it to a single running picture.
    QMetaObject::invokeMethod(
        &form,
        [&] {
            if (!pictured && form.IsRunning()) {
                pictured = true;
                save(form, QStringLiteral("export-running"));
            }
        },
        Qt::QueuedConnection);
    form.ui->btnExport->click();
    // The output tab is made current before the last picture so that the log shows.
    form.ui->pgcOutput->setCurrentWidget(form.ui->tsOutput);
    save(form, QStringLiteral("export-log"));
}

void pictureImport(TLobImportForm& form, const QString& folder, const auto& save)
{
    form.SelectTable(QStringLiteral("MAIN"), QStringLiteral("IMPORTED_FILES"));
    choose(form.ui->cbLobField, "CONTENT");
    choose(form.ui->cbNameField, "NAME");
    form.ui->edtLoadFolder->setText(QDir::toNativeSeparators(folder));
    form.ui->chkIncludeSubFolder->click();
    form.ui->chkMoreOptions->click();
    choose(form.ui->cbbFileExtensionField, "EXT");
    choose(form.ui->cbbFolderField, "FOLDER");
    form.ui->chkAfterLoadFrom->click();
    save(form, QStringLiteral("import"));
    form.ui->btnImport->click();
    form.ui->pgcOutput->setCurrentWidget(form.ui->tsOutput);
    save(form, QStringLiteral("import-log"));
}

void pictureMerge(TLobMergeForm& form, const QString& folder, const auto& save)
{
    SelectComboName(form.ui->cbTable, QStringLiteral("DOCUMENTS"));
    form.cbTableChange();
    form.ui->memWhere->setPlainText(QStringLiteral("where DOC_ID <= 102\norder by DOC_ID"));
    // The merge writes one file into the work folder, not into the exported folder.
    form.ui->edtSaveFile->setText(QDir::toNativeSeparators(folder + QStringLiteral("/documents.txt")));
    save(form, QStringLiteral("merge"));
    form.ui->btnSave->click();
    form.ui->pgcOutput->setCurrentWidget(form.ui->tsOutput);
    save(form, QStringLiteral("merge-log"));
}

} // namespace

bool PictureTaskWindow(QDialog& Dialog, const QString& WorkFolder,
                       const std::function<void(QWidget& Window, const QString& Name)>& Save)
{
    // The exported folder is the export's target and also the import's source folder.
    const QString exported = WorkFolder + QStringLiteral("/exported");
    QDir().mkpath(exported);
    // The dialog's type chooses the picture sequence. Any other dialog returns false and nothing
    // is pictured.
    if (auto* form = dynamic_cast<TLobExportForm*>(&Dialog))
        pictureExport(*form, exported, Save);
    else if (auto* form = dynamic_cast<TLobImportForm*>(&Dialog))
        pictureImport(*form, exported, Save);
    else if (auto* form = dynamic_cast<TLobMergeForm*>(&Dialog))
        pictureMerge(*form, WorkFolder, Save);
    else
        return false;
    return true;
}
