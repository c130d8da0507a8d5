#include "platform/ui/WindowDirection.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextOption>

namespace {
void setDirection(QTextDocument* document, Qt::LayoutDirection direction)
{
    QTextOption option = document->defaultTextOption();
    if (option.textDirection() == direction)
        return;
    option.setTextDirection(direction);
    document->setDefaultTextOption(option);
}
}

void WindowDirection::install()
{
    static QPointer<WindowDirection> installed;
    if (installed || !qApp)
        return;
    installed = new WindowDirection(qApp);
    qApp->installEventFilter(installed);
}

bool WindowDirection::eventFilter(QObject* watched, QEvent* event)
{
    // Just before a label or a text area draws: its document (a label makes one when its text is rich or can be
    // selected, and a text area's may be replaced) is then the one that lays the text out.
    if (event->type() != QEvent::Paint)
        return false;
    if (auto* label = qobject_cast<QLabel*>(watched)) {
        if (auto* document = label->findChild<QTextDocument*>())
            setDirection(document, label->layoutDirection());
        return false;
    }
    auto* viewport = qobject_cast<QWidget*>(watched);
    QWidget* area = viewport ? viewport->parentWidget() : nullptr;
    if (auto* edit = qobject_cast<QTextEdit*>(area); edit && edit->viewport() == viewport && edit->isReadOnly())
        setDirection(edit->document(), edit->layoutDirection());
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(area);
             plain && plain->viewport() == viewport && plain->isReadOnly())
        setDirection(plain->document(), plain->layoutDirection());
    return false;
}
