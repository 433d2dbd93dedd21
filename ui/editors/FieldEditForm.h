#pragma once

#include <QDialog>
#include <QList>
#include <memory>

class QAction;
class QTabWidget;
class TDBViewForm;
class TDBViewFormSelector;

namespace Ui {
class CommonFieldEditForm;
}
namespace dac {
class FieldDataLink;
}

// The base of the field editor window: record navigation, the question whether to save a
// changed record, and the search commands of the current view.
//
// "Save Changes?" is asked however the window is closed (close box, Esc, a button) and before
// every move to another record. When the post fails there, the error is shown in the window,
// the move or the close does not happen and the edit stays.
class TFieldEditForm : public QDialog {
    Q_OBJECT
public:
    explicit TFieldEditForm(QWidget* parent = nullptr);

    // False when there is no data link or it has no data source; otherwise shows the window
    // modally and returns true when it has closed.
    bool Execute();

    virtual void SetDataLink(dac::FieldDataLink* link) { DataLink = link; }
    void SetSelector(TDBViewFormSelector* selector);
    void SetPriorAction(QAction* action);
    void SetNextAction(QAction* action);
    void SetPageControl(QTabWidget* pageControl);
    void HideTabs();

    void ShowRecord();
    void LoadCurrentView();
    void UpdateNavigation();
    void MovePrior();
    void MoveNext();
    // Asks "Save Changes?" when the record is in edit; posts or cancels. Raises what post raises.
    void ConfirmSave();
    void WireSearchActions();

    TDBViewForm* CurrentView() const;
    TDBViewFormSelector* selector() const { return Selector; }
    QTabWidget* pageControl() const { return PageControl; }

    void done(int result) override;

protected:
    // Set by the concrete window's creation handler.
    QAction* FindMenuItem = nullptr;
    QAction* FindNextMenuItem = nullptr;
    QAction* ReplaceMenuItem = nullptr;
    QAction* FindButton = nullptr;
    QAction* FindNextButton = nullptr;
    QAction* ReplaceButton = nullptr;
    dac::FieldDataLink* DataLink = nullptr;
    QAction* PriorAction = nullptr;
    QAction* NextAction = nullptr;
    QTabWidget* PageControl = nullptr;
    TDBViewFormSelector* Selector = nullptr;

    // Runs when the window is shown (the window's own show handler).
    virtual void FormShow();
    // Shows a failure of a command in this window.
    void showError(const QString& message);

private:
    // Applies the view's edits and asks whether to save; false (after showing the error) when
    // that failed and the record must stay.
    bool finishRecord();
    void moveRecord(bool forward);
    void tabChanged(int index);
    void bindSearchItem(QAction* item, QAction* viewAction);

    QList<QMetaObject::Connection> searchConnections_;
    int lastTab_ = -1;
    bool finished_ = false;
    bool closing_ = false;
};

// The concrete field editor window ("Field Data Editor").
class TCommonFieldEditForm : public TFieldEditForm {
    Q_OBJECT
public:
    explicit TCommonFieldEditForm(QWidget* parent = nullptr);
    ~TCommonFieldEditForm() override;

    void SetDataLink(dac::FieldDataLink* link) override;

    void acLoadExecute();
    void acSaveExecute();
    void mniFontClick();

    Ui::CommonFieldEditForm* form() const { return ui.get(); }

protected:
    void FormShow() override;

private:
    void FormCreate();
    void editCommand(const char* slot);

    std::unique_ptr<Ui::CommonFieldEditForm> ui;
};
