// Large fresh buffers backed by huge pages where the system offers them on request (Linux
// madvise; a hint that does nothing elsewhere).
#pragma once

#include <cstddef>

namespace varno {

// Asks the system to back the whole 2 MiB pages inside [data, data + bytes) with huge pages
// before they are first written: a 100-megabyte picture then takes fifty page faults instead
// of tens of thousands. Only a hint; does nothing where it is not offered.
void AdviseHugePages(void* data, std::size_t bytes) noexcept;

// Maps [data, data + bytes) writable now, without changing a byte, so that a thread filling
// the buffer later finds its pages ready: the system's clearing of fresh pages is then done by
// the calling thread, on another core. Safe while other threads write the buffer. Only a
// hint; does nothing where it is not offered.
void PopulateForWriting(void* data, std::size_t bytes) noexcept;

}  // namespace varno
