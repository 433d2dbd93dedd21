// Tabs of the SQL windows, modal task windows, and the tab rename dialog.
#include "ui/FormManager.h"

#include "app/ProductInfo.h"
#include "app/Prompts.h"
#include "platform/Exception.h"
#include "platform/Text.h"
#include "platform/os/PathRules.h"
#include "ui/LogViewerForm.h"
#include "ui/MenuText.h"
#include "ui_TabRenameDlg.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The name of the dynamic property on each tab's page widget that holds the caption as given; the
// tab text itself holds the MenuText display form, so captions are read back from here.
const char* const captionProperty = "tabCaption";

} // namespace

TTabRenameDlg::TTabRenameDlg(QWidget* Parent) : QDialog(Parent), ui(std::make_unique<Ui::TTabRenameDlg>())
{
    ui->setupUi(this);
    connect(ui->OKBtn, &QPushButton::clicked, this, &TTabRenameDlg::OKBtnClick);
    connect(ui->CancelBtn, &QPushButton::clicked, this, &TTabRenameDlg::CancelBtnClick);
}

TTabRenameDlg::~TTabRenameDlg() = default;

// Accepted is set before the dialog closes so the caller can read it after the modal show returns.
void TTabRenameDlg::OKBtnClick()
{
    Accepted = true;
    accept();
}

void TTabRenameDlg::CancelBtnClick()
{
    Accepted = false;
    reject();
}

// PopupMenu and RenameDlg are both parented to OwnerForm; the rename dialog is created once and
// reused for every rename.
TMDIPager::TMDIPager(QWidget* OwnerForm, QTabWidget* PageControl)
    : OwnerForm(OwnerForm), PageControl(PageControl), PopupMenu(new QMenu(OwnerForm))
{
    // Filtering both the page control and its tab bar lets a context-menu request on either one
    // reach eventFilter.
    PageControl->installEventFilter(this);
    PageControl->tabBar()->installEventFilter(this);
    CloseItem = PopupMenu->addAction(QStringLiteral("Close"));
    connect(CloseItem, &QAction::triggered, this, &TMDIPager::CloseTabClick);
    RenameItem = PopupMenu->addAction(QStringLiteral("Rename"));
    connect(RenameItem, &QAction::triggered, this, &TMDIPager::RenameTabClick);
    RenameDlg = std::make_unique<TTabRenameDlg>(OwnerForm);
}

TMDIPager::~TMDIPager() = default;

bool TMDIPager::eventFilter(QObject* Watched, QEvent* Event)
{
    // Every other event passes through unchanged.
    if (Event->type() != QEvent::ContextMenu)
        return QObject::eventFilter(Watched, Event);
    auto* menuEvent = static_cast<QContextMenuEvent*>(Event);
    // A keyboard request has no useful position, so no tab is picked and Close and Rename open
    // disabled; the menu still opens at the event's global position.
    if (menuEvent->reason() == QContextMenuEvent::Keyboard) {
        ContextPopup(nullptr);
    } else {
        // Watched may be the page control or the tab bar, so the point is first brought into
        // page-control coordinates, where the bar's geometry also lives. For example, with the bar
        // spanning y 0 to 24, a right-click at y 30 returns false and the event goes on to the
        // window inside the tab.
        const QPoint pos = static_cast<QWidget*>(Watched)->mapTo(PageControl, menuEvent->pos());
        // Only the row of the tabs has this menu; a window in a tab keeps its own.
        const QRect bar = PageControl->tabBar()->geometry();
        if (pos.y() < bar.top() || pos.y() > bar.bottom())
            return false;
        ContextPopup(&pos);
    }
    // The popup does not block; Close and Rename later act on the ClickedTab chosen here.
    PopupMenu->popup(menuEvent->globalPos());
    return true;
}

