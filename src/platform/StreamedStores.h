// Picture rows written with streaming stores, past the caches: a picture far larger than the
// caches, stored through them, is first read line by line from memory only to be overwritten.
#pragma once

#if defined(__x86_64__)
#include <emmintrin.h>
#endif

namespace varno {

// Orders this thread's streaming stores before whatever it does next: every thread that wrote
// rows so calls it before it hands them on.
inline void FinishStreamedStores() {
#if defined(__x86_64__)
    _mm_sfence();
#endif
}

}  // namespace varno
