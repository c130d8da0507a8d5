#pragma once

#include <QApplication>

// The program's application object.
class DOvurApplication : public QApplication {
    Q_OBJECT
public:
    DOvurApplication(int& argc, char** argv);
};
