#pragma once

#include "platform/FTLog.h" // gDevelopmentVersion

#include <QString>

// Set once by the start-up system check (SystemFlags::systemIsSupported) and never cleared.
extern bool gVovadid;      // the system has every facility the program uses
extern bool gMallocDebug;  // the process runs under a memory debugger

// Raised by the document while it writes its main window as a PDF file: the person editor's pictures page then draws
// its printed layout once and lowers it.
extern bool gPrinting;

// The system the program runs on.
class SystemFlags {
public:
    // The start-up system check: sets gVovadid, gMallocDebug and gDevelopmentVersion (development mode
    // when KINLOOM_DEVELOPMENT is set to anything but "" or "0"). Every Linux system is supported: true.
    static bool systemIsSupported();

    // The operating system's name and kernel, as the exception report and the log give it.
    static QString systemVersionString();
};