void TMDIPager::ContextPopup(const QPoint* Pos)
{
    // The index is reset first, so a value left from an earlier menu never carries over.
    ClickedTab = -1;
    if (Pos) {
        QTabBar* bar = PageControl->tabBar();
        // tabAt gives -1 for a point on the bar past the last tab, and then both menu items are
        // disabled; a hit tab becomes the current one before the menu shows.
        ClickedTab = bar->tabAt(bar->mapFrom(PageControl, *Pos));
    }
    if (ClickedTab >= 0)
        PageControl->setCurrentIndex(ClickedTab);
    CloseItem->setEnabled(ClickedTab >= 0);
    RenameItem->setEnabled(ClickedTab >= 0);
}

// Counts upward from Index until a name is free. For example, with sheets TabSheet0 and TabSheet2
// (TabSheet1 was closed) and Index 2, TabSheet2 is taken, so the result is TabSheet3. The loop
// always ends, because at most count() names can be taken.
QString TMDIPager::FreeSheetName(int Index) const
{
    // "TabSheet" + the page index, unless an open sheet already has that name.
    for (int n = Index;; ++n) {
        const QString name = QStringLiteral("TabSheet") + QString::number(n);
        bool taken = false;
        for (int i = 0; i < PageControl->count() && !taken; ++i)
            taken = PageControl->widget(i)->objectName() == name;
        if (!taken)
            return name;
    }
}

QWidget* TMDIPager::CreateChildForm(const std::function<QWidget*(QWidget* Parent)>& Make, const QString& Caption)
{
    // The sheet is created without a parent; addTab gives it to the page control. The tab starts
    // with empty text, and SetTabCaption then stores the trimmed caption and the displayed text.
    auto* sheet = new QWidget;
    sheet->setObjectName(FreeSheetName(PageControl->count()));
    const int index = PageControl->addTab(sheet, QString());
    SetTabCaption(index, Trim(Caption));
    try {
        // A null result is turned into an exception, so a failed Make and a null window lead to
        // the same message. Only std::exception is caught here; anything else goes on to the
        // caller.
        QWidget* form = Make(sheet);
        if (!form)
            throw Exception(QStringLiteral("no window"));
        // A zero-margin layout makes the child window fill its sheet.
        auto* layout = new QVBoxLayout(sheet);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(form);
        PageControl->setCurrentIndex(index);
        return form;
    } catch (const std::exception&) {
        prompts().message(Prompts::Kind::Error, QStringLiteral("System Error"),
                          QStringLiteral("Form create error, please send mail to ") +
                              QLatin1String(product::kSupportEmail) + QLatin1Char('!'));
        return nullptr;
    }
}

QString TMDIPager::TabCaption(int Index) const
{
    // widget() returns null for an index out of range, which gives an empty caption.
    const QWidget* sheet = PageControl->widget(Index);
    return sheet ? sheet->property(captionProperty).toString() : QString();
}

void TMDIPager::SetTabCaption(int Index, const QString& Caption)
{
    QWidget* sheet = PageControl->widget(Index);
    if (!sheet)
        return;
    sheet->setProperty(captionProperty, Caption);
    PageControl->setTabText(Index, MenuText(Caption));
}

void TMDIPager::CloseTabClick()
{
    if (ClickedTab < 0 || ClickedTab >= PageControl->count())
        return;
    // Deleting the page widget removes its tab from the page control and destroys the child window
    // inside it. The bounds check covers tabs closed since the menu opened.
    delete PageControl->widget(ClickedTab);
    ClickedTab = -1;
}

void TMDIPager::CloseAll()
{
    // Deleting from the last tab backward keeps the indexes of the tabs still to be deleted
    // unchanged.
    for (int i = PageControl->count() - 1; i >= 0; --i)
        delete PageControl->widget(i);
}

void TMDIPager::RenameTabClick()
{
    if (ClickedTab < 0 || ClickedTab >= PageControl->count())
        return;
    const int tab = ClickedTab;
    // Both the label and the edit box start with the caption as given, not the displayed form.
    RenameDlg->ui->lblCurrentName->setText(TabCaption(tab));
    RenameDlg->ui->edtNewName->setText(TabCaption(tab));
    // Reset before each show, so closing the dialog without OK leaves it false.
    RenameDlg->Accepted = false;
    prompts().exec(*RenameDlg);
    const QString typed = RenameDlg->ui->edtNewName->text();
    // A blank or whitespace-only name leaves the caption as it was; a non-blank name is stored
    // untrimmed, unlike in CreateChildForm.
    if (RenameDlg->Accepted && !Trim(typed).isEmpty())
        SetTabCaption(tab, typed);
}

