// An alert built as a window of its own, its one OK button held on the stack.
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

void tellDone(QWidget* parent)
{
    QDialog dialog(parent);
    QVBoxLayout layout(&dialog);
    QLabel text(QStringLiteral("The report is made."));
    QDialogButtonBox buttons(QDialogButtonBox::Ok);
    layout.addWidget(&text);
    layout.addWidget(&buttons);
    QObject::connect(&buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    dialog.exec();
}
