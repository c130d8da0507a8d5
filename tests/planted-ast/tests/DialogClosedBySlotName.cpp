// A test that lets a window stay open for a slice of the clock, a timer closing it by the name of its slot.
#include <QDialog>
#include <QTimer>

int openForAWhile(QDialog& dialog)
{
    QTimer::singleShot(300, &dialog, SLOT(reject()));
    return dialog.exec();
}
