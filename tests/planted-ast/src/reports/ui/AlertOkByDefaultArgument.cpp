// An alert built as a window of its own, its one OK button given by a default argument.
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

namespace {

void addAnswer(QDialogButtonBox& box, QDialogButtonBox::StandardButton answer = QDialogButtonBox::Ok)
{
    box.addButton(answer);
}

}

void tellDone(QWidget* parent)
{
    QDialog dialog(parent);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(QStringLiteral("The list is done.")));
    auto* buttons = new QDialogButtonBox;
    addAnswer(*buttons);
    layout->addWidget(buttons);
    dialog.exec();
}
