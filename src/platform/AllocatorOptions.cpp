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
// Large decodes and imports ask for 2 MB pages while they run (HugePageScope); a user who asked mimalloc for them
// everywhere (MIMALLOC_LARGE_OS_PAGES) keeps them everywhere. mimalloc commits a new thread's first memory piece
// by piece ("eager commit delay"), and memory committed so never gets 2 MB pages: a scope for all memory lifts the
// delay while it lives.
//
// A block set aside for PagesAhead is allocated and freed at once: freed memory stays with the thread that freed it
// (decommit is off), and the thread's next small blocks are carved from that free stretch, in order, in the pages
// made meanwhile. A block of up to half of mimalloc's 32 MB memory piece stays in the thread's piece; a larger
// one would get a piece of its own, given back when freed.
#include "platform/FreedMemory.h"
#include "platform/HugePageScope.h"
#include "platform/PagesAhead.h"

#include <mimalloc.h>

namespace {
void setHugePages(HugePageScope::Reach reach)
{
    static const bool always = mi_option_is_enabled(mi_option_large_os_pages);
    static const long eagerCommitDelay = mi_option_get(mi_option_eager_commit_delay);
    mi_option_set_enabled(mi_option_large_os_pages, reach != HugePageScope::Reach::None || always);
    mi_option_set(mi_option_eager_commit_delay, reach == HugePageScope::Reach::AllMemory ? 0 : eagerCommitDelay);
}

void giveBackFreePages()
{
    // Returns what is free now; from then on freed memory is kept again.
    mi_option_enable(mi_option_allow_decommit);
    mi_collect(true);
    mi_option_disable(mi_option_allow_decommit);
}

PagesAhead::Range reserveAhead(std::size_t bytes)
{
    constexpr std::size_t kMostInThreadPiece = 16 * 1024 * 1024;
    if (bytes > kMostInThreadPiece)
        return {};
    void* block = mi_malloc(bytes);
    if (!block)
        return {};
    mi_free(block);
    return {block, bytes};
}

const bool kConfigured = [] {
    mi_option_disable(mi_option_allow_decommit);
    HugePageScope::installSwitch(setHugePages);
    FreedMemory::setGiveBack(&giveBackFreePages);
    PagesAhead::installReserve(&reserveAhead);
    return true;
}();
}
