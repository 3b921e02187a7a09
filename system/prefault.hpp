// Large buffers faulted in before they are filled.
//
// How it works: a fresh page of memory costs the process a trap the first
// time it is written, and on a virtual machine each trap costs microseconds;
// a picture's buffers have hundreds of pages. MADV_POPULATE_WRITE (Linux
// 5.14) faults a whole range in with one call. Where the kernel does not
// know it, or the range is small, nothing happens and the pages come in as
// they are written, as before.
#pragma once

#include "system/sample_memory.hpp"

#include <cstddef>

void PrefaultForWriting(void* data, std::size_t size);

// A vector of `count` value-initialised elements whose pages came in at once.
template <typename T>
Samples<T> PrefaultedVector(std::size_t count) {
    Samples<T> values;
    values.reserve(count);
    PrefaultForWriting(values.data(), count * sizeof(T));
    values.resize(count);
    return values;
}
