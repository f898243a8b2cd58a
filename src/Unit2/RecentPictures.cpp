// Keeping the recent pictures' list short and free of repeats.
#include "Unit2/RecentPictures.h"

#include <algorithm>

namespace varno {

std::vector<std::string> WithRecentPicture(std::vector<std::string> list,
                                           const std::string& opened) {
    // Taking out any earlier entry of the same name first means a reopened picture moves to the
    // head instead of appearing twice.
    list = WithoutRecentPicture(std::move(list), opened);
    // This also drops empty names already in the list, not just an empty `opened`.
    std::erase(list, std::string());
    if (!opened.empty()) {
        list.insert(list.begin(), opened);
    }
    // Trimming after the insert drops the oldest: eight entries plus a new name leaves the former
    // last one out.
    if (list.size() > kRecentPictureCount) {
        list.resize(kRecentPictureCount);
    }
    return list;
}

std::vector<std::string> WithoutRecentPicture(std::vector<std::string> list,
                                              const std::string& gone) {
    std::erase(list, gone);
    return list;
}

}  // namespace varno