TMDIFormManager::TMDIFormManager(QWidget* OwnerForm, QTabWidget* PageControl)
    : OwnerForm(OwnerForm), Pager(std::make_unique<TMDIPager>(OwnerForm, PageControl))
{
}

void TMDIFormManager::ActivatePage(int Index)
{
    Pager->PageControl->setCurrentIndex(Index);
}

int TMDIFormManager::GetPageCount()
{
    return Pager->PageControl->count();
}

void TMDIFormManager::CloseAll()
{
    Pager->CloseAll();
}

TSqlWindow* TSkelmarFormManager::CreateMDIChild(const QString& Caption)
{
    const auto& make = childWindowMakers().SqlForm;
    if (!make)
        return nullptr;
    // make is captured by reference; it is used only while CreateChildForm runs.
    QWidget* form = Pager->CreateChildForm([&make](QWidget* parent) -> QWidget* { return make(parent); }, Caption);
    // The cast relies on the SqlForm maker returning a TSqlWindow.
    return static_cast<TSqlWindow*>(form);
}

void TSkelmarFormManager::ShowTaskWindow(const Maker& Make, const std::function<void(TTaskWindow&)>& Prepare)
{
    if (!Make)
        return;
    // The unique_ptr frees the task window once its modal show returns, or earlier if a step
    // throws.
    std::unique_ptr<TTaskWindow> window(Make(OwnerForm));
    if (!window)
        return;
    // InitLists always runs before Prepare, so SelectTable or LoadTask act on a window whose lists
    // are already set up.
    window->InitLists();
    Prepare(*window);
    prompts().exec(*window);
}

void TSkelmarFormManager::ShowExportForm(const QString& Schema, const QString& Table)
{
    // The captured Schema and Table are used before ShowTaskWindow returns.
    ShowTaskWindow(childWindowMakers().ExportForm, [&](TTaskWindow& w) { w.SelectTable(Schema, Table); });
}

void TSkelmarFormManager::ShowImportForm(const QString& Schema, const QString& Table)
{
    ShowTaskWindow(childWindowMakers().ImportForm, [&](TTaskWindow& w) { w.SelectTable(Schema, Table); });
}

void TSkelmarFormManager::ShowMergeForm()
{
    ShowTaskWindow(childWindowMakers().MergeForm, [](TTaskWindow&) {});
}

bool TSkelmarFormManager::TaskFileExists(const QString& FileName)
{
    // isFile is false for both a missing path and a folder, so either one gets the warning.
    if (QFileInfo(FileName).isFile())
        return true;
    prompts().warning(QStringLiteral("task file: ") + FileName + QStringLiteral(" not exists."));
    return false;
}

void TSkelmarFormManager::OpenExportTask(const QString& FileName)
{
    if (TaskFileExists(FileName))
        ShowTaskWindow(childWindowMakers().ExportForm, [&](TTaskWindow& w) { w.LoadTask(FileName); });
}

void TSkelmarFormManager::OpenImportTask(const QString& FileName)
{
    if (TaskFileExists(FileName))
        ShowTaskWindow(childWindowMakers().ImportForm, [&](TTaskWindow& w) { w.LoadTask(FileName); });
}

void TSkelmarFormManager::ShowLogViewer()
{
    // The viewer lives on the stack and is destroyed when its modal show returns.
    TLogViewerForm viewer(OwnerForm);
    viewer.LoadLog();
    prompts().exec(viewer);
}

void TSkelmarFormManager::OpenTaskFile(const QString& FileName)
{
    const QString ext = os::fileExtension(FileName);
    if (ext == QLatin1String(".ilt"))
        OpenImportTask(FileName);
    else if (ext == QLatin1String(".elt"))
        OpenExportTask(FileName);
}
