// A test that lets a window stay open for a slice of the clock: a timer made single-shot by its setters closes it.
#include <QDialog>
#include <QTimer>

int openForAWhile(QDialog& dialog)
{
    QTimer timer;
    timer.setSingleShot(true);
    timer.setInterval(300);
    QObject::connect(&timer, &QTimer::timeout, &dialog, &QDialog::reject);
    timer.start();
    return dialog.exec();
}
