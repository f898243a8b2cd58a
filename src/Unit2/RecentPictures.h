// The list of the pictures opened last, newest first, as the File menu shows it.
#pragma once

#include <string>
#include <vector>

namespace varno {

inline constexpr std::size_t kRecentPictureCount = 8;

// The list with `opened` at its head, any former entry of the same name taken out, and no
// more than kRecentPictureCount entries; empty names are dropped.
std::vector<std::string> WithRecentPicture(std::vector<std::string> list,
                                           const std::string& opened);

// The list without `gone`.
std::vector<std::string> WithoutRecentPicture(std::vector<std::string> list,
                                              const std::string& gone);

}  // namespace varno
