// The field editor window: navigation, the save question and the wiring of the views' commands.
#include "ui/editors/FieldEditForm.h"

#include "app/Prompts.h"
#include "platform/Exception.h"
#include "platform/dac/DataSet.h"
#include "platform/dac/Field.h"
#include "platform/dac/FieldDataLink.h"
#include "ui/editors/DBViewForm.h"
#include "ui/editors/DBViewFormSelector.h"
#include "ui_CommonFieldEditForm.h"

#include <QApplication>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

namespace {

const QString saveCaption = QStringLiteral("Save");

} // namespace

TFieldEditForm::TFieldEditForm(QWidget* parent)
    : QDialog(parent)
{
}

void TFieldEditForm::showError(const QString& message)
{
    prompts().message(Prompts::Kind::Error, windowTitle(), message);
}

TDBViewForm* TFieldEditForm::CurrentView() const
{
    return Selector ? Selector->CurrentView() : nullptr;
}

void TFieldEditForm::SetSelector(TDBViewFormSelector* selector)
{
    Selector = selector;
    // The page control must be set before this, since the selector builds its tabs into it;
    // lastTab_ starts at whichever tab is current after the build.
    Selector->PageControl = PageControl;
    Selector->CreateViews();
    lastTab_ = PageControl->currentIndex();
}

void TFieldEditForm::SetPriorAction(QAction* action)
{
    PriorAction = action;
    connect(action, &QAction::triggered, this, &TFieldEditForm::MovePrior);
}

void TFieldEditForm::SetNextAction(QAction* action)
{
    NextAction = action;
    connect(action, &QAction::triggered, this, &TFieldEditForm::MoveNext);
}

void TFieldEditForm::SetPageControl(QTabWidget* pageControl)
{
    PageControl = pageControl;
    // Programmatic switches made through ActivateTab block this signal, so only the user's tab
    // changes run tabChanged.
    connect(PageControl, &QTabWidget::currentChanged, this, &TFieldEditForm::tabChanged);
}

void TFieldEditForm::HideTabs()
{
    PageControl->tabBar()->hide();
}

void TFieldEditForm::tabChanged(int index)
{
    // The tab widget has already switched; the view left behind applies its edits first.
    TDBViewForm* previous = Selector ? Selector->ViewAt(lastTab_) : nullptr;
    try {
        if (Selector)
            Selector->BeforeChange(previous);
    } catch (const std::exception& e) {
        // Applying failed: the tab goes back without signals, and the old view stays current with
        // its edits; lastTab_ is not moved.
        Selector->ActivateTab(lastTab_);
        showError(exceptionMessage(e));
        return;
    }
    // lastTab_ moves only after a successful apply, so it names the view whose edits may still be
    // pending.
    lastTab_ = index;
    try {
        // An error while showing the value is reported, but the new tab stays current.
        if (TDBViewForm* view = CurrentView(); view && DataLink)
            view->ShowField(DataLink);
    } catch (const std::exception& e) {
        showError(exceptionMessage(e));
    }
    WireSearchActions();
}

bool TFieldEditForm::Execute()
{
    if (!DataLink || !DataLink->dataSource())
        return false;
    // finished_ tells whether done() has run finishRecord, and is reset before each showing.
    finished_ = false;
    FormShow();
    prompts().exec(*this);
    if (!finished_) {
        // Closed without passing done(): the closing steps run here, and their errors go to
        // the caller.
        ApplyIfModified(CurrentView());
        ConfirmSave();
    }
    // The current view is cleared once the dialog has closed.
    if (TDBViewForm* view = CurrentView())
        view->ClearView();
    return true;
}

void TFieldEditForm::FormShow()
{
    // A record already in edit mode when the editor opens is cancelled, so the editor starts from
    // the stored value.
    if (dac::DataSet* ds = DataLink->dataSet(); ds && DataLink->editing())
        ds->cancel();
    ShowRecord();
    UpdateNavigation();
}

void TFieldEditForm::done(int result)
{
    // closing_ stops a second done() from running finishRecord while the first is still asking its
    // questions; once finished_ is set, a later done() closes without asking again.
    if (!closing_ && !finished_) {
        closing_ = true;
        const bool ok = finishRecord();
        closing_ = false;
        // An error or a refused save keeps the dialog open.
        if (!ok)
            return;
        finished_ = true;
    }
    QDialog::done(result);
}

bool TFieldEditForm::finishRecord()
{
    try {
        ApplyIfModified(CurrentView());
        ConfirmSave();
    } catch (const SilentAbort&) {
        return false;
    } catch (const std::exception& e) {
        showError(exceptionMessage(e));
        return false;
    }
    return true;
}

void TFieldEditForm::ShowRecord()
{
    LoadCurrentView();
    QString caption = QStringLiteral("Column: ") + DataLink->fieldName();
    if (DataLink->readOnly())
        caption += QStringLiteral("  (ReadOnly)");
    setWindowTitle(caption);
}

