#include "shell/ui/WholeNote.h"

#include <QLabel>
#include <QPalette>

QLabel* newWholeNote(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QStringLiteral("wholeNote"));
    label->setWordWrap(true);
    label->setAutoFillBackground(true);
    label->setBackgroundRole(QPalette::ToolTipBase);
    label->setForegroundRole(QPalette::ToolTipText);
    label->setMargin(4);
    label->hide();
    return label;
}

void showWholeNote(QLabel* label, const QString& note)
{
    label->setText(note);
    label->setVisible(!note.isEmpty());
}
