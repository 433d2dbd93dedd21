#pragma once

#include "app/Prompts.h"

#include <QDialog>
#include <QFont>
#include <QStringList>
#include <deque>
#include <functional>
#include <optional>

// Records what the program would have shown and answers from queues set by the test.
// Installed for its own lifetime.
class FakePrompts : public Prompts {
public:
    FakePrompts() { setPrompts(this); }
    ~FakePrompts() override { setPrompts(nullptr); }

    void information(const QString& text) override { informations << text; }
    void warning(const QString& text) override { warnings << text; }
    void error(const QString& text) override { errors << text; }
    Answer question(const QString& text, bool withCancel) override
    {
        questions << text;
        if (answers.empty())
            return withCancel ? Cancel : No;
        const Answer a = answers.front();
        answers.pop_front();
        return a;
    }
    void message(Kind kind, const QString& caption, const QString& text) override
    {
        captions << caption;
        Prompts::message(kind, caption, text);
    }
    Answer ask(const QString& caption, const QString& text, bool withCancel) override
    {
        captions << caption;
        return question(text, withCancel);
    }
    bool confirm(const QString& caption, const QString& text) override
    {
        captions << caption;
        const Answer a = question(text, false);
        return a == Yes || a == Ok;
    }
    QString openFileName(const QString&, const QString&, const QString& filter) override
    {
        filters << filter;
        return nextFileName();
    }
    QString saveFileName(const QString&, const QString&, const QString& filter) override
    {
        filters << filter;
        return nextFileName();
    }
    QString folderName(const QString&, const QString&) override { return nextFileName(); }
    // Answers with the next font of fonts (cancelled when there is none).
    bool chooseFont(QFont& font) override
    {
        if (fonts.empty())
            return false;
        font = fonts.front();
        fonts.pop_front();
        return true;
    }
    // The dialog is not shown: onExec (when set) looks at it or works it and gives the result.
    int exec(QDialog& dialog) override
    {
        ++execCount;
        return onExec ? onExec(dialog) : QDialog::Rejected;
    }
    bool openUrl(const QUrl& url) override
    {
        openedUrls << url;
        return true;
    }
    bool openFile(const QString& path) override
    {
        openedFiles << path;
        return true;
    }

    QStringList informations, warnings, errors, questions, captions, filters, openedFiles;
    QList<QUrl> openedUrls;
    std::deque<Answer> answers;
    std::deque<QString> fileNames;
    std::deque<QFont> fonts;
    std::function<int(QDialog&)> onExec;
    int execCount = 0;

private:
    QString nextFileName()
    {
        if (fileNames.empty())
            return {};
        QString name = fileNames.front();
        fileNames.pop_front();
        return name;
    }
};
