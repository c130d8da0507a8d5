#pragma once

#include <QString>

// The last-resort report of an unexpected exception: a record appended to "exceptionsLog.txt" in the data folder,
// the user told, the pre-filled e-mail to support opened and the program asked to end. What it reads from the open
// database, how it opens the e-mail and how the program ends are AlertHooks (shell/AlertHooks.h).
class ExceptionReport {
public:
    // The last-resort handler: appends a record to "exceptionsLog.txt" in the data folder, tells the user,
    // opens the pre-filled e-mail to support and asks the program to end (AlertHooks::terminate). It
    // returns to the caller; the program ends when control is back in the event loop. `file` is the
    // source file's path (__FILE__), `method` the operation's name.
    static void reportException(const QString& name, const QString& reason, const QString& userInfo, const char* file,
        int line, const QString& method);

    // The same for the exception being handled: call it inside a catch block (std::exception gives its
    // type and what(); anything else is reported as an unknown exception).
    static void reportCurrentException(const char* file, int line, const QString& method);

    // Inside a catch block: the exception's type and what() (std::exception), else "unknown exception" and an
    // empty reason.
    static void describeCurrentException(QString* name, QString* reason);

    // The record that reportException writes, for a given moment (the format of exceptionsLog.txt).
    static QString exceptionRecord(const QString& name, const QString& reason, const QString& userInfo,
        const char* file, int line, const QString& method);

    // The support address of the pre-filled e-mail.
    static QString supportEmailAddress();
};
