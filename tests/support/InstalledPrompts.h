#pragma once

#include "platform/ScriptedPrompts.h"

#include <QStringList>

// `prompts` answer in place of the prompts installed before (the real message boxes, a recorder of the test's own)
// for as long as this lives, and those before answer again after it, however the test ends.
class PromptsInPlace {
public:
    explicit PromptsInPlace(Prompts& prompts) : m_before(&Prompts::current()) { Prompts::install(&prompts); }
    ~PromptsInPlace() { Prompts::install(m_before); }
    PromptsInPlace(const PromptsInPlace&) = delete;
    PromptsInPlace& operator=(const PromptsInPlace&) = delete;

private:
    Prompts* m_before;
};

// Scripted answers in place of the user's for as long as this lives (as a fixture's member, from the fixture's
// making to its end, its set-up and tear-down included), and the program's own after it, however the test ends.
class InstalledPrompts : public ScriptedPrompts {
public:
    InstalledPrompts() { Prompts::install(this); }
    ~InstalledPrompts() override { Prompts::install(nullptr); }
    InstalledPrompts(const InstalledPrompts&) = delete;
    InstalledPrompts& operator=(const InstalledPrompts&) = delete;

    // The texts of the alerts and questions shown so far, in order.
    QStringList texts() const
    {
        QStringList out;
        for (const Record& r : records)
            out << r.text;
        return out;
    }
};
