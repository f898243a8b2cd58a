// Files worked on side by side: each of the job threads takes the next file when it is free.
#pragma once

#include <cstddef>
#include <functional>

namespace varno::batch {

// Calls work(i) once for every i in [0, count), on at most jobs threads (the calling one
// among them), and returns when all are done. So no more than jobs files are in memory at
// once. work must not throw. Threads that cannot be started leave their files to the others.
void RunJobs(std::size_t count, int jobs, const std::function<void(std::size_t)>& work);

}  // namespace varno::batch
