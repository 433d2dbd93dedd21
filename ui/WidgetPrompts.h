/*
 * Declares the prompt service that answers each listed Prompts call with a real dialog or a
 * platform call. The window run installs it as the active prompts object for its whole length, so
 * any code reaching prompts() during a windowed run gets these dialogs. Every override is public,
 * and the class adds no state of its own.
 */
#pragma once

#include "app/Prompts.h"

// Real dialogs of the window library. Message and question texts are always plain text.
class WidgetPrompts : public Prompts {
public:
    void information(const QString& text) override;
    void warning(const QString& text) override;
    void error(const QString& text) override;
    Answer question(const QString& text, bool withCancel) override;
    void message(Kind kind, const QString& caption, const QString& text) override;
    Answer ask(const QString& caption, const QString& text, bool withCancel) override;
    bool confirm(const QString& caption, const QString& text) override;
    QString openFileName(const QString& caption, const QString& folder, const QString& filter) override;
    QString saveFileName(const QString& caption, const QString& fileName, const QString& filter) override;
    QString saveFileNameWithExtension(const QString& caption, const QString& fileName, const QString& filter,
                                      const QString& defaultExtension) override;
    QString folderName(const QString& caption, const QString& folder) override;
    bool chooseFont(QFont& font) override;
    int exec(QDialog& dialog) override;
    bool openUrl(const QUrl& url) override;
    bool openFile(const QString& path) override;
};
