#pragma once

#include <QDialog>
#include <QWidget>
#include <functional>

// The windows that the main window opens but that are built elsewhere: the SQL window (one per
// tab) and the task windows (export, import, merge; modal). The form manager makes them through
// the makers installed here (the batch-file dialog too); a command whose window has no maker stays disabled.

// An SQL window in a tab.
class TSqlWindow : public QWidget {
public:
    using QWidget::QWidget;
    // The statement text of the editor, as given: for Oracle no character is taken out ("[" and
    // "]" are no identifier quotes there; "A[1]" is a table name).
    virtual void SetSQLText(const QString& Text) = 0;
    // Runs the text: a query fills the grid.
    virtual void actRunSqlExecute() = 0;
};

// A task window, shown modally over the main window and freed afterwards.
class TTaskWindow : public QDialog {
public:
    using QDialog::QDialog;
    // Fills the window's lists from the dictionary.
    virtual void InitLists() = 0;
    // Preselects a table (export and import windows).
    virtual void SelectTable(const QString& Schema, const QString& Table) { (void)Schema, (void)Table; }
    // Loads a task file (export and import windows).
    virtual void LoadTask(const QString& FileName) { (void)FileName; }
};

struct TChildWindowMakers {
    std::function<TSqlWindow*(QWidget* Parent)> SqlForm;
    std::function<TTaskWindow*(QWidget* Parent)> ExportForm;
    std::function<TTaskWindow*(QWidget* Parent)> ImportForm;
    std::function<TTaskWindow*(QWidget* Parent)> MergeForm;
    // The batch-file dialog, shown modally over Parent.
    std::function<void(QWidget* Parent)> BatchFileDialog;
};

// The makers in use (none until the windows are installed).
const TChildWindowMakers& childWindowMakers();
void setChildWindowMakers(const TChildWindowMakers& Makers);
