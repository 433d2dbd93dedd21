#include "app/ErrorReport.h"

#include "app/Prompts.h"

void ShowExceptionReport(const QString& Message)
{
    prompts().error(Message);
}
