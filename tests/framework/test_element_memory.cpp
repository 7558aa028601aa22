/*
 * Checks the memory pool behind the framework's elements, first alone and then through element
 * classes. The pool tests allocate blocks, hand them back with the size they were asked for, and
 * compare addresses, contents and chunk counts to see what was reused. They work on local pools,
 * so their counts start fresh, while the element test goes through new and delete and follows
 * whatever pooling setting is in force.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

#include "framework/ElementMemory.h"
#include "framework/Elements.h"

namespace {

using fw::BlockPool;

bool Aligned(const void* block) { return reinterpret_cast<std::uintptr_t>(block) % 16 == 0; }

TEST(BlockPool, SizesOfOneClassShareFreedBlocks) {
    struct Case {
        std::size_t freed, asked;
        bool same;
    };
    // The pairs fit sizes rounded up to a multiple of 16: 24 and 32 both need 32 bytes and share,
    // while 33 needs 48 and cannot take a freed block of 32. A larger freed block is not given to
    // a smaller class either, as 48 then 32 shows.
    const Case cases[] = {
        {1, 16, true},   {16, 1, true},    {24, 32, true},   {32, 17, true},
        {32, 33, false}, {48, 32, false},  {4096, 4081, true},
    };
    for (const Case& c : cases) {
        BlockPool pool;
        void* freed = pool.Allocate(c.freed);
        pool.Release(freed, c.freed);
        void* asked = pool.Allocate(c.asked);
        EXPECT_EQ(asked == freed, c.same) << c.freed << " then " << c.asked;
        EXPECT_TRUE(Aligned(asked));
    }
    EXPECT_FALSE(BlockPool::Pooled(0));
    EXPECT_TRUE(BlockPool::Pooled(BlockPool::kLargestClass));
    EXPECT_FALSE(BlockPool::Pooled(BlockPool::kLargestClass + 1));
}

TEST(BlockPool, LiveBlocksDoNotOverlapAndFreedOnesAreReusedBeforeNewChunks) {
    BlockPool pool;
    // More than one chunk's worth of blocks of mixed classes.
    const std::size_t sizes[] = {56, 392, 976, 8, 1272};
    std::vector<std::pair<char*, std::size_t>> blocks;
    std::size_t bytes = 0;
    for (std::size_t i = 0; bytes < 3 * BlockPool::kChunkSize; ++i) {
        const std::size_t size = sizes[i % std::size(sizes)];
        auto* block = static_cast<char*>(pool.Allocate(size));
        ASSERT_TRUE(Aligned(block));
        // Marks run from 0 to 250, so each fits in a byte and neighbouring blocks differ; an
        // overlap shows up as a wrong mark below.
        std::memset(block, static_cast<int>(i % 251), size);
        blocks.emplace_back(block, size);
        bytes += size;
    }
    const std::size_t chunks = pool.ChunkCount();
    EXPECT_GE(chunks, 3u);
    for (std::size_t i = 0; i < blocks.size(); ++i)
        for (std::size_t b = 0; b < blocks[i].second; ++b)
            ASSERT_EQ(blocks[i].first[b], static_cast<char>(i % 251)) << "block " << i << " overwritten";

    // Freed and allocated again in the same sizes: the same blocks, no new chunk.
    std::set<char*> freed;
    for (auto [block, size] : blocks) {
        pool.Release(block, size);
        freed.insert(block);
    }
    for (auto [block, size] : blocks) EXPECT_EQ(freed.count(static_cast<char*>(pool.Allocate(size))), 1u);
    EXPECT_EQ(pool.ChunkCount(), chunks);
}

TEST(BlockPool, ThreadsAllocateAndReleaseAtOnce) {
    BlockPool pool;
    constexpr int kThreads = 4;
    constexpr int kRounds = 200;
    constexpr int kBlocks = 100;
    // Each thread writes only its own element and the results are read after join(). A
    // std::vector<bool> would pack neighbours into shared bytes and race.
    std::array<bool, kThreads> intact{};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&pool, &intact, t] {
            bool ok = true;
            const std::size_t size = 48 + 16 * static_cast<std::size_t>(t % 2);  // two threads per class
            for (int r = 0; r < kRounds; ++r) {
                std::vector<unsigned char*> mine;
                for (int b = 0; b < kBlocks; ++b) {
                    auto* block = static_cast<unsigned char*>(pool.Allocate(size));
                    std::memset(block, t + 1, size);
                    mine.push_back(block);
                }
                for (unsigned char* block : mine) {
                    for (std::size_t i = 0; i < size; ++i) ok = ok && block[i] == t + 1;
                    pool.Release(block, size);
                }
            }
            intact[static_cast<std::size_t>(t)] = ok;
        });
    for (std::thread& thread : threads) thread.join();
    for (bool ok : intact) EXPECT_TRUE(ok);
    // At most 2 * 100 * 48 + 2 * 100 * 64 = 22400 bytes are live at once, so one chunk is enough
    // as long as released blocks are reused.
    EXPECT_EQ(pool.ChunkCount(), 1u);
}

// An element class larger than the largest class of the pool.
class TWideElement : public TElement {
    FP_CLASS(TWideElement, TElement)
public:
    // The payload alone fills the largest class, so together with the base's fields the object
    // exceeds it.
    std::array<char, BlockPool::kLargestClass> payload{};
};
FP_DEFINE_CLASS(TWideElement)

TEST(ElementMemory, ElementsOfEverySizeAreMadeAndFreed) {
    auto* named = new TNameElement("a");
    auto* wide = new TWideElement;
    wide->payload.back() = 'x';
    TElement* const freed = named;
    delete named;
    delete wide;
    // The next element of the class takes the freed block when elements are pooled.
    auto* next = new TNameElement("b");
    if (fw::ElementsArePooled()) EXPECT_EQ(next, freed);
    EXPECT_EQ(next->GetName(), "b");
    delete next;
}

}  // namespace
