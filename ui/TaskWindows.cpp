// The task windows the form manager opens.
#include "ui/TaskWindows.h"

#include "ui/ChildWindows.h"
#include "ui/LobExportForm.h"
#include "ui/LobImportForm.h"
#include "ui/LobMergeForm.h"

// This starts from the makers already installed and replaces only the three task entries, so other
// makers survive when the copy is written back.
void InstallTaskWindowMakers()
{
    TChildWindowMakers makers = childWindowMakers();
    makers.ExportForm = [](QWidget* Parent) -> TTaskWindow* { return new TLobExportForm(Parent); };
    makers.ImportForm = [](QWidget* Parent) -> TTaskWindow* { return new TLobImportForm(Parent); };
    makers.MergeForm = [](QWidget* Parent) -> TTaskWindow* { return new TLobMergeForm(Parent); };
    setChildWindowMakers(makers);
}
