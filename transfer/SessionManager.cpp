// Saving tasks, asking to save changed tasks, and the saved-task list.
#include "transfer/SessionManager.h"

#include "app/AppEnvironment.h"
#include "app/RecentLists.h"
#include "transfer/BatchFileCreator.h"
#include "transfer/SessionSaver.h"
#include "transfer/TaskSession.h"

#include <QFile>

TSessionManager::TSessionManager()
    : SavedTasks(std::make_unique<TMRUListFileStore>(GetAppDataDir() + QStringLiteral("saved_tasks.txt"), 5))
{
}

TSessionManager::~TSessionManager() = default;

bool TSessionManager::AskToSave(TTaskSession& Session)
{
    // A fresh saver per call, so no answer carries over between calls.
    TSessionSaver saver;
    saver.Session = &Session;
    return saver.CheckSave();
}

bool TSessionManager::SaveTask(TTaskSession& Session)
{
    TSessionSaver saver;
    saver.Session = &Session;
    // SaveAs clears MakeBatch, so only the save window can set it.
    saver.SaveAs();
    // Judged by the file existing afterwards, so cancelling the window for a task saved earlier
    // still returns true.
    const bool saved = !Session.FileName.isEmpty() && QFile::exists(Session.FileName);
    // Without a batch-file creator the request is ignored.
    if (saved && saver.MakeBatch && BatchFileCreator)
        BatchFileCreator->ExecuteFor(Session.FileName);
    return saved;
}
