#pragma once

#include "platform/ScriptedPrompts.h"

// Scripted answers in place of the user's for as long as this lives (as a fixture's member, from the fixture's
// making to its end, its set-up and tear-down included), and the program's own after it, however the test ends.
class InstalledPrompts : public ScriptedPrompts {
public:
    InstalledPrompts() { Prompts::install(this); }
    ~InstalledPrompts() override { Prompts::install(nullptr); }
    InstalledPrompts(const InstalledPrompts&) = delete;
    InstalledPrompts& operator=(const InstalledPrompts&) = delete;
};
