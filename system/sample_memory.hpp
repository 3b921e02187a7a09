// Memory for a picture's samples: large blocks come in huge pages.
//
// How it works: the first touch of each fresh 4 KB page traps into the
// kernel, and under a virtual machine each trap costs microseconds; a
// decoded photograph's buffers span hundreds of pages, which made the
// traps cost more than the conversion itself. A block of 256 KB or more is
// therefore mapped on its own, aligned to and rounded up to 2 MB, and marked
// for transparent huge pages (MADV_HUGEPAGE), so it comes in 2 MB at a time.
// Smaller blocks, and every block in a sanitizer build (whose checks must see
// them), come from operator new. Where the kernel gives no huge pages the
// block works the same, in small pages.
#pragma once

#include <cstddef>
#include <new>
#include <vector>

void* AllocateSamples(std::size_t bytes);
void ReleaseSamples(void* block, std::size_t bytes) noexcept;

template <typename T>
struct SampleAllocator {
    using value_type = T;

    SampleAllocator() = default;
    template <typename U>
    SampleAllocator(const SampleAllocator<U>&) noexcept {}

    T* allocate(std::size_t count) {
        if (count > static_cast<std::size_t>(-1) / sizeof(T))
            throw std::bad_array_new_length();
        return static_cast<T*>(AllocateSamples(count * sizeof(T)));
    }
    void deallocate(T* block, std::size_t count) noexcept { ReleaseSamples(block, count * sizeof(T)); }

    template <typename U>
    bool operator==(const SampleAllocator<U>&) const noexcept {
        return true;
    }
};

template <typename T>
using Samples = std::vector<T, SampleAllocator<T>>;
