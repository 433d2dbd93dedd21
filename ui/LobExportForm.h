// The "Export Lob" window, which sets up, runs and saves an export task.
#pragma once

#include "ui/TaskFormBase.h"

#include <memory>

class TFieldTypesInfo;
class TLobExportSession;
class TLobExportSessionExecutor;
class TRadioGroup;

namespace Ui {
class TLobExportForm;
}

// The "Export Lob" window: sets up an export task, runs it with the progress display and the
// log, stops it, and saves it as a task file.
class TLobExportForm : public TTaskFormBase {
public:
    explicit TLobExportForm(QWidget* Parent = nullptr);
    ~TLobExportForm() override;

    void cbTableChange() override;

    void StoreToSession() override;
    void LoadFromSession() override;
    void FillFieldCombos(const TFieldTypesInfo& Fields);
    void LoadFieldsFromQuery(const QString& Sql);
    void ShowQueryFields();
    // The query without blanks and control characters at its ends and without one final ";".
    QString GetQueryText() const;
    // True when the run may start; otherwise the first failing check's message was shown.
    bool Validate();
    void RunExport();

    void rgFromTypeClick();
    void rgExtClick();
    void btnShowLobClick();
    void btnExportClick();

    std::unique_ptr<Ui::TLobExportForm> ui;
    TRadioGroup* rgFromType;
    TRadioGroup* rgName;
    TRadioGroup* rgExt;
    TRadioGroup* rgSubFolders;
    std::unique_ptr<TLobExportSession> Session;
    std::unique_ptr<TLobExportSessionExecutor> Executor;

private:
    bool TableMode() const;
    void ClearFieldLists();
};
