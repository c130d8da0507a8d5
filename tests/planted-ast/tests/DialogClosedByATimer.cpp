// A test that lets a window stay open for a slice of the clock, a timer closing it.
#include <QDialog>
#include <QTimer>

int openForAWhile(QDialog& dialog)
{
    QTimer::singleShot(300, &dialog, &QDialog::accept);
    return dialog.exec();
}
