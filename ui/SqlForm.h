// The SQL window: an SQL editor above the result grid, running queries and scripts.
#pragma once

#include "platform/dac/DataSet.h"
#include "platform/dac/DataSource.h"
#include "platform/dac/Script.h"
#include "ui/ChildWindows.h"

#include <QMenu>
#include <memory>

namespace Ui {
class TSqlForm;
}
namespace dac {
class Connection;
class Field;
}
class TBinaryEditor;
class TBlobEditor;
class TGridButtonDelegate;
class TResultGridModel;
class TStringEditor;

// Whether the SQL window opens a text as a query (it begins with "select", blanks and case
// aside) or runs it as a script.
bool IsQueryText(const QString& Text);
// "Query - " and the first line of the text, cut at 60 characters with "...".
QString SqlCaption(const QString& Text);

// The SQL window: an SQL editor above the result grid with its navigator or the message panel,
// and a status line. It runs its own query and script on the application's connection.
class TSqlForm : public TSqlWindow {
    Q_OBJECT
public:
    // On the application's connection unless one is given.
    explicit TSqlForm(QWidget* Parent = nullptr, dac::Connection* Connection = nullptr);
    ~TSqlForm() override;

    void SetSQLText(const QString& Text) override;
    void actRunSqlExecute() override;
    bool CloseQuery() override;

    void ShowGridPanel();
    void ShowInfoPanel();
    void OpenQuery(const QString& SqlText);
    void RunScript();
    void EditStringCell(dac::Field& Field);
    void EditBinaryCell(dac::Field& Field);
    void EditBlobCell(dac::Field& Field);

    void actClearExecute();
    void tbLoadClick();
    void tbSaveClick();
    void Font1Click();
    void mniEditCellClick();
    void pmGridPopup();
    void grdDataEditButtonClick(const QModelIndex& Index);

    // Navigator commands; each ends with the grid on the data set's current record.
    void First();
    void Prior();
    void Next();
    void Last();
    void Insert();
    void Delete();
    void Edit();
    // Posts a pending change (a new record left untouched is dropped): false when the post
    // failed; the record then stays in edit and the grid on it.
    bool Post();
    void Cancel();
    void Refresh();

    // The status line.
    QString StatusText() const;

    std::unique_ptr<Ui::TSqlForm> ui;
    QMenu* pmGrid;
    dac::DataSet DataSetSql;
    dac::Script ScriptSql;
    dac::DataSource dsQuery;
    TResultGridModel* Model;
    std::unique_ptr<TStringEditor> StringCellEditor;
    std::unique_ptr<TBinaryEditor> BinaryCellEditor;
    std::unique_ptr<TBlobEditor> BlobCellEditor;
    double ElapsedMs = 0;

private:
    void AddInfo(const QString& Line);
    void SetInfoRed();
    void SetStatus(const QString& Text);
    void ShowRowsStatus();
    void ShowRows();
    void UpdateCaption();
    void UpdateNavigator();
    void FollowCurrentRecord();
    void GridRowChanged(const QModelIndex& Current, const QModelIndex& Previous);
    void EditCell(class TFieldEditor& Editor, dac::Field& Field);
    // Asks "Save Changes?" for a pending change: false when the user cancels or the post fails.
    bool AskToSavePending();
    void RunGuarded(const std::function<void()>& Action);
    dac::UpdateAction DataSetSqlOnUpdateError(const dac::DatabaseError& Error);
    dac::Script::ErrorAction ScriptSqlError(const dac::DatabaseError& Error, const dac::ScriptStatement& Statement);

    TGridButtonDelegate* Buttons;
    bool Following = false;
    // While SQL runs, the grid waits for the result instead of following every change.
    bool Running = false;
    // The failing statement of the last script, for the status line when rows are shown.
    QString ScriptFailure;
};

// Makes the main window's "Query", "Open Sql" and "View/Edit Data" open this window.
void InstallSqlFormMaker();
