/*
 * Defines process-wide flags and the start-up check, which gives two of them fixed values and
 * raises development mode from an environment variable.
 */
#include "shell/SystemFlags.h"

#include "platform/FTLog.h"

#include <QSysInfo>

bool gVovadid = false;

bool gMallocDebug = false;

bool gPrinting = false;

QString SystemFlags::systemVersionString()
{
    return QStringLiteral("%1 (%2 %3)")
        .arg(QSysInfo::prettyProductName(), QSysInfo::kernelType(), QSysInfo::kernelVersion());
}

bool SystemFlags::systemIsSupported()
{
    gVovadid = true;
    gMallocDebug = false;
    const QString development = qEnvironmentVariable("KINLOOM_DEVELOPMENT");
    // An unset variable reads as empty, so gDevelopmentVersion is then left as it was.
    if (!development.isEmpty() && development != QStringLiteral("0")) {
        // Written before the flag is set: only heard with "loggingOn".
        FTLog(QStringLiteral("Development Environment is Currently Active"));
        gDevelopmentVersion = true;
        FTLog(systemVersionString());
    }
    return true;
}
