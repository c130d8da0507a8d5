/*
 * Fills the shared model hooks with lambdas that capture nothing and ask the shell's services at
 * each call.
 */
#include "shell/ModelHooksSetup.h"

#include "shell/AlertHooks.h"
#include "shell/DataFolders.h"
#include "shell/ExceptionReport.h"

#include "model/ModelHooks.h"

void installModelHooks()
{
    ModelHooks& hooks = ModelHooks::shared();
    hooks.dataDirectory = [] { return DataFolders::KinloomDataDirectory(); };
    hooks.supportEmailAddress = [] { return ExceptionReport::supportEmailAddress(); };
    hooks.reportCurrentException = [](const char* file, int line, const QString& method) {
        ExceptionReport::reportCurrentException(file, line, method);
    };
    hooks.beep = [] {
        // Looked up when the beep is due, so one set later still sounds; with none set, nothing
        // happens.
        if (const auto& beep = AlertHooks::shared().beep)
            beep();
    };
}
