// A good registry, or the place for a new one, that cannot be written: a
// read-only file or folder, a folder that cannot be made, a full disk. The
// program goes on with a registry in memory, says once why nothing will be
// kept, and leaves every file as it was.
#include <gtest/gtest.h>
#include <sys/mount.h>

#include <fstream>
#include <map>
#include <sstream>

#include "RegistryHelpers.h"
#include "support/TempDrive.h"

namespace {

namespace fs = std::filesystem;
using registrytest::GetText;
using registrytest::SetText;

constexpr const char* kKey = "Software\\Kept";

// What a run sees of its registry: the error and the notice at start, the
// value the file held, whether a new one is taken and read back.
struct Seen {
    // The order of declaration matters: the aggregate in Look fills error and notice by position,
    // and Text and From walk the fields in this same order.
    std::string error, notice, stored, written, readBack;

    // The callbacks given to AsOrdinaryUser and OnSmallDisk hand back plain text, so the fields
    // travel as five lines. A field must hold no newline itself, or From would put the rest of it
    // into the next field.
    std::string Text() const { return error + '\n' + notice + '\n' + stored + '\n' + written + '\n' + readBack; }
    static Seen From(const std::string& text) {
        Seen seen;
        std::istringstream in(text);
        // An empty line gives an empty field, so a good start, "\nnotice\nold\ntaken\nnew", comes
        // back with error "". Lines that are missing leave their fields empty.
        for (std::string* field : {&seen.error, &seen.notice, &seen.stored, &seen.written, &seen.readBack})
            std::getline(in, *field);
        return seen;
    }
};

// One Platform serves the whole look, so readBack tells whether a value survives within the
// session, not whether it reached the disk.
Seen Look(const platform::PlatformConfig& config) {
    platform::Platform platform(config);
    Seen seen{platform.RegistryError(), platform.RegistryNotice(), {}, {}, {}};
    // Read before SetText below, which overwrites the same value; after it, "old" could no longer
    // be told from "new".
    seen.stored = GetText(platform, win::HKEY_CURRENT_USER, kKey, "V").value_or("<none>");
    const win::LONG result = SetText(platform, win::HKEY_CURRENT_USER, kKey, "V", "new");
    // The code is kept in the text so that a test can check which refusal it was, not merely that
    // there was one.
    seen.written = result == win::ERROR_SUCCESS ? "taken" : "refused " + std::to_string(result);
    seen.readBack = GetText(platform, win::HKEY_CURRENT_USER, kKey, "V").value_or("<none>");
    return seen;
}

// Starts from the drive's usual settings and changes only the registry's place, so a layout and
// the later look can be pointed at the same file.
platform::PlatformConfig ConfigWith(const testsupport::TempDrive& temp, const fs::path& registry) {
    auto config = temp.Config();
    config.registryFile = registry;
    return config;
}

// The ASSERT macros return from this function alone: after a failure the caller goes on, with the
// failure recorded. The Platform is destroyed on return, so callers take away permissions, fill
// the disk or remount it only after that.
void MakeRegistry(const testsupport::TempDrive& temp, const fs::path& file) {
    platform::Platform platform(ConfigWith(temp, file));
    ASSERT_EQ(platform.RegistryError(), "");
    ASSERT_EQ(SetText(platform, win::HKEY_CURRENT_USER, kKey, "V", "old"), win::ERROR_SUCCESS);
}

// Every path below the folder with its bytes: what "left as it was" means.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
    // Keyed by full path, so comparing two snapshots finds added and removed entries as well as
    // changed bytes. Permissions, owners and times are not part of it.
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        // A folder has no bytes to read, so a fixed word stands for it; an empty folder that
        // appears or vanishes still makes a difference.
        files[entry.path().string()] =
            entry.is_directory() ? "<folder>" : std::string(std::istreambuf_iterator<char>(in), {});
    }
    return files;
}

// {root} in a text stands for the temporary folder.
std::string Expand(std::string text, const fs::path& root) {
    // The 6 is the length of "{root}". With root /tmp/t, "{root}/config" becomes "/tmp/t/config".
    // The search begins anew at the front each time, so a root that itself contained "{root}"
    // would keep the loop going for ever.
    for (std::size_t at; (at = text.find("{root}")) != std::string::npos;) text.replace(at, 6, root.string());
    return text;
}

