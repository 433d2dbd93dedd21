// Asks whether a changed task is to be saved and opens the save window.
#include "transfer/SessionSaver.h"

#include "app/Prompts.h"
#include "transfer/TaskSession.h"

namespace {

TSessionSaver::SaveWindow& saveWindow()
{
    static TSessionSaver::SaveWindow window;
    return window;
}

} // namespace

bool TSessionSaver::CheckSave()
{
    return !Session->IsBlank() && Session->IsChanged() && ConfirmSave();
}

bool TSessionSaver::ConfirmSave()
{
    return prompts().question(QStringLiteral("Save changed session now?\r\n") + Session->GetDisplayName()) == Prompts::Yes;
}

void TSessionSaver::SaveAs()
{
    MakeBatch = false;
    if (saveWindow())
        saveWindow()(*Session, MakeBatch);
}

void TSessionSaver::SetSaveWindow(SaveWindow Window)
{
    saveWindow() = std::move(Window);
}
