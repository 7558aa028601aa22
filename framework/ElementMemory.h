#pragma once
// The memory of elements.
//
// A loaded plan holds hundreds of thousands of elements, most of them alive
// as long as the plan.  Taken one by one from the global allocator, every
// new 4 KiB page they land on costs a page fault when it is first touched.
// TElement takes them from a BlockPool instead: chunks of 2 MiB obtained
// from the system in one piece, on a huge-page boundary and marked for huge
// pages, so where the system grants them the first touch of a chunk costs a
// single fault.
//
// A block's size is rounded up to a size class (a multiple of 16 bytes).
// A freed block goes onto the free list of its class and is handed out again
// by the next allocation of that class (the next compartment loaded reuses
// the memory of the one freed); a pool keeps its chunks as long as it lives,
// and the elements' pool lives as long as the program.
//
// Blocks above the largest class go to the global allocator, and so does
// every element in a build with AddressSanitizer, which finds use after free
// and overflows of elements only in memory it hands out itself.
#include <array>
#include <atomic>
#include <cstddef>
#include <vector>

namespace fw {

// Blocks of size classes carved from large chunks; thread-safe.
class BlockPool {
public:
    static constexpr std::size_t kGranule = 16;         // size classes are its multiples
    static constexpr std::size_t kLargestClass = 4096;  // larger blocks are not pooled
    static constexpr std::size_t kChunkSize = std::size_t{2} << 20;

    BlockPool() = default;
    ~BlockPool();  // gives the chunks back to the system
    BlockPool(const BlockPool&) = delete;
    BlockPool& operator=(const BlockPool&) = delete;

    // Whether blocks of the size come from the pool (1 to kLargestClass bytes).
    static bool Pooled(std::size_t size) { return size > 0 && size <= kLargestClass; }

    // A block of at least `size` bytes (pooled), aligned to 16 bytes: a freed
    // block of its class when there is one, else new memory.  Raises
    // std::bad_alloc when the system gives no further chunk.
    void* Allocate(std::size_t size);
    // Puts the block back on the free list of its class; `size` is the one
    // it was allocated with.
    void Release(void* block, std::size_t size) noexcept;

    // The chunks obtained so far.
    std::size_t ChunkCount();

private:
    static std::size_t ClassOf(std::size_t size) { return (size - 1) / kGranule; }

    // A freed block holds the link to the next free block of its class.
    struct FreeBlock {
        FreeBlock* next;
    };

    // The lock of the lists and the newest chunk.  It is held for a few
    // instructions at a time and a loader takes blocks from one thread, so
    // it is mostly free: taking it is then one atomic exchange and giving it
    // back one store (a std::mutex costs two library calls more per block).
    // A thread that finds it taken yields until it is given back.
    class Lock {
    public:
        void lock() noexcept;
        void unlock() noexcept { taken_.store(false, std::memory_order_release); }

    private:
        std::atomic<bool> taken_{false};
    };

    Lock lock_;
    std::array<FreeBlock*, kLargestClass / kGranule> free_{};  // one list per class
    char* unused_ = nullptr;  // the part of the newest chunk not handed out yet
    char* end_ = nullptr;
    std::vector<void*> chunks_;
};

// The memory of elements (TElement's operator new and delete): the
// program's pool, or the global allocator under AddressSanitizer and for
// blocks the pool does not take.
void* AllocateElement(std::size_t size);
void ReleaseElement(void* block, std::size_t size) noexcept;
// Whether elements come from the pool in this build.
bool ElementsArePooled();

// A standard allocator on the elements' memory, for the small blocks an
// element keeps beside itself (its owner list, the colours of its
// attributes): they then share the pool's chunks with the elements.
template <class T>
class ElementAllocator {
public:
    static_assert(alignof(T) <= BlockPool::kGranule, "the pool aligns blocks to 16 bytes");
    using value_type = T;

    ElementAllocator() = default;
    template <class U>
    ElementAllocator(const ElementAllocator<U>&) noexcept {}  // NOLINT: rebinding is implicit

    T* allocate(std::size_t n) { return static_cast<T*>(AllocateElement(n * sizeof(T))); }
    void deallocate(T* block, std::size_t n) noexcept { ReleaseElement(block, n * sizeof(T)); }

    template <class U>
    bool operator==(const ElementAllocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace fw
