/*
 * Takes a sample block from operator new or from a mapping of its own, with the byte count alone
 * deciding which. The release works out both the route and the mapped length from the count it is
 * given, so it must get the same count as the allocation.
 */
#include "system/sample_memory.hpp"

#include <sys/mman.h>

#include <cstdint>

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;
constexpr std::size_t kLarge = std::size_t{256} << 10;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kMapped = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kMapped = false;
#else
constexpr bool kMapped = true;
#endif
#else
constexpr bool kMapped = true;
#endif

bool Mapped(std::size_t bytes) {
    return kMapped && bytes >= kLarge;
}

std::size_t Rounded(std::size_t bytes) {
    // The mask works because the page size is a power of two: 3 MB becomes 4 MB, and 2 MB stays 2
    // MB.
    return (bytes + kHugePage - 1) & ~(kHugePage - 1);
}

}  // namespace

void* AllocateSamples(std::size_t bytes) {
    if (!Mapped(bytes))
        return ::operator new(bytes);
    // Rounding adds less than 2 MB and the spare page 2 MB more, so past this check neither sum
    // can wrap.
    if (bytes > static_cast<std::size_t>(-1) - 2 * kHugePage)
        throw std::bad_alloc();
    // Mapped with a huge page's worth to spare, then trimmed to the aligned part.
    const std::size_t size = Rounded(bytes);
    void* const mapped =
        ::mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (mapped == MAP_FAILED)
        throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    // A 2 MB block mapped at 5 MB spans 5 to 9 MB: it starts at 6 MB, and 1 MB is cut off at each
    // end.
    const std::uintptr_t aligned = (start + kHugePage - 1) & ~(kHugePage - 1);
    if (aligned > start)
        ::munmap(mapped, aligned - start);
    if (const std::uintptr_t tail = start + size + kHugePage - (aligned + size); tail > 0)
        ::munmap(reinterpret_cast<void*>(aligned + size), tail);
    ::madvise(reinterpret_cast<void*>(aligned), size, MADV_HUGEPAGE);
    return reinterpret_cast<void*>(aligned);
}

void ReleaseSamples(void* block, std::size_t bytes) noexcept {
    if (block == nullptr)
        return;
    if (Mapped(bytes))
        ::munmap(block, Rounded(bytes));
    else
        ::operator delete(block);
}
