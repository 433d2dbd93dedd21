/*
 * Picks the prompts in use and gives the captioned calls a default that drops the caption and uses
 * the plain calls. The unattended prompts send messages and questions to the global logger and
 * refuse every dialog. setPrompts only stores the pointer, so installed prompts must stay alive
 * until they are replaced or reset with nullptr.
 */
#include "app/Prompts.h"

#include "app/FileFilter.h"
#include "app/Log.h"

namespace {

// Not owned; nullptr selects the unattended prompts.
Prompts* current = nullptr;

} // namespace

Prompts& prompts()
{
    // Made on first use and kept for the process, so prompts() always has an object to return.
    static UnattendedPrompts unattended;
    return current ? *current : unattended;
}

void setPrompts(Prompts* replacement)
{
    current = replacement;
}

void Prompts::message(Kind kind, const QString&, const QString& text)
{
    switch (kind) {
    case Kind::Information: information(text); break;
    case Kind::Warning: warning(text); break;
    case Kind::Error: error(text); break;
    }
}

Prompts::Answer Prompts::ask(const QString&, const QString& text, bool withCancel)
{
    return question(text, withCancel);
}

bool Prompts::confirm(const QString&, const QString& text)
{
    // Only Yes counts as OK; with no Cancel button, a refusal comes back as No.
    return question(text, false) == Yes;
}

QString Prompts::saveFileNameWithExtension(const QString& caption, const QString& fileName, const QString& filter,
                                           const QString& defaultExtension)
{
    return withDefaultExtension(saveFileName(caption, fileName, filter), defaultExtension);
}

void UnattendedPrompts::information(const QString& text)
{
    TLog::GetGlobalLogger()->Info(text);
}

void UnattendedPrompts::warning(const QString& text)
{
    TLog::GetGlobalLogger()->Log(llWarn, text);
}

void UnattendedPrompts::error(const QString& text)
{
    TLog::GetGlobalLogger()->Error(text);
}

Prompts::Answer UnattendedPrompts::question(const QString& text, bool withCancel)
{
    TLog::GetGlobalLogger()->Info(QStringLiteral("Unanswered question: ") + text);
    // A question with Cancel is cancelled and one without it is refused, so no caller goes on as
    // if the user had agreed.
    return withCancel ? Cancel : No;
}

bool UnattendedPrompts::confirm(const QString&, const QString& text)
{
    TLog::GetGlobalLogger()->Info(QStringLiteral("Unanswered question: ") + text);
    return false;
}

int UnattendedPrompts::exec(QDialog&)
{
    return 0; // QDialog::Rejected
}
