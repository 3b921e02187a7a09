// Sample memory: large blocks are whole huge pages of their own (so they
// come in 2 MB at a time), and vectors over it copy, grow and free like any.
#include "system/sample_memory.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>

namespace {

TEST(SampleMemory, LargeBlocksAreHugePagesAndBehaveLikeAnyVector) {
    for (const std::size_t count : {std::size_t{10}, std::size_t{70'000}, std::size_t{1'500'000}}) {
        Samples<float> samples(count);
        std::iota(samples.begin(), samples.end(), 0.0f);
#if !defined(__SANITIZE_ADDRESS__)
        if (count * sizeof(float) >= (std::size_t{256} << 10)) {
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(samples.data()) % (std::size_t{2} << 20), 0u) << count;
        }
#endif
        Samples<float> copy = samples;
        copy.resize(count * 2, -1.0f);
        for (std::size_t i = 0; i < count; i += count / 10)
            EXPECT_EQ(copy[i], static_cast<float>(i)) << count;
        EXPECT_EQ(copy.back(), -1.0f);
        EXPECT_EQ(samples.back(), static_cast<float>(count - 1));
    }
}

}  // namespace
