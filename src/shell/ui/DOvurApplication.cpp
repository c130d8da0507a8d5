#include "shell/ui/DOvurApplication.h"

#include "shell/ui/DesktopStyle.h"

DOvurApplication::DOvurApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
    setOrganizationName(QStringLiteral("Kinloom"));
    setApplicationName(QStringLiteral("Kinloom"));
    setApplicationVersion(QStringLiteral(KINLOOM_VERSION));
    // The program decides itself when to end: closing a database's window may leave the empty window.
    setQuitOnLastWindowClosed(false);
    setStyle(new DesktopStyle);
}
