#pragma once

#include <cstddef>
#include <limits>
#include <new>
#include <utility>

namespace platform {

// Memory for the large buffers of pictures, pieces and streams. A block that whole huge pages
// hold with little to spare (a piece of 692 pixels, a picture) is mapped on its own, on 2 MiB
// boundaries, the system is asked to back it with huge pages, and it goes back to the system
// as soon as it is freed: filling a new picture then takes one page fault per 2 MiB instead of
// one per 4 KiB, which is most of the cost of new memory, and a large game does not leave its
// memory behind. Other blocks come from the heap, and so does every block in a build with
// AddressSanitizer, which sees no further than the heap. Throws std::bad_alloc when there is
// no memory.
void* allocateLarge(std::size_t bytes);
void freeLarge(void* block, std::size_t bytes) noexcept;

// Asks for huge pages over the part of [begin, begin + bytes) that they can cover, for a large
// buffer that came from elsewhere.
void adviseHugePages(void* begin, std::size_t bytes) noexcept;
// Gives the whole 2 MiB blocks inside [begin, end) back to the system; the range stays usable
// and reads as zero afterwards. For a large buffer whose front has been read and will not be
// read again. Whole blocks only: giving back part of a huge page splits it, which costs far
// more than the memory is worth. While freed blocks are kept (below), the blocks are kept
// instead. Returns the end of what was given back (begin when nothing was), where the next
// part begins.
void* releasePages(void* begin, void* end) noexcept;

// Pages handed on. While keeping is on, a freed block of one huge page and the blocks that
// releasePages gives up are kept, still backed by their pages, and the next block of one huge
// page that is allocated, or the untouched part of a buffer that fillWithKeptPages is given,
// takes them over: the pages move from one address to the other, neither given back to the
// system nor taken from it anew, which saves both the unmapping and the zeroing of new pages.
// Two buffers that take turns holding the same data, such as a large game's pieces and its
// snapshot, so pass the same pages back and forth. Turning keeping off gives back what is kept.
// Under AddressSanitizer nothing is kept.
void keepFreedBlocks(bool keep) noexcept;
// Puts kept pages into the whole 2 MiB blocks of [begin, end), which must be mapped memory of
// this process that has not been written yet and will be, such as the capacity of a vector
// beyond its size. Returns the end of what was filled (begin when nothing was).
void* fillWithKeptPages(void* begin, void* end) noexcept;

// The allocator of such buffers. Elements are default-initialised: a buffer made to be written
// whole, such as the pixels of a picture being decoded, is not filled first.
template <class T>
class LargeAllocator {
public:
    using value_type = T;

    LargeAllocator() = default;
    template <class U>
    LargeAllocator(const LargeAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) {
        if (n > std::numeric_limits<std::size_t>::max() / sizeof(T))
            throw std::bad_array_new_length();
        return static_cast<T*>(allocateLarge(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept { freeLarge(p, n * sizeof(T)); }

    template <class U>
    void construct(U* p) noexcept {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }

    friend bool operator==(const LargeAllocator&, const LargeAllocator&) { return true; }
};

}  // namespace platform
