#pragma once
// What the fuzz targets share: how an input is taken apart, and how a broken
// promise stops the run so that libFuzzer keeps the input that broke it.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace fuzzsupport {

// The input as `count` fields: each up to the next NUL, the last one the
// whole rest (a file may hold NULs of its own). Missing fields are empty.
// make-corpus.sh writes the seeds in this form.
inline std::vector<std::string> Fields(const std::uint8_t* data, std::size_t size, std::size_t count) {
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> fields;
    while (fields.size() + 1 < count) {
        const std::size_t end = rest.find('\0');
        fields.emplace_back(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    }
    fields.emplace_back(rest);
    return fields;
}

// Aborts with the promise that did not hold; libFuzzer saves the input.
inline void Require(bool holds, const char* promise, std::string_view detail = {}) {
    if (holds) return;
    std::fprintf(stderr, "fuzz: broken promise: %s\n", promise);
    if (!detail.empty()) std::fprintf(stderr, "fuzz: %.*s\n", static_cast<int>(detail.size()), detail.data());
    std::abort();
}

// True when `inner` is `outer` or lies below it, both absolute and
// canonical: compared as texts, so that it does not share the code it checks.
inline bool InsideFolder(const std::string& inner, const std::string& outer) {
    if (outer == "/") return true;
    return inner == outer ||
           (inner.size() > outer.size() && inner.compare(0, outer.size(), outer) == 0 && inner[outer.size()] == '/');
}

// A relative path of the text's "/"-separated parts, without "." or ".."
// parts, so that it stays below the folder it is joined to; empty when none.
inline std::filesystem::path PlainRelativePath(std::string_view text) {
    std::filesystem::path name;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('/', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view part = text.substr(start, end - start);
        if (!part.empty() && part != "." && part != "..") name /= std::string(part);
        start = end + 1;
    }
    return name;
}

// The folders on the way made as real folders, given the mode unless it is
// perms::unknown: never through a link made before, which could lead
// anywhere outside the temporary folder.
inline bool MakeFolders(const std::filesystem::path& folder, const std::filesystem::path& relative,
                        std::filesystem::perms mode = std::filesystem::perms::owner_all) {
    namespace fs = std::filesystem;
    fs::path at = folder;
    for (const auto& part : relative) {
        at /= part;
        std::error_code error;
        const auto status = fs::symlink_status(at, error);
        if (fs::is_directory(status)) continue;
        if (fs::exists(status) || !fs::create_directory(at, error)) return false;
        if (mode != fs::perms::unknown) fs::permissions(at, mode, error);
    }
    return true;
}

}  // namespace fuzzsupport
