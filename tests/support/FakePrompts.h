#pragma once

#include "app/Prompts.h"

#include <QDialog>
#include <QStringList>
#include <deque>
#include <functional>
#include <gtest/gtest.h>

// Records what the program would have shown and answers from queues set by the test.
// Installed for its own lifetime.
class FakePrompts : public Prompts {
public:
    FakePrompts() { setPrompts(this); }
    ~FakePrompts() override { setPrompts(nullptr); }

    // When set, every message, question or file dialog that the test has not prepared an
    // answer for fails the test (a dialog needs onExec, a question an answer, a file dialog
    // a file name).
    bool strict = false;

    void information(const QString& text) override { unexpected(text); informations << text; }
    void warning(const QString& text) override { unexpected(text); warnings << text; }
    void error(const QString& text) override { unexpected(text); errors << text; }
    Answer question(const QString& text, bool withCancel) override
    {
        questions << text;
        if (answers.empty()) {
            unexpected(text);
            return withCancel ? Cancel : No;
        }
        const Answer a = answers.front();
        answers.pop_front();
        return a;
    }
    QString openFileName(const QString& caption, const QString&, const QString&) override { return nextFileName(caption); }
    QString saveFileName(const QString& caption, const QString&, const QString&) override { return nextFileName(caption); }
    QString folderName(const QString& caption, const QString&) override { return nextFileName(caption); }
    bool chooseFont(QFont&) override { unexpected(QStringLiteral("font dialog")); return false; }
    // The dialog is not shown: onExec (when set) looks at it or works it and gives the result.
    int exec(QDialog& dialog) override
    {
        ++execCount;
        if (!onExec)
            unexpected(dialog.windowTitle());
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
    void unexpected(const QString& what) const
    {
        if (strict)
            ADD_FAILURE() << "unexpected prompt: " << what.toStdString();
    }
    QString nextFileName(const QString& caption)
    {
        if (fileNames.empty()) {
            unexpected(caption);
            return {};
        }
        QString name = fileNames.front();
        fileNames.pop_front();
        return name;
    }
};
