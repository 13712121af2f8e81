// A drive's record in the program's own folder (its original, history and
// index), as another program or a damaged disk may have left it. Input: the
// index NUL the drive's description NUL lines that plant files in the record
// ("NAME=TEXT", "NAME@SIZE" for a file of that many zero bytes, "NAME ->
// TARGET" for a symbolic link; NAME below the record, e.g.
// "history/H000001.SYS") NUL the drive's MSDOS.SYS.
//
// Promises: nothing outside the record changes (a file a link points to
// keeps its bytes and mode); no file over the size limit is read; the
// entries are numbered 1, 2, ...; a write whose keeping failed leaves MSDOS.SYS as it was; a write
// that is done finds the file it replaced among the entries (when they can
// be listed), and a second write of the same file adds nothing.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "FuzzSupport.h"
#include "msdossys/DriveStore.h"
#include "msdossys/History.h"
#include "msdossys/MsdosSysFile.h"
#include "platform/system/Platform.h"
#include "support/TempDrive.h"

namespace {

using fuzzsupport::Require;
namespace fs = std::filesystem;

constexpr std::uintmax_t kLargestPlanted = 20u << 20;  // sparse, beyond the limit

struct Setting {
    Setting() {
        temp.WriteFile(temp.Root() / "outside.txt", "outside");
        ::chmod((temp.Root() / "outside.txt").c_str(), 0640);
        auto config = temp.Config();
        config.drives.Unmap('Z');
        platform = std::make_unique<platform::Platform>(std::move(config));
    }
    testsupport::TempDrive temp;
    std::unique_ptr<platform::Platform> platform;
};

void Plant(const testsupport::TempDrive& temp, const fs::path& record, std::string_view lines) {
    for (std::size_t start = 0; start < lines.size();) {
        std::size_t end = lines.find('\n', start);
        if (end == std::string_view::npos) end = lines.size();
        const std::string_view line = lines.substr(start, end - start);
        start = end + 1;
        const std::size_t arrow = line.find(" -> "), at = line.find('@'), eq = line.find('=');
        const std::size_t cut = std::min({arrow, at, eq});
        if (cut == std::string_view::npos) continue;
        const fs::path name = fuzzsupport::PlainRelativePath(line.substr(0, cut));
        if (name.empty() || !fuzzsupport::MakeFolders(record, name.parent_path())) continue;
        const fs::path file = record / name;
        std::error_code error;
        if (cut == arrow) {
            fs::create_symlink(std::string(line.substr(arrow + 4)), file, error);
        } else if (cut == at) {
            std::uintmax_t size = 0;
            for (const char c : line.substr(at + 1)) {
                if (c < '0' || c > '9') break;
                size = std::min(kLargestPlanted, size * 10 + static_cast<unsigned>(c - '0'));
            }
            if (fs::exists(fs::symlink_status(file, error))) continue;
            temp.WriteFile(file, "");
            fs::resize_file(file, size, error);
        } else if (!fs::exists(fs::symlink_status(file, error))) {
            temp.WriteFile(file, std::string(line.substr(eq + 1)));
        }
    }
}

struct Outside {
    std::string bytes;
    mode_t mode = 0;
};

Outside LookOutside(const Setting& setting) {
    struct stat st {};
    ::stat((setting.temp.Root() / "outside.txt").c_str(), &st);
    return {setting.temp.ReadFile(setting.temp.Root() / "outside.txt").value_or("<gone>"), st.st_mode};
}

void CheckEntries(const msdossys::DriveStore& store) {
    const auto entries = store.Entries();
    if (!entries) return;
    int number = 0;
    for (const auto& entry : *entries) {
        Require(entry.number == ++number, "entries are numbered 1, 2, ...");
        Require(entry.original == (entry.file == "MSDOS.BAK"), "only the original is the original");
        if (const auto bytes = store.Bytes(entry))
            Require(bytes->size() <= platform::OwnFolder::kLargestFile, "no file over the limit is read");
    }
}

// The write keeps the file it replaces, or is refused and changes nothing.
void Write(const Setting& setting, platform::Platform& platform, const std::string& next) {
    const std::string sys = setting.temp.ReadFile("MSDOS.SYS").value_or("");
    const auto outcome =
        msdossys::RewriteMsdosSysBytes(platform.Files(), 'C', next, msdossys::KeepInHistory(platform, 'C', "fuzz"));
    const auto now = setting.temp.ReadFile("MSDOS.SYS");
    if (!outcome.ok()) {
        Require(now == sys, "a refused write leaves MSDOS.SYS as it was");
        return;
    }
    Require(now == next, "a write that is done leaves the new file");
    const auto store = msdossys::DriveStore::Open(platform, 'C');
    Require(store.ok(), "a record that was written can be opened");
    // A link planted where the write did not need to go (the history of a
    // drive met for the first time) still refuses the listing.
    const auto entries = store->Entries();
    if (!entries) return;
    bool kept = false;
    for (const auto& entry : *entries) kept = kept || store->Bytes(entry).value_or("") == sys;
    Require(kept, "the replaced file is among the entries");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Setting setting;
    platform::Platform& platform = *setting.platform;
    const auto fields = fuzzsupport::Fields(data, size, 4);
    const fs::path own = setting.temp.ProgramFolder();
    std::error_code error;
    fs::remove_all(own, error);
    const fs::path record = testsupport::RecordFolder(own, platform.Drives());
    fuzzsupport::MakeFolders(setting.temp.Root(),
                             own.lexically_relative(setting.temp.Root()) / "drives" / record.filename());
    setting.temp.WriteFile(record / "index.txt", fields[0]);
    if (!fields[1].empty()) setting.temp.WriteFile(record / "drive.txt", fields[1]);
    Plant(setting.temp, record, fields[2]);
    const std::string& sys = fields[3];
    setting.temp.WriteFile("MSDOS.SYS", sys);
    const Outside before = LookOutside(setting);

    if (const auto store = msdossys::DriveStore::Open(platform, 'C')) CheckEntries(*store);
    Write(setting, platform, "[Options]\r\nBootGUI=1\r\n");
    const auto entries = [&] {
        const auto store = msdossys::DriveStore::Open(platform, 'C');
        const auto list = store ? store->Entries() : tk::Result<std::vector<msdossys::HistoryEntry>>(tk::Fail(""));
        return list ? list->size() : std::size_t{0};
    };
    const std::size_t count = entries();
    Write(setting, platform, sys);
    Write(setting, platform, "[Options]\r\nBootGUI=1\r\n");
    if (count != 0) Require(entries() <= count + 1, "a file kept before is not kept again");
    (void)msdossys::RestoreHistoryEntry(platform, 'C', 1);
    if (const auto store = msdossys::DriveStore::Open(platform, 'C')) CheckEntries(*store);

    const Outside after = LookOutside(setting);
    Require(after.bytes == before.bytes && after.mode == before.mode, "a file outside the record is left alone");
    return 0;
}
