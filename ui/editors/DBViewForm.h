#pragma once

#include <QIODevice>
#include <QString>
#include <QWidget>
#include <functional>

class QAction;
class QFileDevice;
class QLabel;
class QPushButton;

namespace dac {
class Field;
class FieldDataLink;
}

// Values larger than this are not loaded into a text-like or picture view: the view says so
// and offers to save the value to a file.
inline constexpr qint64 kMaxViewValueBytes = 64 * 1024 * 1024;

// The base of the content views: one view shows one field value inside a tab of the field
// editor and carries the editor's commands on it (load, save, font, apply the view's edits).
// Commands raise the data-access layer's errors (FileError, DatabaseError) to their caller.
class TDBViewForm : public QWidget {
    Q_OBJECT
public:
    explicit TDBViewForm(QWidget* parent = nullptr);

    virtual QString GetFileFilter() const;
    virtual bool IsModified() const { return Modified; }
    virtual void ApplyChanges() {}
    virtual void ShowField(dac::FieldDataLink* link) { DataLink = link; }
    virtual void ClearView() {}
    virtual void SaveToFile();
    virtual void LoadFromFile();
    virtual void ChooseFont() {}

    QString caption() const { return windowTitle(); }
    // The note shown above the value ("too large", "read-only because ..."), empty when none.
    QString note() const;

    dac::FieldDataLink* DataLink = nullptr;
    bool Modified = false;
    QAction* FindAction = nullptr;
    QAction* FindNextAction = nullptr;
    QAction* ReplaceAction = nullptr;

protected:
    // The area below the note where a view lays out its controls.
    QWidget* body() const { return body_; }
    void showNote(const QString& text, bool offerSave = false);
    void hideNote();
    // The bound field; raises DatabaseError when there is none.
    dac::Field& field() const;
    // Puts the record into edit mode when it is not already (the data set's Edit).
    void editRecord();
    // The file chosen in the open / save dialog for this view's filter; empty when cancelled.
    QString chooseOpenFile(const QString& filter);
    QString chooseSaveFile(const QString& filter);
    void reportSaved(const QString& fileName);
    // A note for a value over kMaxViewValueBytes; true when it is over.
    bool noteTooLarge(const dac::Field& field);
    // The base load: the record into edit mode, the chosen file's bytes into the field.
    // False when the dialog was cancelled.
    bool loadFieldFromChosenFile();
    // Opens the file or raises FileError naming it.
    static void openOrRaise(QFileDevice& file, QIODevice::OpenMode mode);

private:
    QWidget* noteBar_;
    QLabel* noteLabel_;
    QPushButton* noteSave_;
    QWidget* body_;
};

// ApplyChanges when the view holds an edit.
void ApplyIfModified(TDBViewForm* view);

// Runs a command of a view, sending what it raises to the application's handler of
// unhandled errors (the error report in a window run).
void RunViewCommand(QObject* sender, const std::function<void()>& command);
