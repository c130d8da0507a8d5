/*
 * Provides the one shared set of hooks, created empty on first use, and the warning shown for an
 * entry nobody installed.
 */
#include "diagrams/DiagramHooks.h"

#include "platform/AlertStyle.h"
#include "platform/Localizer.h"

DiagramHooks& DiagramHooks::shared()
{
    static DiagramHooks hooks;
    return hooks;
}

void DiagramHooks::sayNotAvailable(const QString& windowName)
{
    DisplayAlert(AlertStyle::Warning, LocalizedString(QStringLiteral("DiagramWindowNotAvailable")).arg(windowName));
}
