/*
 * Replaces the global operator new and delete for the test executable. Every form of new goes
 * through allocate, which counts the allocation while armed, unless its return address lies in a
 * loaded segment of a Qt library or Qt plugin, and throws std::bad_alloc at the count that
 * failAllocation set. failAllocation rebuilds the table of Qt segments before it arms, so the
 * allocator never reads a half-built table. Memory comes from malloc or posix_memalign, and every
 * form of delete hands it back to free.
 */
#include "tests/support/failingnew.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <link.h>
#include <new>

namespace
{
std::atomic<bool> armed{false};
std::atomic<std::size_t> counted{0};
std::atomic<std::size_t> failing{0};
std::atomic<bool> failed{false};

// Qt's own allocations are left alone: Qt is not written to survive a
// failed one (its objects are left broken, whatever the program does next),
// while the program's own code must. Its code's addresses, found once.
struct Range {
    // A half-open address range [from, to) of one loaded segment.
    std::uintptr_t from = 0, to = 0;
};
// Room for 64 segments; segments past that are skipped, so allocations from them are counted.
std::array<Range, 64> qtCode;
std::atomic<std::size_t> qtRanges{0};

// Callback for dl_iterate_phdr; it returns 0 so that the walk goes on to every loaded object.
int noteQt(dl_phdr_info* info, std::size_t, void*)
{
    // Its libraries, and the plugins it loads itself (the platform's).
    if (!info->dlpi_name ||
        (!std::strstr(info->dlpi_name, "libQt6") && !std::strstr(info->dlpi_name, "/qt6/plugins/")))
        return 0;
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& ph = info->dlpi_phdr[i];
        const std::size_t n = qtRanges.load();
        if (ph.p_type != PT_LOAD || n == qtCode.size())
            continue;
        // The object's load base plus the segment's virtual address gives where the segment sits
        // in this process.
        const std::uintptr_t from = info->dlpi_addr + ph.p_vaddr;
        qtCode[n] = {from, from + ph.p_memsz};
        qtRanges = n + 1;
    }
    return 0;
}

bool fromQt(const void* caller)
{
    const auto at = reinterpret_cast<std::uintptr_t>(caller);
    const std::size_t n = qtRanges.load();
    for (std::size_t i = 0; i < n; ++i)
        if (at >= qtCode[i].from && at < qtCode[i].to)
            return true;
    return false;
}

// caller is the return address inside operator new, which is the code that called new; Qt's code
// is recognised from it.
void* allocate(std::size_t size, const void* caller, std::size_t alignment = 0)
{
    if (armed.load(std::memory_order_relaxed) && !fromQt(caller)) {
        // Counts from 1: with failAllocation(3), counts 1 and 2 pass, count 3 throws, and count 4
        // succeeds again. With nth 0 nothing ever matches, since n starts at 1.
        const std::size_t n = counted.fetch_add(1) + 1;
        if (n == failing.load()) {
            failed = true;
            throw std::bad_alloc();
        }
    }
    // A request for zero bytes gets one byte, so that malloc's result for 0 cannot be null and
    // turn into a throw.
    if (size == 0)
        size = 1;
    void* p = nullptr;
    // Only over-aligned requests need posix_memalign; its memory can also be released with free.
    if (alignment > alignof(std::max_align_t)) {
        if (::posix_memalign(&p, alignment, size) != 0)
            p = nullptr;
    } else {
        p = std::malloc(size);
    }
    if (!p)
        throw std::bad_alloc();
    return p;
}
} // namespace

namespace testing_support
{

void failAllocation(std::size_t nth)
{
    // Disarmed first, so no allocation consults qtRanges while it is reset and refilled.
    armed = false;
    // Again at each arming: Qt may have loaded a plugin since.
    qtRanges = 0;
    ::dl_iterate_phdr(noteQt, nullptr);
    counted = 0;
    failed = false;
    failing = nth;
    // Armed last, after the counters are reset, so the count starts at the next allocation.
    armed = true;
}

void disarmAllocations()
{
    armed = false;
}

std::size_t allocationsCounted()
{
    return counted;
}

bool allocationFailed()
{
    return failed;
}

} // namespace testing_support

void* operator new(std::size_t size)
{
    return allocate(size, __builtin_return_address(0));
}
void* operator new[](std::size_t size)
{
    return allocate(size, __builtin_return_address(0));
}
void* operator new(std::size_t size, std::align_val_t a)
{
    return allocate(size, __builtin_return_address(0), static_cast<std::size_t>(a));
}
void* operator new[](std::size_t size, std::align_val_t a)
{
    return allocate(size, __builtin_return_address(0), static_cast<std::size_t>(a));
}
// The nothrow forms turn every throw into nullptr, including the one failAllocation asked for.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return allocate(size, __builtin_return_address(0));
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return allocate(size, __builtin_return_address(0));
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}
