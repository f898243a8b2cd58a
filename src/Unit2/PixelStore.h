// The memory of large pictures, kept for the next picture of the same size when freed.
#pragma once

#include <cstddef>
#include <memory>

namespace varno {

// Stores from this size on are kept when freed, and handed out again.
inline constexpr std::size_t kKeptStoreBytes = std::size_t{32} << 20;

// Memory for `bytes` bytes of pixels, not cleared, aligned for any pixel type; freed (or kept)
// when the last owner lets it go. A fresh large store costs the system's clearing of every page
// before the first write, about as much as a pass over the picture; a session's pictures, and
// the steps of one picture's road, are mostly of one size, so a store just freed is used again.
// At most two freed stores are kept, each given only to a request of its very size.
std::shared_ptr<std::byte[]> AllocatePixelStore(std::size_t bytes);

// Frees the stores kept for later (when memory is wanted elsewhere).
void ReleaseKeptPixelStores();

}  // namespace varno
