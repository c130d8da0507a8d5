// Linked into every program that allocates through mimalloc (see kinloom_use_allocator in CMakeLists.txt).
//
// By default mimalloc hands the pages of freed memory back to the system soon after, and each of them costs a page
// fault when it is used again. The program frees and allocates in waves (records read and given back, the texts of
// a list rebuilt, a picture decoded for each one shown), so the same pages would go back and forth at every wave; on
// a virtual machine a fault costs several microseconds, and showing the next picture took four times as long. Freed
// memory stays with the program for its next use instead, until FreedMemory::giveBack() is asked to return it after
// a tool that freed much at once: otherwise each tool run after another would start from the highest memory any
// of them reached, since what one frees is not always in the size or the place the next one asks for.
//
// Large decodes ask for 2 MB pages while they run (HugePageScope); a user who asked mimalloc for them everywhere
// (MIMALLOC_LARGE_OS_PAGES) keeps them everywhere.
//
// New memory costs a fault for each page at its first use too: on a virtual machine that shadows the page tables,
// ten microseconds or more, so that an import of a few thousand people spent a third of its time in the faults of
// its fifteen megabytes. mimalloc's segments come from one address range instead that the system may back with huge
// pages (transparent huge pages, madvise mode): a fault then brings two megabytes. Where the system has no such pages,
// or refuses the range, memory comes as before.
#include "platform/FreedMemory.h"
#include "platform/HugePageScope.h"

#include <mimalloc.h>

#include <sys/mman.h>

#include <cstdint>

namespace {
void setHugePages(bool on)
{
    static const bool always = mi_option_is_enabled(mi_option_large_os_pages);
    mi_option_set_enabled(mi_option_large_os_pages, on || always);
}

void giveBackFreePages()
{
    // Returns what is free now; from then on freed memory is kept again.
    mi_option_enable(mi_option_allow_decommit);
    mi_collect(true);
    mi_option_disable(mi_option_allow_decommit);
}

// Reserved only: pages are made as they are first used. Past it, mimalloc asks the system as usual.
constexpr size_t kArenaBytes = size_t(64) << 30;
// An arena starts on a segment boundary (mimalloc's segments are 32 MiB; twice that leaves room for larger ones).
constexpr size_t kSegmentAlignment = size_t(64) << 20;

void useHugePageArena()
{
    void* reserved = ::mmap(nullptr, kArenaBytes + kSegmentAlignment, PROT_READ | PROT_WRITE,
        MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (reserved == MAP_FAILED)
        return;
    const auto begin = reinterpret_cast<std::uintptr_t>(reserved);
    const std::uintptr_t start = (begin + kSegmentAlignment - 1) & ~(kSegmentAlignment - 1);
    auto* arena = reinterpret_cast<void*>(start);
    // Declared uncommitted although it is readable: mimalloc decommits only what it committed itself, and the
    // range must be able to go back to the system when FreedMemory::giveBack() asks.
    if (::madvise(arena, kArenaBytes, MADV_HUGEPAGE) != 0
        || !mi_manage_os_memory(arena, kArenaBytes, false, false, true, -1)) {
        ::munmap(reserved, kArenaBytes + kSegmentAlignment);
        return;
    }
    // The unaligned ends are never used.
    if (start > begin)
        ::munmap(reserved, start - begin);
    const std::uintptr_t end = begin + kArenaBytes + kSegmentAlignment;
    if (end > start + kArenaBytes)
        ::munmap(reinterpret_cast<void*>(start + kArenaBytes), end - (start + kArenaBytes));
}

const bool kConfigured = [] {
    mi_option_disable(mi_option_allow_decommit);
    HugePageScope::installSwitch(setHugePages);
    FreedMemory::setGiveBack(&giveBackFreePages);
    useHugePageArena();
    return true;
}();
}
