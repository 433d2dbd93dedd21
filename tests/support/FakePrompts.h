#pragma once

#include "app/Prompts.h"

#include <QDialog>
#include <QStringList>
#include <deque>
#include <functional>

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
    QString openFileName(const QString&, const QString&, const QString&) override { return nextFileName(); }
    QString saveFileName(const QString&, const QString&, const QString&) override { return nextFileName(); }
    QString folderName(const QString&, const QString&) override { return nextFileName(); }
    bool chooseFont(QFont&) override { return false; }
    // The dialog is not shown: onExec (when set) looks at it or works it and gives the result.
    int exec(QDialog& dialog) override
    {
        ++execCount;
        return onExec ? onExec(dialog) : QDialog::Rejected;
    }
    void openUrl(const QUrl& url) override { openedUrls << url; }
    void openFile(const QString& path) override { openedFiles << path; }

    QStringList informations, warnings, errors, questions, openedFiles;
    QList<QUrl> openedUrls;
    std::deque<Answer> answers;
    std::deque<QString> fileNames;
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
