// What the export, import and merge windows share: table lists, progress display and the run.
#pragma once

#include "ui/ChildWindows.h"

#include <QList>
#include <functional>
#include <memory>
#include <span>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class TDBObjectFactory;
class TFieldTypesInfo;
class TProgressConvertOutputer;
class TSessionExecutor;
class TTaskSession;
class TTableFieldTypesInfo;

// One check of a window's input: when Fails, Message is shown and the focus goes to Focus.
struct TValidationCheck {
    bool Fails;
    const char* Message;
    QWidget* Focus;
};

// What the export, import and merge windows share: the schema and table lists, the progress
// display and the run. A run stays on the window thread; while it is in progress the controls
// that would reach it are disabled and the window does not close.
class TTaskFormBase : public TTaskWindow {
public:
    explicit TTaskFormBase(QWidget* Parent);
    ~TTaskFormBase() override;

    void InitLists() override;
    void SelectTable(const QString& Schema, const QString& Table) override { SelectTable(Schema, Table, true); }
    // LoadColumns: then cbTableChange.
    void SelectTable(const QString& Schema, const QString& Table, bool LoadColumns);
    void cbbSchemaChange();
    virtual void cbTableChange() = 0;

    // The export and import windows copy their controls into their task and back.
    virtual void StoreToSession() {}
    virtual void LoadFromSession() {}
    // The task loads the file (also listing it among the saved tasks), then the window shows it;
    // a file that cannot be read is reported and the window stays as it was.
    void LoadTask(const QString& FileName) override;
    // Stores the controls, then the save window of the task; refused during a run.
    void SaveTask();
    void btnSaveClick();
    void btnStopClick();
    // Opens the window's help page on the maker's site.
    void btnHelpClick();

    bool IsRunning() const { return Running; }
    // Refused with a message while a run is in progress; otherwise CloseQuery, then closes.
    void done(int Result) override;

    std::unique_ptr<TProgressConvertOutputer> Outputer;

protected:
    // The lists and controls the shared steps work on; called once by the window's constructor.
    void BindControls(QComboBox* Schema, QComboBox* Table, QComboBox* Lob, QPushButton* Stop, QProgressBar* Bar, QLabel* Status,
                      QLabel* Message, QLabel* Percent, QPlainTextEdit* Log);
    // The task of an export or import window and the executor that runs it with Outputer.
    // Its "Save Task", "Stop" and "Help" buttons work on them; HelpPath is the page's path.
    void BindSession(TTaskSession& Session, TSessionExecutor& Executor, QPushButton* Save, QPushButton* Help,
                     const QString& HelpPath);
    // Stores the task and runs it, the log emptied first.
    void RunSession();
    // Before the window closes (not during a run): a changed task may be saved.
    virtual void CloseQuery();
    // The column lists of a table; none after a failure, which is shown in a message box.
    std::unique_ptr<TTableFieldTypesInfo> LoadTableFields(const QString& Schema, const QString& Table);
    // Runs Step; a failure of the dictionary or of a statement is shown in a message box and
    // false is returned.
    bool ShowingErrors(const std::function<void()>& Step);
    // Runs Work as the window's run: the controls of LockedWhileRunning disabled and "Stop"
    // enabled until it returns or raises.
    void RunTask(const std::function<void()>& Work);
    // During a run: a message that the run must be stopped first, and true.
    bool RefusedWhileRunning();
    // Selects a name of a loaded task; a non-empty name that is not in the list leaves it without
    // a selection and adds a line to the log page. True when the name is selected.
    bool SelectTaskName(QComboBox* List, const QString& Name, const QString& What);
    // Items := Names, the first selected when Select is set and there is one.
    static void FillList(QComboBox* List, const QStringList& Names, bool Select = true);
    static TDBObjectFactory& DBFactory();
    // The first failing check shows its message in a message box and moves the focus to its
    // control when it can take it; true when none fails.
    static bool PassesChecks(std::span<const TValidationCheck> Checks);
    // Lets the user choose a folder for Edit.
    static void BrowseFolder(QLineEdit* Edit, const QString& Caption);
    // A folder as a task keeps it: trimmed, and absolute (a batch run starts in another folder).
    static QString StoredFolder(const QString& Text);

    QComboBox* SchemaList = nullptr;
    QComboBox* TableList = nullptr;
    QComboBox* LobList = nullptr;
    QPushButton* StopButton = nullptr;
    QPlainTextEdit* LogMemo = nullptr;
    QList<QWidget*> LockedWhileRunning;
    bool Running = false;
    TTaskSession* BoundSession = nullptr;
    TSessionExecutor* BoundExecutor = nullptr;
    QString HelpPath;
};
