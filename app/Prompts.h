#pragma once

#include <QString>
#include <QUrl>

class QDialog;
class QFont;
class QWidget;

// Every message box, question, file, folder and font dialog, every modal window and every
// opening of a page or file goes through here, so that tests can answer them and a
// command-line run never waits for anybody.
class Prompts {
public:
    enum Answer { Yes, No, Cancel, Ok };
    enum class Kind { Information, Warning, Error };

    virtual ~Prompts() = default;

    virtual void information(const QString& text) = 0;
    virtual void warning(const QString& text) = 0;
    virtual void error(const QString& text) = 0;
    // withCancel adds a Cancel button to Yes and No.
    virtual Answer question(const QString& text, bool withCancel = false) = 0;

    // The same with a caption of their own; the ones above are captioned with the program's
    // name. Every text is shown as plain text (a file or table name never renders as markup).
    virtual void message(Kind kind, const QString& caption, const QString& text);
    virtual Answer ask(const QString& caption, const QString& text, bool withCancel = false);
    // OK and Cancel: true for OK.
    virtual bool confirm(const QString& caption, const QString& text);

    // Empty text when the user cancels.
    virtual QString openFileName(const QString& caption, const QString& folder, const QString& filter) = 0;
    virtual QString saveFileName(const QString& caption, const QString& fileName, const QString& filter) = 0;
    // A save dialog that adds defaultExtension (without dot) to a chosen name without one.
    virtual QString saveFileNameWithExtension(const QString& caption, const QString& fileName, const QString& filter,
                                              const QString& defaultExtension);
    virtual QString folderName(const QString& caption, const QString& folder) = 0;
    // False when the user cancels; font is changed only on true.
    virtual bool chooseFont(QFont& font) = 0;

    // Shows the dialog modally; the dialog's result code.
    virtual int exec(QDialog& dialog) = 0;

    // False when nothing could be opened.
    virtual bool openUrl(const QUrl& url) = 0;
    virtual bool openFile(const QString& path) = 0;
};

// The prompts in use: those installed, else UnattendedPrompts (a window run installs the real
// dialogs).
Prompts& prompts();
// Installs other prompts (nullptr restores the default). The caller keeps ownership.
void setPrompts(Prompts* replacement);

// For runs without windows: messages go to the debug log, questions are answered No (or
// Cancel), dialogs are rejected and nothing is opened.
class UnattendedPrompts : public Prompts {
public:
    void information(const QString& text) override;
    void warning(const QString& text) override;
    void error(const QString& text) override;
    Answer question(const QString& text, bool withCancel) override;
    QString openFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString saveFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString folderName(const QString&, const QString&) override { return {}; }
    bool chooseFont(QFont&) override { return false; }
    int exec(QDialog& dialog) override;
    bool confirm(const QString& caption, const QString& text) override;
    bool openUrl(const QUrl&) override { return false; }
    bool openFile(const QString&) override { return false; }
};
