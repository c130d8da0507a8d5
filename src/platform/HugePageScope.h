#pragma once

// While one of these lives, the allocator maps its new large blocks with the system's 2 MB pages where the system
// allows (transparent huge pages on request). A decode of hundreds of megabytes writes every page of its buffers
// once; with 4 KB pages that is tens of thousands of page faults, and on a virtual machine they cost more than
// the decode itself. The setting is the whole process's, so it is kept to the few large decodes that need it:
// small blocks mapped meanwhile take whole 2 MB pages as they are touched. Nothing happens where the program runs
// on another allocator (the sanitizer builds).
//
//   {
//       const HugePageScope hugePages;
//       image = reader.read();   // its buffers are mapped with 2 MB pages
//   }
class HugePageScope {
public:
    HugePageScope();
    ~HugePageScope();
    HugePageScope(const HugePageScope&) = delete;
    HugePageScope& operator=(const HugePageScope&) = delete;

    // The allocator's switch, installed by the program's allocator set-up before main(). Answers the one it
    // replaces (the tests put theirs in its place for a while).
    using Switch = void (*)(bool on);
    static Switch installSwitch(Switch setHugePages);
    // Whether the allocator was last told to use 2 MB pages (for the tests).
    static bool active();
};