// One row of the table: where the registry should lie, what stands in the way, and what the notice
// must then say. The rows differ in nothing else, since the test body is shared.
struct Hindered {
    const char* what;
    const char* registry;  // below {root}
    // Lays the files out, as root, before they are given to the ordinary user.
    void (*layOut)(const testsupport::TempDrive&);
    std::vector<const char*> says;  // besides the file's name
    bool fromFile;                  // the settings are the file's
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// Hindered. Without it a failing row is shown as raw bytes.
void PrintTo(const Hindered& c, std::ostream* os) { *os << c.what; }

// The instantiation puts "Places/" before the suite's name, so the plain TESTs further down that
// also say RegistryUnwritable form a suite of their own and do not clash with this fixture.
class RegistryUnwritable : public ::testing::TestWithParam<Hindered> {};

TEST_P(RegistryUnwritable, GoesOnInMemoryAfterOneNoticeAndChangesNoFile) {
    const Hindered& c = GetParam();
    testsupport::TempDrive temp;
    const fs::path file = Expand(c.registry, temp.Root());
    c.layOut(temp);
    registrytest::GiveToOrdinaryUser(temp.Root());
    // Taken after the layout is finished and before the run, so that a difference in the second
    // snapshot can only come from the run.
    const auto before = Snapshot(temp.Root());
    const auto config = ConfigWith(temp, file);
    // Root passes over the permission bits, so Look run as root would write the file after all and
    // no notice would come.
    const std::string said = registrytest::AsOrdinaryUser([&config] { return Look(config).Text(); });
    // rfind with position 0 tests the first character only: a leading '!' marks a run that failed,
    // and the text is then shown instead of being taken apart. A good run begins with a newline,
    // because its error is empty.
    ASSERT_NE(said.rfind('!', 0), 0u) << said;
    const Seen seen = Seen::From(said);
    EXPECT_EQ(seen.error, "");
    // The blank after the path makes sure the whole name was printed: a longer name that merely
    // begins with it does not match.
    EXPECT_NE(seen.notice.find("The registry file " + file.string() + " "), std::string::npos) << seen.notice;
    for (const char* part : c.says)
        EXPECT_NE(seen.notice.find(Expand(part, temp.Root())), std::string::npos) << seen.notice;
    EXPECT_NE(seen.notice.find("changes made to them in this session will not be kept"), std::string::npos)
        << seen.notice;
    EXPECT_EQ(seen.stored, c.fromFile ? "old" : "<none>");
    // A write is reported as successful although nothing reaches the disk; programs that store
    // settings go on as usual.
    EXPECT_EQ(seen.written, "taken");
    EXPECT_EQ(seen.readBack, "new");
    // Also fails if the run left something new behind, such as a folder or a helper file next to
    // the registry.
    EXPECT_EQ(Snapshot(temp.Root()), before);
}

// Takes away the owner's write bit and leaves the others: 0644 becomes 0444, 0755 becomes 0555. On
// a folder this stops the making, renaming and deleting of entries, while the files in it can
// still be read and keep their own bits.
void ReadOnly(const fs::path& path) { fs::permissions(path, fs::perms::owner_write, fs::perm_options::remove); }

// Each row names its registry twice, once as a {root} text and once in its layout. Both must mean
// the same file, or the run would look at a place that nobody prepared.
INSTANTIATE_TEST_SUITE_P(
    Places, RegistryUnwritable,
    ::testing::Values(Hindered{"read-only file",
                               "{root}/registry.db",
                               [](const testsupport::TempDrive& t) {
                                   MakeRegistry(t, t.RegistryFile());
                                   ReadOnly(t.RegistryFile());
                               },
                               {"is read-only (Permission denied).", "uses the settings it holds"},
                               true},
                      Hindered{"read-only folder",
                               "{root}/config/registry.db",
                               [](const testsupport::TempDrive& t) {
                                   // Only the folder loses its write bit. The file stays writable,
                                   // which is why the notice has to call the file itself fine and
                                   // blame the folder.
                                   MakeRegistry(t, t.Root() / "config" / "registry.db");
                                   ReadOnly(t.Root() / "config");
                               },
                               {"its folder {root}/config is read-only (Permission denied).", "The file itself is fine",
                                "uses the settings it holds"},
                               true},
                      Hindered{"read-only folder without the file",
                               "{root}/config/registry.db",
                               [](const testsupport::TempDrive& t) {
                                   // The folder is there but the file is not, so there are no
                                   // settings to read and the session starts with the defaults.
                                   fs::create_directory(t.Root() / "config");
                                   ReadOnly(t.Root() / "config");
                               },
                               {"its folder {root}/config is read-only (Permission denied).",
                                "starts with its default settings"},
                               false},
                      Hindered{"empty file in a read-only folder",
                               "{root}/config/registry.db",
                               [](const testsupport::TempDrive& t) {
                                   // An existing file of zero bytes counts as a registry not yet
                                   // begun: defaults and a notice, not an error. The snapshots
                                   // also check that it stays empty.
                                   t.WriteFile(t.Root() / "config" / "registry.db", "");
                                   ReadOnly(t.Root() / "config");
                               },
                               {"is read-only (Permission denied).", "starts with its default settings"},
                               false},
                      Hindered{"home folder that cannot be written",
                               "{root}/home/.config/tarvik95/registry.db",
                               [](const testsupport::TempDrive& t) {
                                   // The folder that refuses is home, but the notice names the
                                   // whole folder that was wanted, two levels further down.
                                   fs::create_directory(t.Root() / "home");
                                   ReadOnly(t.Root() / "home");
                               },
                               {"its folder {root}/home/.config/tarvik95 cannot be made (Permission denied).",
                                "starts with its default settings"},
                               false},
                      Hindered{"file where its folder would be",
                               "{root}/home/.config/tarvik95/registry.db",
                               [](const testsupport::TempDrive& t) { t.WriteFile(t.Root() / "home" / ".config", "x"); },
                               {"cannot be made (Not a directory).", "starts with its default settings"},
                               false}),
    [](const auto& info) {
        // GoogleTest takes only letters, digits and underscores in such a name, so "read-only
        // file" becomes "read_only_file". Two rows must not end up with the same name.
        std::string name = info.param.what;
        for (char& c : name)
            if (c == ' ' || c == '-') c = '_';
        return name;
    });

// Being unwritable must not hide that the content is bad: this is an error with writes refused,
// where an empty file gets a registry in memory.
TEST(RegistryUnwritable, AReadOnlyFileThatIsNoRegistryIsStillRefused) {
    testsupport::TempDrive temp;
    temp.WriteFile(temp.RegistryFile(), std::string(4096, 'x'));
    ReadOnly(temp.RegistryFile());
    registrytest::GiveToOrdinaryUser(temp.Root());
    const auto config = temp.Config();
    // No check for a leading '!' is needed: such a text would land in seen.error, where the search
    // below fails and prints it.
    const Seen seen = Seen::From(registrytest::AsOrdinaryUser([&config] { return Look(config).Text(); }));
    EXPECT_NE(seen.error.find("is not a registry database"), std::string::npos) << seen.error;
    EXPECT_EQ(seen.notice, "");
    EXPECT_EQ(seen.written, "refused " + std::to_string(win::ERROR_BADDB));
    EXPECT_EQ(temp.ReadFile(temp.RegistryFile()), std::string(4096, 'x'));
}

// Stands between the two runs and the verdict in one text. It cannot be a newline, since
// Seen::Text already uses that between its fields.
constexpr char kRunsApart = '\x1e';

// Fills the disk to its last byte.
void Fill(const fs::path& disk) {
    // The loop ends only when a write fails, so call this solely for a small disk of the test's
    // own; elsewhere it would use up all the room there is.
    std::ofstream filler(disk / "filler", std::ios::binary);
    // The flush after each block hands the bytes to the system at once. A full disk then sets the
    // stream's error state, and the next write ends the loop.
    const std::string block(4096, '\0');
    while (filler.write(block.data(), block.size())) filler.flush();
}

TEST(RegistryUnwritable, AFullDiskIsNamedAndTheFileKept) {
    testsupport::TempDrive temp;
    const fs::path disk = temp.Root() / "disk";
    fs::create_directory(disk);
    // Everything that touches the disk happens inside the callback, including the comparison of
    // bytes; only text comes out. The registry must be made before Fill, which leaves no room for
    // it.
    const auto said = registrytest::OnSmallDisk(disk, [&] {
        MakeRegistry(temp, disk / "registry.db");
        std::ifstream in(disk / "registry.db", std::ios::binary);
        const std::string bytes(std::istreambuf_iterator<char>(in), {});
        Fill(disk);
        const Seen kept = Look(ConfigWith(temp, disk / "registry.db"));
        std::ifstream again(disk / "registry.db", std::ios::binary);
        const bool same = bytes == std::string(std::istreambuf_iterator<char>(again), {});
        // A second name on the same full disk: no file to read there, so this run shows the notice
        // for a registry that cannot even be begun.
        const Seen fresh = Look(ConfigWith(temp, disk / "new.db"));
        return kept.Text() + kRunsApart + fresh.Text() + kRunsApart + (same ? "same" : "changed");
    });
    // No text at all means the small disk could not be mounted, which is a lack of the machine and
    // not a failure of the registry.
    if (!said) GTEST_SKIP() << "no process may mount a small file system here";
    ASSERT_NE(said->rfind('!', 0), 0u) << *said;
    // For "A", "B" and "same" with one separator between each, first is 1 and second is 3, so the
    // middle part is substr(2, 1), "B". With one separator or none both searches give the same
    // position, and the ASSERT_LT stops the test.
    const std::size_t first = said->find(kRunsApart), second = said->rfind(kRunsApart);
    ASSERT_LT(first, second) << *said;
    const Seen kept = Seen::From(said->substr(0, first));
    const Seen fresh = Seen::From(said->substr(first + 1, second - first - 1));
    const std::string same = said->substr(second + 1);

    EXPECT_EQ(kept.error, "");
    // Compared as a whole, unlike the table's notices, so a change to any word of this sentence
    // has to be made here too.
    EXPECT_EQ(kept.notice, "The registry file " + (disk / "registry.db").string() +
                               " cannot be written: the disk is full (No space left on device). The file itself is "
                               "fine: Tarvik 95 uses the settings it holds, but changes made to them in this session "
                               "will not be kept.");
    EXPECT_EQ(kept.stored, "old");
    EXPECT_EQ(kept.readBack, "new");
    EXPECT_EQ(same, "same");
    EXPECT_EQ(fresh.error, "");
    // The searched text runs from the reason straight into the defaults, so a sentence between
    // them about the file being fine would fail: there is no file here.
    EXPECT_NE(fresh.notice.find("the disk is full (No space left on device). Tarvik 95 starts with its default"),
              std::string::npos)
        << fresh.notice;
    EXPECT_EQ(fresh.readBack, "new");
}

// The whole file system mounted read-only: the system's own reason.
TEST(RegistryUnwritable, AReadOnlyFileSystemIsNamedSo) {
    testsupport::TempDrive temp;
    const fs::path disk = temp.Root() / "disk";
    fs::create_directory(disk);
    const auto said = registrytest::OnSmallDisk(disk, [&] {
        MakeRegistry(temp, disk / "registry.db");
        // A remount needs only the target and the flags. The system refuses to make a file system
        // read-only while a file on it is open for writing, so MakeRegistry must have closed the
        // registry by now. A failure comes out as "!remount", caught by the check for '!' below.
        if (::mount(nullptr, disk.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
            return std::string("!remount");
        return Look(ConfigWith(temp, disk / "registry.db")).Text();
    });
    if (!said) GTEST_SKIP() << "no process may mount a small file system here";
    ASSERT_NE(said->rfind('!', 0), 0u) << *said;
    const Seen seen = Seen::From(*said);
    EXPECT_EQ(seen.error, "");
    // The permission bits still allow writing here, so the reason in brackets must be the file
    // system's, not "Permission denied".
    EXPECT_EQ(seen.notice, "The registry file " + (disk / "registry.db").string() +
                               " is read-only (Read-only file system). Tarvik 95 uses the settings it holds, but "
                               "changes made to them in this session will not be kept.");
    EXPECT_EQ(seen.stored, "old");
    EXPECT_EQ(seen.readBack, "new");
}

}  // namespace
