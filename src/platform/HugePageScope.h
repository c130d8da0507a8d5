#pragma once

// While one of these lives, the allocator maps new memory with the system's 2 MB pages where the system allows
// (transparent huge pages on request). A decode of hundreds of megabytes writes every page of its buffers once; with
// 4 KB pages that is tens of thousands of page faults, and on a virtual machine they cost more than the decode
// itself. The setting is the whole process's, so it is kept to the few tasks that need it: small blocks mapped
// meanwhile take whole 2 MB pages as they are touched. Nothing happens where the program runs on another allocator
// (the sanitizer builds).
//
//   {
//       const HugePageScope hugePages;
//       image = reader.read();   // its buffers are mapped with 2 MB pages
//   }
class HugePageScope {
public:
    // What is mapped with 2 MB pages; while scopes of both kinds live, the wider one holds.
    enum class Reach {
        None,
        // New large blocks: the buffers of a large decode.
        LargeBlocks,
        // Also the small blocks of every thread. The allocator commits the first stretch of a thread's memory
        // piece by piece, with 4 KB pages, unless it is asked for 2 MB pages before the thread starts and for as
        // long as the thread grows: the import's worker makes its hundreds of thousands of small records there.
        AllMemory,
    };

    explicit HugePageScope(Reach reach = Reach::LargeBlocks);
    ~HugePageScope();
    HugePageScope(const HugePageScope&) = delete;
    HugePageScope& operator=(const HugePageScope&) = delete;

    // The allocator's switch, installed by the program's allocator set-up before main(). Answers the one it
    // replaces (the tests put theirs in its place for a while).
    using Switch = void (*)(Reach reach);
    static Switch installSwitch(Switch setHugePages);
    // What the allocator was last told to map with 2 MB pages (for the tests).
    static Reach reach();
    static bool active() { return reach() != Reach::None; }

private:
    Reach m_reach;
};
