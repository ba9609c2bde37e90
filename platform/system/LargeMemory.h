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
// Gives the free pages within the heap back to the system. The pieces of a game are blocks of
// about a megabyte, which the heap takes once blocks of that size have been freed; when a new
// game replaces them, the holes they leave would otherwise stay resident and grow from game to
// game. Costs a millisecond or two after a large game.
void returnFreeHeapMemory() noexcept;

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