void TFieldEditForm::LoadCurrentView()
{
    // The old view is cleared before SelectView, which may switch tabs without the tab-change
    // handling.
    if (TDBViewForm* view = CurrentView())
        view->ClearView();
    Selector->SelectView();
    // ActivateTab bypasses tabChanged, so lastTab_ is brought up to date here.
    lastTab_ = PageControl->currentIndex();
    if (TDBViewForm* view = CurrentView(); view && DataLink->field())
        view->ShowField(DataLink);
    WireSearchActions();
    update();
}

void TFieldEditForm::UpdateNavigation()
{
    const dac::DataSet* ds = DataLink ? DataLink->dataSet() : nullptr;
    const bool open = ds && ds->isActive();
    // Prior also needs a record number above 1, so it is disabled on the first record even before
    // bof is set.
    PriorAction->setEnabled(open && !ds->bof() && ds->recNo() > 1);
    NextAction->setEnabled(open && !ds->eof());
}

void TFieldEditForm::MovePrior()
{
    moveRecord(false);
}

void TFieldEditForm::MoveNext()
{
    moveRecord(true);
}

void TFieldEditForm::moveRecord(bool forward)
{
    // Pending edits that fail to apply, or a save that fails or is aborted, stop the move.
    if (!finishRecord())
        return;
    if (TDBViewForm* view = CurrentView())
        view->ClearView();
    try {
        dac::DataSet* ds = DataLink->dataSet();
        if (forward)
            ds->next();
        else
            ds->prior();
    } catch (const std::exception& e) {
        // A failed move is reported, but the view is still reloaded for whatever record the data
        // set is on.
        showError(exceptionMessage(e));
    }
    LoadCurrentView();
    UpdateNavigation();
}

void TFieldEditForm::ConfirmSave()
{
    // Asks only while the record is in edit mode; Yes posts, and any other answer cancels the
    // edits.
    if (!DataLink || !DataLink->editing())
        return;
    dac::DataSet* ds = DataLink->dataSet();
    if (prompts().ask(saveCaption, QStringLiteral("Save Changes?")) == Prompts::Yes)
        ds->post();
    else
        ds->cancel();
}

void TFieldEditForm::bindSearchItem(QAction* item, QAction* viewAction)
{
    if (!item || !viewAction)
        return;
    // The item copies the view action's shortcut and enabled state now, then follows its later
    // enabled changes through changed.
    item->setShortcut(viewAction->shortcut());
    item->setEnabled(viewAction->isEnabled());
    // The connections are kept so WireSearchActions can drop them when the view changes;
    // triggering the item triggers the view's action.
    searchConnections_ << connect(item, &QAction::triggered, viewAction, [viewAction] { viewAction->trigger(); });
    searchConnections_ << connect(viewAction, &QAction::changed, item,
                                  [item, viewAction] { item->setEnabled(viewAction->isEnabled()); });
}

void TFieldEditForm::WireSearchActions()
{
    // Detach everything first: each view's actions stay its own.
    for (const QMetaObject::Connection& c : std::as_const(searchConnections_))
        disconnect(c);
    searchConnections_.clear();
    for (QAction* item : {FindMenuItem, FindNextMenuItem, ReplaceMenuItem, FindButton, FindNextButton, ReplaceButton})
        if (item) {
            // Reset first, so that when the new view has no search actions the items stay blank
            // and disabled.
            item->setShortcut(QKeySequence());
            item->setEnabled(false);
        }
    TDBViewForm* view = CurrentView();
    if (!view)
        return;
    // The menu item carries the shortcut; the button shares the action's state.
    bindSearchItem(FindMenuItem, view->FindAction);
    bindSearchItem(FindNextMenuItem, view->FindNextAction);
    bindSearchItem(ReplaceMenuItem, view->ReplaceAction);
    bindSearchItem(FindButton, view->FindAction);
    bindSearchItem(FindNextButton, view->FindNextAction);
    bindSearchItem(ReplaceButton, view->ReplaceAction);
    // Two enabled actions with one shortcut would be ambiguous to Qt, so the buttons lose the
    // shortcut bindSearchItem copied to them.
    for (QAction* button : {FindButton, FindNextButton, ReplaceButton})
        if (button)
            button->setShortcut(QKeySequence());
}

TCommonFieldEditForm::TCommonFieldEditForm(QWidget* parent)
    : TFieldEditForm(parent), ui(std::make_unique<Ui::CommonFieldEditForm>())
{
    // setupUi must run before FormCreate, which uses the actions it creates.
    ui->setupUi(this);
    FormCreate();
}

TCommonFieldEditForm::~TCommonFieldEditForm() = default;

