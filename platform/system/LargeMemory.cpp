#include "platform/system/LargeMemory.h"

#include <sys/mman.h>

#include <cstdint>
#include <mutex>
#include <vector>

// AddressSanitizer sees only what the ordinary allocator hands out: a block mapped on its own
// has no red zones around it, so a read past its end would go unnoticed. Under the sanitizer
// every block comes from the heap and no pages are kept or moved.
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

// Blocks of one huge page, each mapped at its own 2 MiB boundary, waiting to be used again.
// A game kept on another thread may let go of the last copy of a picture there, so the kept
// blocks are looked after under a lock.
std::mutex KeptLock;
bool Keeping = false;
std::vector<void*> Kept;
// Kept never grows while blocks are freed, as freeing may not throw: room for this many.
constexpr std::size_t kMostKept = 4096;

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

// Moves the pages of the huge page at `from` to `to`; what was at `to` is unmapped first.
// With leaveMapped, `from` stays mapped and reads as zero; otherwise it is unmapped.
bool movePages(void* from, void* to, bool leaveMapped) noexcept {
    int flags = MREMAP_MAYMOVE | MREMAP_FIXED;
    if (leaveMapped) flags |= MREMAP_DONTUNMAP;
    return ::mremap(from, kHugePage, kHugePage, flags, to) != MAP_FAILED;
}

}  // namespace

void* allocateLarge(std::size_t bytes) {
    if (!mappedAlone(bytes)) return ::operator new(bytes);
    const std::size_t size = roundUp(bytes, kHugePage);
    if (size == kHugePage) {
        const std::lock_guard lock(KeptLock);
        if (!Kept.empty()) {
            void* block = Kept.back();
            Kept.pop_back();
            return block;
        }
    }
    void* block = mapAligned(size);
    if (!block) throw std::bad_alloc();
    return block;
}

void freeLarge(void* block, std::size_t bytes) noexcept {
    if (!block) return;
    if (!mappedAlone(bytes)) {
        ::operator delete(block);
        return;
    }
    const std::size_t size = roundUp(bytes, kHugePage);
    if (size == kHugePage) {
        const std::lock_guard lock(KeptLock);
        if (Keeping && Kept.size() < Kept.capacity()) {
            Kept.push_back(block);
            return;
        }
    }
    ::munmap(block, size);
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
    const std::lock_guard lock(KeptLock);
    std::uintptr_t block = first;
    // Each block kept moves to an address of its own; the range keeps its mapping.
    for (; Keeping && block < last && Kept.size() < Kept.capacity(); block += kHugePage) {
        void* to = mapAligned(kHugePage);
        if (!to) break;
        if (!movePages(pointer(block), to, true)) {
            ::munmap(to, kHugePage);
            break;
        }
        Kept.push_back(to);
    }
    if (block < last) ::madvise(pointer(block), last - block, MADV_DONTNEED);
    return pointer(last);
}

void keepFreedBlocks(bool keep) noexcept {
    if (kUnderSanitizer) return;
    const std::lock_guard lock(KeptLock);
    if (keep && !Keeping) {
        try {
            Kept.reserve(kMostKept);
        } catch (const std::bad_alloc&) {
            return;  // nothing is kept: blocks go back to the system as usual
        }
    }
    Keeping = keep;
    if (keep) return;
    for (void* block : Kept) ::munmap(block, kHugePage);
    Kept.clear();
}

void* fillWithKeptPages(void* begin, void* end) noexcept {
    std::uintptr_t block = roundUp(address(begin), kHugePage);
    const std::uintptr_t last = address(end) / kHugePage * kHugePage;
    const std::lock_guard lock(KeptLock);
    for (; block < last && !Kept.empty(); block += kHugePage) {
        if (!movePages(Kept.back(), pointer(block), false)) break;
        Kept.pop_back();
    }
    return block > address(begin) ? pointer(block) : begin;
}

}  // namespace platform
