// The "Import Lob" window, which sets up, runs and saves an import task.
#pragma once

#include "ui/TaskFormBase.h"

#include <memory>

class TLobImportSession;
class TLobImportSessionExecutor;
class TRadioGroup;

namespace Ui {
class TLobImportForm;
}

// The "Import Lob" window: sets up an import task, runs it with the progress display and the
// log, stops it, and saves it as a task file.
class TLobImportForm : public TTaskFormBase {
public:
    explicit TLobImportForm(QWidget* Parent = nullptr);
    ~TLobImportForm() override;

    void cbTableChange() override;

    void StoreToSession() override;
    void LoadFromSession() override;
    // True when the run may start; otherwise the first failing check's message was shown.
    bool Validate();
    void RunImport();

    void rgExtClick();
    void chkMoreOptionsChange();
    void btnImportClick();

    std::unique_ptr<Ui::TLobImportForm> ui;
    TRadioGroup* rgImportType;
    TRadioGroup* rgExt;
    std::unique_ptr<TLobImportSession> Session;
    std::unique_ptr<TLobImportSessionExecutor> Executor;

private:
    void ClearFieldLists();
};