void TCommonFieldEditForm::FormCreate()
{
    QStyle* s = style();
    ui->acLoad->setIcon(s->standardIcon(QStyle::SP_DialogOpenButton));
    ui->acSave->setIcon(s->standardIcon(QStyle::SP_DialogSaveButton));
    ui->actPrior->setIcon(s->standardIcon(QStyle::SP_ArrowLeft));
    ui->actNext->setIcon(s->standardIcon(QStyle::SP_ArrowRight));
    for (QAction* find : {ui->mniSearchFind, ui->btnSearchFind})
        find->setIcon(s->standardIcon(QStyle::SP_FileDialogContentsView));
    for (QAction* next : {ui->mniSearchFindNext, ui->btnSearchFindNext})
        next->setIcon(s->standardIcon(QStyle::SP_MediaSeekForward));
    for (QAction* replace : {ui->mniSearchReplace, ui->btnSearchReplace})
        replace->setIcon(s->standardIcon(QStyle::SP_BrowserReload));
    const QPair<QAction*, const char*> buttons[] = {{ui->acLoad, "tbOpen"},
                                                    {ui->acSave, "tbSave"},
                                                    {ui->btnSearchFind, "btnSearchFind"},
                                                    {ui->btnSearchFindNext, "btnSearchFindNext"},
                                                    {ui->btnSearchReplace, "btnSearchReplace"},
                                                    {ui->actPrior, "tbPrior"},
                                                    {ui->actNext, "tbNext"}};
    // widgetForAction gives null for an action that is not on the tool bar, and that action is
    // skipped.
    for (const auto& [action, name] : buttons)
        if (QWidget* button = ui->ToolBar1->widgetForAction(action))
            button->setObjectName(QLatin1String(name));

    connect(ui->acLoad, &QAction::triggered, this, &TCommonFieldEditForm::acLoadExecute);
    connect(ui->acSave, &QAction::triggered, this, &TCommonFieldEditForm::acSaveExecute);
    connect(ui->mniFont, &QAction::triggered, this, &TCommonFieldEditForm::mniFontClick);
    // Each edit command names a slot signature; editCommand calls it on the focused widget when
    // that widget has the slot.
    connect(ui->EditCut1, &QAction::triggered, this, [this] { editCommand("cut()"); });
    connect(ui->EditCopy1, &QAction::triggered, this, [this] { editCommand("copy()"); });
    connect(ui->EditPaste1, &QAction::triggered, this, [this] { editCommand("paste()"); });
    connect(ui->EditSelectAll1, &QAction::triggered, this, [this] { editCommand("selectAll()"); });
    connect(ui->EditUndo1, &QAction::triggered, this, [this] { editCommand("undo()"); });

    FindMenuItem = ui->mniSearchFind;
    FindNextMenuItem = ui->mniSearchFindNext;
    ReplaceMenuItem = ui->mniSearchReplace;
    FindButton = ui->btnSearchFind;
    FindNextButton = ui->btnSearchFindNext;
    ReplaceButton = ui->btnSearchReplace;
    SetPriorAction(ui->actPrior);
    SetNextAction(ui->actNext);
    // The page control is set here so that SetSelector, called later, can build its tabs into it.
    SetPageControl(ui->pgcData);
}

void TCommonFieldEditForm::SetDataLink(dac::FieldDataLink* link)
{
    TFieldEditForm::SetDataLink(link);
}

void TCommonFieldEditForm::FormShow()
{
    if (QWidget* owner = parentWidget()) {
        const QRect area = owner->window()->frameGeometry();
        // Centres the dialog over the frame of the owner's window.
        move(area.center() - rect().center());
    }
    TFieldEditForm::FormShow();
    // Loading is offered whenever the field can be changed, as the editor stands now.
    ui->acLoad->setEnabled(DataLink && DataLink->canModify());
}

void TCommonFieldEditForm::editCommand(const char* slot)
{
    QWidget* focused = QApplication::focusWidget();
    // Only a focused widget inside this dialog gets the command.
    if (!focused || !isAncestorOf(focused))
        return;
    const QByteArray signature(slot);
    // Example: "cut()" is looked up with indexOfMethod on the focused widget's meta-object, then
    // invoked by the name before "(", which is "cut"; a widget without that method ignores the
    // command.
    if (focused->metaObject()->indexOfMethod(signature.constData()) >= 0)
        QMetaObject::invokeMethod(focused, signature.left(signature.indexOf('(')).constData());
}

void TCommonFieldEditForm::acLoadExecute()
{
    TDBViewForm* view = CurrentView();
    if (!view)
        return;
    // RunViewCommand sends an error from the load to the application's handler instead of letting
    // it escape the action's slot.
    RunViewCommand(this, [view] { view->LoadFromFile(); });
}

void TCommonFieldEditForm::acSaveExecute()
{
    TDBViewForm* view = CurrentView();
    if (!view)
        return;
    RunViewCommand(this, [view] { view->SaveToFile(); });
}

void TCommonFieldEditForm::mniFontClick()
{
    TDBViewForm* view = CurrentView();
    if (!view)
        return;
    // The base view's ChooseFont does nothing, so this has no effect for views that do not
    // override it.
    RunViewCommand(this, [view] { view->ChooseFont(); });
}
