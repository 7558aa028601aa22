#include "framework/ElementMemory.h"

#include <sys/mman.h>

#include <cstdint>
#include <mutex>
#include <new>
#include <thread>

// AddressSanitizer is announced by GCC through the macro, by Clang through
// the feature test.
#if defined(__SANITIZE_ADDRESS__)
#define FP_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FP_ADDRESS_SANITIZER 1
#endif
#endif

namespace fw {

namespace {

// A chunk on a huge-page boundary (the size of a huge page): twice its size
// is mapped and the parts before and after it are given back.
void* ObtainChunk() {
    constexpr std::size_t size = BlockPool::kChunkSize;
    void* mapped = ::mmap(nullptr, 2 * size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t chunk = (start + size - 1) & ~(std::uintptr_t{size} - 1);
    if (chunk > start) ::munmap(mapped, chunk - start);
    const std::uintptr_t after = chunk + size;
    if (start + 2 * size > after) ::munmap(reinterpret_cast<void*>(after), start + 2 * size - after);
    // Only a hint: without huge pages the chunk is faulted in page by page.
    ::madvise(reinterpret_cast<void*>(chunk), size, MADV_HUGEPAGE);
    return reinterpret_cast<void*>(chunk);
}

}  // namespace

void BlockPool::Lock::lock() noexcept {
    while (taken_.exchange(true, std::memory_order_acquire))
        while (taken_.load(std::memory_order_relaxed)) std::this_thread::yield();
}

BlockPool::~BlockPool() {
    for (void* chunk : chunks_) ::munmap(chunk, kChunkSize);
}

void* BlockPool::Allocate(std::size_t size) {
    const std::size_t cls = ClassOf(size);
    std::lock_guard lock(lock_);
    if (FreeBlock* block = free_[cls]) {
        free_[cls] = block->next;
        return block;
    }
    const std::size_t rounded = (cls + 1) * kGranule;
    if (static_cast<std::size_t>(end_ - unused_) < rounded) {
        // The rest of the chunk, smaller than the block, stays unused.
        chunks_.reserve(chunks_.size() + 1);
        unused_ = static_cast<char*>(ObtainChunk());
        end_ = unused_ + kChunkSize;
        chunks_.push_back(unused_);
    }
    void* block = unused_;
    unused_ += rounded;
    return block;
}

void BlockPool::Release(void* block, std::size_t size) noexcept {
    const std::size_t cls = ClassOf(size);
    std::lock_guard lock(lock_);
    free_[cls] = ::new (block) FreeBlock{free_[cls]};
}

std::size_t BlockPool::ChunkCount() {
    std::lock_guard lock(lock_);
    return chunks_.size();
}

// --- the elements' pool ---------------------------------------------------------------

#ifdef FP_ADDRESS_SANITIZER
bool ElementsArePooled() { return false; }
void* AllocateElement(std::size_t size) { return ::operator new(size); }
void ReleaseElement(void* block, std::size_t size) noexcept { ::operator delete(block, size); }
#else
namespace {
// Never destroyed: an element may be freed by a destructor of static
// storage after every pool object would have ended.
BlockPool& ElementPool() {
    static BlockPool* const pool = new BlockPool;
    return *pool;
}
}  // namespace

bool ElementsArePooled() { return true; }

void* AllocateElement(std::size_t size) {
    return BlockPool::Pooled(size) ? ElementPool().Allocate(size) : ::operator new(size);
}

void ReleaseElement(void* block, std::size_t size) noexcept {
    if (!block) return;
    if (BlockPool::Pooled(size))
        ElementPool().Release(block, size);
    else
        ::operator delete(block, size);
}
#endif

}  // namespace fw
