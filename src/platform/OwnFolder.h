#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// Small files of the program's own folder: the folder is made with mode
// 0700 and kept so, refused when another user owns it, and nothing in it
// is reached through a link. A file is written beside its place and
// renamed there, so a reader sees the old contents or the new, never part.
namespace platform::ownfolder {

// The contents, or nothing when the file is missing, not a plain file, or
// cannot be read.
std::optional<std::string> Read(const std::filesystem::path& folder, const std::string& name);
// Makes the folder when missing; whether the file now holds `bytes`.
[[nodiscard]] bool Write(const std::filesystem::path& folder, const std::string& name, std::string_view bytes);
void Remove(const std::filesystem::path& folder, const std::string& name);

}  // namespace platform::ownfolder
