#include "platform/PagesAhead.h"

#include <QtGlobal>

#include <cstdint>
#include <system_error>

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace {
PagesAhead::Reserve g_reserve = nullptr;
}

PagesAhead::PagesAhead(std::size_t bytes)
{
#if defined(Q_OS_LINUX) && defined(MADV_POPULATE_WRITE)
    if (!g_reserve || bytes == 0)
        return;
    const Range range = g_reserve(bytes);
    static const auto pageSize = std::uintptr_t(sysconf(_SC_PAGESIZE));
    const auto from = (reinterpret_cast<std::uintptr_t>(range.start) + pageSize - 1) & ~(pageSize - 1);
    const auto to = (reinterpret_cast<std::uintptr_t>(range.start) + range.bytes) & ~(pageSize - 1);
    if (range.bytes == 0 || to <= from)
        return;
    // The memory is free and the thread allocates from it meanwhile: the pages are made without writing to them
    // (what the thread wrote stays as it is), never by touching them. A system without the call (before Linux
    // 5.14), or without a thread to spare, leaves the first touches to the thread, as without this.
    try {
        m_maker = std::thread([from, to] { madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE); });
    } catch (const std::system_error&) {
        return;
    }
    m_start = range.start;
    m_bytes = range.bytes;
#else
    Q_UNUSED(bytes);
#endif
}

PagesAhead::~PagesAhead()
{
    if (m_maker.joinable())
        m_maker.join();
}

PagesAhead::Reserve PagesAhead::installReserve(Reserve reserve)
{
    const Reserve previous = g_reserve;
    g_reserve = reserve;
    return previous;
}
