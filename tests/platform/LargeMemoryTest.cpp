#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "platform/system/LargeMemory.h"

#if defined(__SANITIZE_ADDRESS__)
#define UNDER_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define UNDER_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(UNDER_ADDRESS_SANITIZER)
#include <sanitizer/asan_interface.h>
#endif

namespace {

// A block of whole huge pages, the size of a large picture's, is mapped on its own on a 2 MiB
// boundary; under AddressSanitizer it comes from the heap instead, with a red zone behind it
// where a read past its end is caught.
TEST(LargeMemory, ABlockOfWholeHugePagesIsMappedOrInTheSanitizersSight) {
    constexpr std::size_t kBytes = std::size_t(4) << 20;
    auto* block = static_cast<std::uint8_t*>(platform::allocateLarge(kBytes));
    std::memset(block, 0x5A, kBytes);
#if defined(UNDER_ADDRESS_SANITIZER)
    EXPECT_EQ(__asan_address_is_poisoned(block + kBytes - 1), 0);
    EXPECT_NE(__asan_address_is_poisoned(block + kBytes), 0);
#else
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % (std::size_t(2) << 20), 0u);
#endif
    platform::freeLarge(block, kBytes);
}

}  // namespace
