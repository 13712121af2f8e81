// DosFiles::Resolve over a drive folder full of symbolic links. Input: the
// DOS path NUL then lines "NAME -> TARGET", each a further link made below
// the drive's FUZZ folder for this one run (any target, inside or out).
//
// Promises: a path that resolves lies inside its drive's folder, and so does
// what its existing parts lead to once every link is followed; a name with
// a control byte resolves to nothing. The drives: C:, its WINDOWS folder as
// D: (so that C: is outside D:), and E: reached through a link to C:'s
// folder.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "FuzzSupport.h"
#include "platform/system/Platform.h"
#include "support/TempDrive.h"

namespace {

using fuzzsupport::InsideFolder;
using fuzzsupport::Require;
namespace fs = std::filesystem;

// Links of every kind the resolution has to see through: inside, out,
// relative, absolute, to links, in loops, dangling, and one to a folder
// whose name begins like the drive's.
void MakeLinks(const testsupport::TempDrive& temp) {
    const fs::path c = temp.DriveFolder();
    temp.WriteFile("WINDOWS/SYSTEM/VMM32.VXD", "vxd");
    temp.WriteFile("WINDOWS/WIN.INI", "[windows]\r\n");
    temp.WriteFile("MSDOS.SYS", "[Options]\r\nBootGUI=1\r\n");
    temp.WriteFile(temp.Root() / "secret.txt", "outside");
    temp.WriteFile(temp.Root() / "drive-Cx" / "SECRET.TXT", "beside");
    fs::create_directories(c / "LINKS");
    const std::pair<const char*, fs::path> links[] = {
        {"IN", "../WINDOWS"},
        {"ABSIN", c / "WINDOWS"},
        {"UP", ".."},
        {"OUT", "../.."},
        {"ABSOUT", temp.Root()},
        {"SECRET", "../../secret.txt"},
        {"BESIDE", "../../drive-Cx"},
        {"ROOT", "/"},
        {"ETC", "/etc"},
        {"LOOP", "LOOP"},
        {"LOOPA", "LOOPB"},
        {"LOOPB", "LOOPA"},
        {"DANGLING", "NOWHERE"},
        {"CHAIN", "IN"},
        {"CHAINOUT", "OUT"},
        {"SYSFILE", "../MSDOS.SYS"},
        {"DEEP", "../WINDOWS/SYSTEM/../../LINKS/OUT"},
    };
    for (const auto& [name, target] : links) fs::create_symlink(target, c / "LINKS" / name);
    fs::create_directory_symlink(c, temp.Root() / "via-link");
}

struct Setting {
    Setting() {
        MakeLinks(temp);
        auto config = temp.Config();
        config.drives.Unmap('Z');  // "/" holds everything; it proves nothing
        config.drives.Map('D', temp.DriveFolder() / "WINDOWS");
        config.drives.Map('E', temp.Root() / "via-link");
        platform = std::make_unique<platform::Platform>(std::move(config));
    }
    testsupport::TempDrive temp;
    std::unique_ptr<platform::Platform> platform;
};

void MakeFuzzLinks(const fs::path& folder, std::string_view lines) {
    std::error_code error;
    fs::create_directory(folder, error);
    for (std::size_t start = 0; start < lines.size();) {
        std::size_t end = lines.find('\n', start);
        if (end == std::string_view::npos) end = lines.size();
        const std::string_view line = lines.substr(start, end - start);
        start = end + 1;
        const std::size_t arrow = line.find(" -> ");
        if (arrow == std::string_view::npos) continue;
        const fs::path name = fuzzsupport::PlainRelativePath(line.substr(0, arrow));
        if (name.empty()) continue;
        if (fuzzsupport::MakeFolders(folder, name.parent_path(), fs::perms::unknown))
            fs::create_symlink(std::string(line.substr(arrow + 4)), folder / name, error);
    }
}

bool HoldsControlByte(std::string_view text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) < 0x20) return true;
    return false;
}

void Check(const platform::Platform& platform, const std::string& dosPath) {
    const platform::DosFiles& files = platform.Files();
    const auto resolved = files.Resolve(dosPath);
    (void)files.Exists(dosPath);
    (void)files.GetAttributes(dosPath);
    if (!resolved) return;
    Require(!HoldsControlByte(dosPath), "a name with a control byte resolves to nothing", dosPath);
    const auto drive = platform.Drives().Find(static_cast<char>(dosPath[0] & ~0x20));
    Require(drive.has_value(), "only a mapped drive resolves");
    const std::string root = fs::canonical(drive->root).string();
    Require(InsideFolder(resolved->string(), root), "the path lies inside the drive's folder",
            dosPath + " -> " + resolved->string());
    std::error_code error;
    const fs::path followed = fs::weakly_canonical(*resolved, error);
    Require(error || InsideFolder(followed.string(), root), "what the path leads to lies inside the drive's folder",
            dosPath + " -> " + followed.string());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Setting setting;
    const auto fields = fuzzsupport::Fields(data, size, 2);
    const std::string& dosPath = fields[0];
    const fs::path fuzzFolder = setting.temp.DriveFolder() / "FUZZ";
    MakeFuzzLinks(fuzzFolder, fields[1]);

    Check(*setting.platform, dosPath);
    std::error_code error;
    fs::remove_all(fuzzFolder, error);
    return 0;
}
