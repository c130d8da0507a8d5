#pragma once

#include <cstddef>
#include <thread>

// While one of these lives, the pages of the memory its thread is about to fill are made on another core. A worker
// that starts from nothing (an import's) fills its memory from the first moment, and the first touch of each new
// page stops it there: on a virtual machine whose host has taken back the memory that no program used for a while,
// each new 2 MB page costs the host milliseconds, nearly a third of a small file's import. Made ahead beside the
// work, the same pages cost the worker nothing. The memory is the allocator's (reserved for the thread's next
// allocations and left free for them), so nothing is held that the work would not have used; where the program runs
// on another allocator (the sanitizer builds), nothing happens.
//
//   {
//       const PagesAhead ahead(expectedBytes);  // on the thread that fills the memory, before it allocates
//       worker.run();
//   }
class PagesAhead {
public:
    explicit PagesAhead(std::size_t bytes);
    // Waits for the pages being made, if any are still being made.
    ~PagesAhead();
    PagesAhead(const PagesAhead&) = delete;
    PagesAhead& operator=(const PagesAhead&) = delete;

    // The memory whose pages are made; empty when the allocator reserved none.
    const void* start() const { return m_start; }
    std::size_t bytes() const { return m_bytes; }

    // The allocator's part, installed by the program's allocator set-up before main(): sets aside `bytes` that the
    // calling thread's next allocations are carved from, leaves them free for those, and answers where they lie
    // (`bytes` 0 when it cannot). Answers the one it replaces (the tests put theirs in its place for a while).
    struct Range {
        void* start = nullptr;
        std::size_t bytes = 0;
    };
    using Reserve = Range (*)(std::size_t bytes);
    static Reserve installReserve(Reserve reserve);

private:
    void* m_start = nullptr;
    std::size_t m_bytes = 0;
    std::thread m_maker;
};
