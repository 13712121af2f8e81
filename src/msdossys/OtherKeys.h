#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace msdossys {

// What a new MSDOS.SYS keeps of the file it replaces besides the keys of the
// table: the key lines of [Options] and [Paths] that the table does not
// know, and every other section with its key lines, each line in its own
// order and spelling (ANSI, as the file has it). Comments, blank lines,
// lines outside any section and further lines of a known key (a second
// "BootMenu=", a "bootmenu=") are not kept: the writer's own lines stand for
// those keys.
struct OtherKeys {
    std::vector<std::string> options;
    std::vector<std::string> paths;
    // Each: its header line, then its key lines. Sections of one name, told
    // apart without regard to case, are one, under the first header.
    std::vector<std::vector<std::string>> sections;

    bool empty() const { return options.empty() && paths.empty() && sections.empty(); }
};

[[nodiscard]] OtherKeys OtherKeysOf(std::string_view file);

}  // namespace msdossys
