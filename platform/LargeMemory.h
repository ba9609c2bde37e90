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
// memory behind. Other blocks come from the heap. Throws std::bad_alloc when there is no memory.
void* allocateLarge(std::size_t bytes);
void freeLarge(void* block, std::size_t bytes) noexcept;

// Asks for huge pages over the part of [begin, begin + bytes) that they can cover, for a large
// buffer that came from elsewhere.
void adviseHugePages(void* begin, std::size_t bytes) noexcept;
// Gives the whole 2 MiB blocks inside [begin, end) back to the system; the range stays usable
// and reads as zero afterwards. For a large buffer whose front has been read and will not be
// read again. Whole blocks only: giving back part of a huge page splits it, which costs far
// more than the memory is worth. Returns the end of what was given back (begin when nothing
// was), where the next part begins.
void* releasePages(void* begin, void* end) noexcept;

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
