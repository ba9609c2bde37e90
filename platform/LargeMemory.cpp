#include "platform/LargeMemory.h"

#include <sys/mman.h>

#include <cstdint>

namespace platform {

namespace {

constexpr std::size_t kPage = 4096;
constexpr std::size_t kHugePage = std::size_t(2) << 20;

std::size_t roundUp(std::size_t n, std::size_t step) {
    return (n + step - 1) / step * step;
}

// A block is mapped on its own when whole huge pages hold it with at most an eighth to spare;
// any other block comes from the heap, which keeps and reuses what is freed.
bool mappedAlone(std::size_t bytes) {
    return bytes != 0 && roundUp(bytes, kHugePage) - bytes <= bytes / 8;
}

std::uintptr_t address(const void* p) {
    return reinterpret_cast<std::uintptr_t>(p);
}

}  // namespace

void* allocateLarge(std::size_t bytes) {
    if (!mappedAlone(bytes)) return ::operator new(bytes);
    const std::size_t size = roundUp(bytes, kHugePage);
    // Mapped with room to spare, then trimmed to a 2 MiB boundary at both ends.
    void* area = ::mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (area == MAP_FAILED) throw std::bad_alloc();
    const std::uintptr_t start = address(area);
    const std::uintptr_t aligned = roundUp(start, kHugePage);
    if (aligned != start) ::munmap(area, aligned - start);
    const std::uintptr_t end = start + size + kHugePage;
    if (end != aligned + size)
        ::munmap(reinterpret_cast<void*>(aligned + size), end - aligned - size);
    void* block = reinterpret_cast<void*>(aligned);
    ::madvise(block, size, MADV_HUGEPAGE);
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

void adviseHugePages(void* begin, std::size_t bytes) noexcept {
    const std::uintptr_t first = roundUp(address(begin), kHugePage);
    const std::uintptr_t last = (address(begin) + bytes) / kHugePage * kHugePage;
    if (first < last) ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

void* releasePages(void* begin, void* end) noexcept {
    const std::uintptr_t first = roundUp(address(begin), kHugePage);
    const std::uintptr_t last = address(end) / kHugePage * kHugePage;
    if (first >= last) return begin;
    ::madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
    return reinterpret_cast<void*>(last);
}

}  // namespace platform
