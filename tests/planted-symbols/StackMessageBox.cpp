// Planted for OneWayBySymbol: an alert built on the stack, behind an alias the source search does not know.
#include <QtWidgets/QMessageBox>

using Box = QMessageBox;

int plantedStackMessageBox()
{
    Box box;
    box.setText(QStringLiteral("planted"));
    return box.exec();
}
