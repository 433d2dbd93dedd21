// Sends an error report to the windows when there are any, otherwise to the prompts.
#include "app/ErrorReport.h"

#include "app/Prompts.h"
#include "app/WindowLayer.h"

void ShowExceptionReport(const QString& Message)
{
    if (TWindowLayer* layer = windowLayer())
        layer->ShowExceptionReport(Message);
    else
        prompts().error(Message);
}
