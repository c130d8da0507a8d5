/*
 * Shows a message with a suppression box and remembers the box's state.
 */
#include "diagrams/DragDropConfirmation.h"

#include "platform/Localizer.h"
#include "platform/Prompts.h"
#include "platform/UserDefaults.h"

void DragDropConfirmation::run(const QString& message)
{
    const QString key = QStringLiteral("suppressDragDropConfirmation");
    UserDefaults& defaults = UserDefaults::standard();
    // The stored flag goes in and the answer overwrites it, so each call starts from the last
    // answer.
    const bool suppress = Prompts::current().messageWithSuppression(
        message, LocalizedString(QStringLiteral("SuppressDropConfirmation")), defaults.boolForKey(key));
    defaults.setBool(key, suppress);
}
