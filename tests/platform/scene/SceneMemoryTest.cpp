#include <cstdint>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "scene/SceneMemory.h"

namespace {
struct Piece {
    void* p;
    std::size_t bytes;
    std::size_t align;
};
}  // namespace

// Every size a scene's lists and objects ask for comes back at the alignment asked, from the
// pools (no batch open) and past the end of a small batch.
TEST(SceneMemory, EveryAllocationIsAlignedAsAsked) {
    for (const bool inBatch : {false, true}) {
        std::vector<Piece> pieces;
        {
            std::optional<SceneMemory::Batch> batch;
            if (inBatch) batch.emplace(256);
            for (const std::size_t align : {std::size_t{8}, std::size_t{16}, std::size_t{32}, std::size_t{64}})
                for (std::size_t bytes = 1; bytes <= 600; ++bytes)
                    for (int k = 0; k < 3; ++k) {
                        void* p = SceneMemory::allocate(bytes, align);
                        ASSERT_NE(p, nullptr);
                        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % align, 0u)
                            << bytes << " bytes at " << align << (inBatch ? " in a batch" : " from the pools");
                        pieces.push_back({p, bytes, align});
                    }
        }
        for (const Piece& piece : pieces) SceneMemory::deallocate(piece.p, piece.bytes, piece.align);
    }
}
