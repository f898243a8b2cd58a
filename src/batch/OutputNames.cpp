/*
 * Names each output from its input's file name, suffix and extension, then checks the whole batch
 * at once. A target equivalent to any input fails, and so does a target whose normalised absolute
 * path an earlier input already claimed. An existing target is skipped unless overwriting is
 * allowed. The checks run in input order, so the first input to claim a path keeps it.
 */
#include "batch/OutputNames.h"

#include <filesystem>
#include <map>
#include <system_error>

namespace varno::batch {
namespace {

namespace fs = std::filesystem;

// The same file under another name too: links, "./", "..".
bool SameFile(const fs::path& a, const fs::path& b) {
    std::error_code error;
    // A target that does not exist yet makes equivalent report an error, so it counts as no match.
    return fs::equivalent(a, b, error) && !error;
}

std::string Key(const fs::path& path) {
    std::error_code error;
    const fs::path absolute = fs::absolute(path, error);
    // When absolute fails, the path as given is used; lexical normalisation folds "a/./b" and
    // "a/../b" but not links, which SameFile catches only for files that exist.
    return (error ? path : absolute).lexically_normal().string();
}

}  // namespace

bool EndsInBmp(const std::string& name) {
    if (name.size() < 4) {
        return false;
    }
    std::string end = name.substr(name.size() - 4);
    for (char& c : end) {
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return end == ".bmp";
}

std::optional<std::string> PictureExtensionOf(const std::string& name) {
    const std::size_t dot = name.rfind('.');
    // A dot before the last '/' belongs to a directory name, so "out.d/sun" has no extension.
    if (dot == std::string::npos || name.find('/', dot) != std::string::npos) {
        return std::nullopt;
    }
    std::string extension = name.substr(dot);
    for (char& c : extension) {
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    for (const char* known : {".bmp", ".png", ".tif", ".tiff", ".fits", ".fit", ".fts", ".jpg",
                              ".jpeg"}) {
        if (extension == known) {
            // The extension is returned in its original case, so "sun.BMP" keeps ".BMP" in
            // OutputFileName.
            return name.substr(dot);
        }
    }
    return std::nullopt;
}

std::string OutputFileName(const std::string& inputFileName, const std::string& suffix,
                           const std::optional<std::string>& extension) {
    if (const auto own = PictureExtensionOf(inputFileName)) {
        const std::size_t stem = inputFileName.size() - own->size();
        return inputFileName.substr(0, stem) + suffix + extension.value_or(*own);
    }
    return inputFileName + suffix + extension.value_or(".bmp");
}

bool OutputIsFile(const std::string& output, std::size_t inputCount) {
    return inputCount == 1 && PictureExtensionOf(output).has_value();
}

std::vector<PlannedOutput> PlanOutputs(const std::vector<std::string>& inputs,
                                       const std::string& output, const std::string& suffix,
                                       bool overwrite,
                                       const std::optional<std::string>& extension) {
    std::vector<PlannedOutput> plans(inputs.size());
    std::map<std::string, std::string> claimedBy;
    const bool toFile = OutputIsFile(output, inputs.size());
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        PlannedOutput& plan = plans[i];
        const fs::path input(inputs[i]);
        const fs::path target =
            toFile ? fs::path(output)
                   : fs::path(output) /
                                 OutputFileName(input.filename().string(), suffix, extension);
        plan.path = target.string();
        for (const std::string& other : inputs) {
            if (SameFile(target, other)) {
                plan.failure = "the output " + plan.path + " would replace the input " + other +
                               (toFile ? "" : " (choose another directory or a --suffix)");
                break;
            }
        }
        if (!plan.failure) {
            // With inputs "a/sun.png" and "b/sun.png" going into one directory, both target
            // "out/sun_c.png", so the second fails and names the first.
            const auto [claim, fresh] = claimedBy.emplace(Key(target), inputs[i]);
            if (!fresh) {
                plan.failure =
                    "the output " + plan.path + " is also the output of " + claim->second;
            }
        }
        std::error_code error;
        // symlink_status counts a dangling link as existing, so such a target is skipped rather
        // than written through the link.
        if (!plan.failure && !overwrite && fs::exists(fs::symlink_status(target, error))) {
            plan.skip = plan.path + " exists (--overwrite replaces it)";
        }
    }
    return plans;
}

}  // namespace varno::batch
