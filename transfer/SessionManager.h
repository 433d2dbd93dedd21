// Saving tasks, asking to save changed tasks, and the saved-task list.
#pragma once

#include <memory>

class TBatchFileCreator;
class TMRUListFileStore;
class TTaskSession;

// Saving tasks, asking to save changed tasks, and the saved-task list (saved_tasks.txt in the
// per-user folder, at most 5 entries per file extension).
class TSessionManager {
public:
    TSessionManager();
    ~TSessionManager();

    // True when the task is not blank, differs from its file and the user agrees to save it.
    // Saves nothing itself.
    bool AskToSave(TTaskSession& Session);
    // The save window; true when the task file exists afterwards. When it does and the user
    // chose "Save && Make Batch File", the batch-file dialog follows for that task file.
    bool SaveTask(TTaskSession& Session);

    std::unique_ptr<TMRUListFileStore> SavedTasks;
    TBatchFileCreator* BatchFileCreator = nullptr; // not owned
};
