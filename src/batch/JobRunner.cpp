/*
 * Hands out indices through one shared atomic counter to the caller and up to jobs − 1 helper
 * threads, each taking the next index whenever it is free.
 */
#include "batch/JobRunner.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

namespace varno::batch {

void RunJobs(std::size_t count, int jobs, const std::function<void(std::size_t)>& work) {
    std::atomic<std::size_t> next{0};
    const auto takeFiles = [&] {
        for (std::size_t i = next.fetch_add(1); i < count; i = next.fetch_add(1)) {
            work(i);
        }
    };
    const auto threads = std::min<std::size_t>(static_cast<std::size_t>(std::max(jobs, 1)), count);
    std::vector<std::jthread> helpers;
    for (std::size_t helper = 1; helper < threads; ++helper) {
        try {
            helpers.emplace_back(takeFiles);
        } catch (const std::system_error&) {
            break;
        }
    }
    // The caller works too; leaving the function destroys the jthreads, which joins them, so it
    // returns only once every index is done.
    takeFiles();
}

}  // namespace varno::batch
