#include "platform/system/LargeMemory.h"

#include <malloc.h>
#include <sys/mman.h>

#include <cstdint>

// AddressSanitizer sees only what the ordinary allocator hands out: a block mapped on its own
// has no red zones around it, so a read past its end would go unnoticed. Under the sanitizer
// every block comes from the heap.
#if defined(__SANITIZE_ADDRESS__)
#define PUZZLE_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PUZZLE_ADDRESS_SANITIZER 1
#endif
#endif

namespace platform {

namespace {

#if defined(PUZZLE_ADDRESS_SANITIZER)
constexpr bool kUnderSanitizer = true;
#else
constexpr bool kUnderSanitizer = false;
#endif

constexpr std::size_t kHugePage = std::size_t(2) << 20;

std::size_t roundUp(std::size_t n, std::size_t step) {
    return (n + step - 1) / step * step;
}

// A block is mapped on its own when whole huge pages hold it with at most an eighth to spare;
// any other block comes from the heap, which keeps and reuses what is freed.
bool mappedAlone(std::size_t bytes) {
    return !kUnderSanitizer && bytes != 0 && roundUp(bytes, kHugePage) - bytes <= bytes / 8;
}

std::uintptr_t address(const void* p) {
    return reinterpret_cast<std::uintptr_t>(p);
}

void* pointer(std::uintptr_t a) {
    return reinterpret_cast<void*>(a);
}

// An address range of `size` bytes on a 2 MiB boundary, mapped and never touched.
void* mapAligned(std::size_t size) {
    // Mapped with room to spare, then trimmed to a 2 MiB boundary at both ends.
    void* area = ::mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (area == MAP_FAILED) return nullptr;
    const std::uintptr_t start = address(area);
    const std::uintptr_t aligned = roundUp(start, kHugePage);
    if (aligned != start) ::munmap(area, aligned - start);
    const std::uintptr_t end = start + size + kHugePage;
    if (end != aligned + size) ::munmap(pointer(aligned + size), end - aligned - size);
    ::madvise(pointer(aligned), size, MADV_HUGEPAGE);
    return pointer(aligned);
}

}  // namespace

void* allocateLarge(std::size_t bytes) {
    if (!mappedAlone(bytes)) return ::operator new(bytes);
    void* block = mapAligned(roundUp(bytes, kHugePage));
    if (!block) throw std::bad_alloc();
    return block;
}

void freeLarge(void* block, std::size_t bytes) noexcept {
    if (!block) return;
    if (!mappedAlone(bytes)) {
        ::operator delete(block);
        return;
    }
    ::munmap(block, roundUp(bytes, kHugePage));
}

void returnFreeHeapMemory() noexcept {
#if defined(__GLIBC__)
    ::malloc_trim(0);
#endif
}

}  // namespace platform
