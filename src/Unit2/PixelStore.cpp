// The kept stores: a small list under a lock. Under AddressSanitizer nothing is kept, so that a
// use after free is still found.
#include "Unit2/PixelStore.h"

#include <array>
#include <mutex>
#include <new>
#include <utility>

#include "Unit2/HugePages.h"

namespace varno {
namespace {

constexpr std::align_val_t kStoreAlignment{64};

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kKeepStores = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kKeepStores = false;
#else
constexpr bool kKeepStores = true;
#endif
#else
constexpr bool kKeepStores = true;
#endif

struct KeptStore {
    void* memory = nullptr;
    std::size_t bytes = 0;
};

// Trivially destructible, so never destroyed: pictures in static storage may still be freed
// into it while the program ends.
struct KeptStores {
    std::mutex lock;
    std::array<KeptStore, 2> stores{};  // [0] the older
};
constinit KeptStores kept{};

void FreeStore(void* memory) {
    ::operator delete(memory, kStoreAlignment);
}

void* TakeKept(std::size_t bytes) {
    const std::scoped_lock guard(kept.lock);
    for (KeptStore& store : kept.stores) {
        if (store.memory != nullptr && store.bytes == bytes) {
            return std::exchange(store.memory, nullptr);
        }
    }
    return nullptr;
}

void Keep(void* memory, std::size_t bytes) {
    KeptStore dropped;
    {
        const std::scoped_lock guard(kept.lock);
        auto& stores = kept.stores;
        if (stores[0].memory != nullptr && stores[1].memory != nullptr) {
            dropped = stores[0];  // the older one makes room
            stores[0] = stores[1];
            stores[1] = {};
        }
        (stores[0].memory == nullptr ? stores[0] : stores[1]) = {memory, bytes};
    }
    if (dropped.memory != nullptr) {
        FreeStore(dropped.memory);  // outside the lock: returning pages takes a while
    }
}

}  // namespace

std::shared_ptr<std::byte[]> AllocatePixelStore(std::size_t bytes) {
    const bool large = kKeepStores && bytes >= kKeptStoreBytes;
    void* memory = large ? TakeKept(bytes) : nullptr;
    if (memory == nullptr) {
        memory = ::operator new(bytes, kStoreAlignment);
        // Before the first write, and whoever the store serves later: walks across rows (the
        // disk analysis, turns) then miss the address cache far less often. Only whole huge
        // pages inside the store are asked for, so small stores are left as they are.
        AdviseHugePages(memory, bytes);
    }
    return {static_cast<std::byte*>(memory), [bytes, large](std::byte* store) {
                if (large) {
                    Keep(store, bytes);
                } else {
                    FreeStore(store);
                }
            }};
}

void ReleaseKeptPixelStores() {
    std::array<KeptStore, 2> released{};
    {
        const std::scoped_lock guard(kept.lock);
        released = std::exchange(kept.stores, {});
    }
    for (const KeptStore& store : released) {
        if (store.memory != nullptr) {
            FreeStore(store.memory);
        }
    }
}

}  // namespace varno
