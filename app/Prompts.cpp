#include "app/Prompts.h"

#include "app/Log.h"

namespace {

Prompts* current = nullptr;

} // namespace

Prompts& prompts()
{
    static UnattendedPrompts unattended;
    return current ? *current : unattended;
}

void setPrompts(Prompts* replacement)
{
    current = replacement;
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
    return withCancel ? Cancel : No;
}

int UnattendedPrompts::exec(QDialog&)
{
    return 0; // QDialog::Rejected
}
