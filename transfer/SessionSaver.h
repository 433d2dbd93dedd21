// The question whether a changed task is to be saved, and the save window.
#pragma once

#include <functional>

class TTaskSession;

// The question whether a changed task is to be saved, and the save window.
class TSessionSaver {
public:
    // True when the task is not blank, is changed, and the user confirms; saves nothing.
    bool CheckSave();
    // "Save changed session now?" with Yes and No; true for Yes.
    bool ConfirmSave();
    // The save window; saves the task when the user confirms there. Without a save window
    // (a command-line run) nothing is saved.
    void SaveAs();

    TTaskSession* Session = nullptr;
    bool MakeBatch = false;

    // The save window of the windows layer: saves the session when the user confirms and sets
    // MakeBatch when the user asks for a batch file too. nullptr removes it.
    using SaveWindow = std::function<void(TTaskSession& Session, bool& MakeBatch)>;
    static void SetSaveWindow(SaveWindow Window);
};
