#pragma once

#include "app/Prompts.h"

// Real dialogs of the window library.
class WidgetPrompts : public Prompts {
public:
    void information(const QString& text) override;
    void warning(const QString& text) override;
    void error(const QString& text) override;
    Answer question(const QString& text, bool withCancel) override;
    QString openFileName(const QString& caption, const QString& folder, const QString& filter) override;
    QString saveFileName(const QString& caption, const QString& fileName, const QString& filter) override;
    QString folderName(const QString& caption, const QString& folder) override;
    bool chooseFont(QFont& font) override;
    int exec(QDialog& dialog) override;
    void openUrl(const QUrl& url) override;
    void openFile(const QString& path) override;
};
