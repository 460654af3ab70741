#pragma once
// What the readers' libFuzzer targets share: a cell block of a chosen size
// from the store's ladder, and a hash of the dataset that a refused input
// must leave as it was. Header-only, for run_fuzz.sh builds each target from
// its own list of sources.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "data/dataset_store.h"
#include "state/global_state.h"

namespace fuzz_store {

// The smallest blocks of the store's ladder, by two bits of an input's first
// byte: 1000 x 910 cells (twice), 60 x 20 cells, 2000 x 920 cells. The small
// ones make the limits of errors 9 and 10 reachable with short inputs.
inline std::size_t blockLimit(unsigned bits)
{
    static const std::size_t limits[] = {1000u * 910u * CELL_BYTES, 1000u * 910u * CELL_BYTES,
                                         60u * 20u * CELL_BYTES, 2000u * 920u * CELL_BYTES};
    return limits[bits & 3];
}

inline std::size_t g_blockLimit = 0;
inline void* limited(std::size_t bytes) { return bytes <= g_blockLimit ? std::calloc(bytes, 1) : nullptr; }

// Gives the store a block of at most `limit` bytes, unless it holds one of
// that limit already. False when no block could be had.
inline bool attachStore(std::size_t limit)
{
    if (GLOBAL_VAR.DATA.CELL_STORE && limit == g_blockLimit) return true;
    g_blockLimit = limit;
    setCellAllocator(limited);
    unsigned char* handle = nullptr;
    ALLOCMEM(handle);
    if (!handle) return false;
    // A new block holds no data: what an earlier input loaded is gone with the old one.
    GLOBAL_VAR.DATA.N_VARS = 0;
    GLOBAL_VAR.DATA.N_CASES = 0;
    return true;
}

// FNV-1a, fed piece by piece.
struct Hash {
    std::uint64_t h = 1469598103934665603ull;
    void mix(const void* p, std::size_t n)
    {
        const auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
};

// The dataset's counts, block, types, names and every cell in use.
inline void mixDataset(Hash& hash)
{
    const Dataset& d = GLOBAL_VAR.DATA;
    hash.mix(&d.N_VARS, sizeof d.N_VARS);
    hash.mix(&d.N_CASES, sizeof d.N_CASES);
    hash.mix(&d.MAX_VARS, sizeof d.MAX_VARS);
    hash.mix(&d.CELL_STORE, sizeof d.CELL_STORE);
    hash.mix(d.VAR_TYPE, sizeof d.VAR_TYPE);
    hash.mix(d.VAR_NAME, sizeof d.VAR_NAME);
    for (int c = 1; c <= d.N_CASES; ++c)
        hash.mix(d.CELL_STORE + static_cast<std::size_t>(c - 1) * d.MAX_VARS * CELL_BYTES,
                 static_cast<std::size_t>(d.N_VARS) * CELL_BYTES);
}

}  // namespace fuzz_store
