#pragma once

#include "app/Prompts.h"

#include <QDialog>
#include <QFont>
#include <QStringList>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

// Records what the program would have shown and answers from queues set by the test.
// Installed for its own lifetime.
class FakePrompts : public Prompts {
public:
    FakePrompts() { setPrompts(this); }
    ~FakePrompts() override { setPrompts(nullptr); }

    // When set, every message, question or file dialog that the test has not prepared an
    // answer for fails the test (a dialog needs onExec, a question an answer, a file dialog
    // a file name, a font dialog a font).
    bool strict = false;

    void information(const QString& text) override { unexpected(text); informations << text; }
    void warning(const QString& text) override { unexpected(text); warnings << text; }
    void error(const QString& text) override { unexpected(text); errors << text; }
    Answer question(const QString& text, bool withCancel) override
    {
        questions << text;
        if (answers.empty()) {
            if (standingAnswer)
                return *standingAnswer;
            unexpected(text);
            return withCancel ? Cancel : No;
        }
        const Answer a = answers.front();
        answers.pop_front();
        return a;
    }
    // Captioned messages and questions are recorded with their captions, then as above.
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
    QString openFileName(const QString& caption, const QString&, const QString& filter) override
    {
        filters << filter;
        return nextFileName(caption);
    }
    QString saveFileName(const QString& caption, const QString&, const QString& filter) override
    {
        filters << filter;
        return nextFileName(caption);
    }
    QString folderName(const QString& caption, const QString&) override { return nextFileName(caption); }
    // Answers with the next font of fonts (cancelled when there is none).
    bool chooseFont(QFont& font) override
    {
        if (fonts.empty()) {
            unexpected(QStringLiteral("font dialog"));
            return false;
        }
        font = fonts.front();
        fonts.pop_front();
        return true;
    }
    // The dialog is not shown: onExec (when set) looks at it or works it and gives the result;
    // onDialog works it through its own buttons, and the result is the dialog's (Rejected
    // unless a button accepted it).
    int exec(QDialog& dialog) override
    {
        ++execCount;
        if (onExec)
            return onExec(dialog);
        dialog.setResult(QDialog::Rejected);
        if (onDialog)
            onDialog(dialog);
        else
            unexpected(dialog.windowTitle());
        return dialog.result();
    }
    bool openUrl(const QUrl& url) override
    {
        openedUrls << url;
        return canOpen;
    }
    bool openFile(const QString& path) override
    {
        openedFiles << path;
        return canOpen;
    }
    // What openUrl and openFile answer (false: no program to open it with).
    bool canOpen = true;

    QStringList informations, warnings, errors, questions, captions, filters, openedFiles;
    QList<QUrl> openedUrls;
    std::deque<Answer> answers;
    // The answer to every question once answers is used up; unset: No (or Cancel).
    std::optional<Answer> standingAnswer;
    std::deque<QString> fileNames;
    std::deque<QFont> fonts;
    std::function<int(QDialog&)> onExec;
    std::function<void(QDialog&)> onDialog;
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
