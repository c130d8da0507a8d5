/*
 * Stateless helpers that tint a widget's palette, make a wired button and move one widget relative
 * to another.
 */
#include "diagrams/ui/HdWindowParts.h"

#include "shell/InterfaceColours.h"
#include "shell/ui/ThemeIcon.h"

#include "platform/Localizer.h"

#include <QPushButton>
#include <QWidget>

namespace HdWindowParts {
void applyPanelColour(QWidget* window)
{
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, InterfaceColours::PanelColour());
    window->setPalette(palette);
    window->setAutoFillBackground(true);
}

QPushButton* makeButton(const char* key, std::function<void()> action, const QString& icon)
{
    // Made without a parent: the layout it is added to gives it its owner.
    auto* button = new QPushButton(LocalizedString(QString::fromLatin1(key)));
    button->setObjectName(QString::fromLatin1(key));
    if (!icon.isEmpty())
        button->setIcon(themeIcon(icon));
    button->setAutoDefault(false);
    QObject::connect(button, &QPushButton::clicked, button, [action = std::move(action)] { action(); });
    return button;
}

void placeBesideHierarchyWindow(QWidget* window, const QWidget* hierarchyWindow)
{
    // Without a hierarchy window the position stays as it was; a frame at (50, 80) puts the window
    // at (250, 280).
    if (hierarchyWindow)
        window->move(hierarchyWindow->frameGeometry().topLeft() + QPoint(200, 200));
}
}
