// The arrows between the folders of src/, read off the #include lines: Qt
// only in the Qt front end and the executable's start-up, Linux only in the
// platform, the model without windows or controls, and every folder using
// only the libraries its link line names. The link lines are the build's
// own (layers.txt, written when the build is configured). The rule is
// checked against a table of examples first, so that a rule that lets
// everything through fails too.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The toolkit headers the model may use: the message boxes the program's
// routines show, the classic conversions and the result type; no control,
// no window.
const std::set<std::string> kModelToolkit = {"toolkit/Display.h", "toolkit/ClassicNumbers.h", "toolkit/Status.h",
                                             "toolkit/Result.h"};

// The folder of src/ a file belongs to: the first part, or the first two
// below windows/ and platform/ (a window, a room of the platform).
std::string FolderOf(const std::string& file) {
    const auto slash = file.find('/');
    const std::string first = file.substr(0, slash);
    if (first != "windows" && first != "platform") return first;
    const auto next = file.find('/', slash + 1);
    return file.substr(0, next);
}

bool IsWindow(const std::string& folder) { return folder.rfind("windows/", 0) == 0; }

bool IsPlatform(const std::string& folder) { return folder.rfind("platform/", 0) == 0; }

// A build without the Qt front end has no library for these folders.
bool NotBuilt(const std::string& folder) { return !TARVIK_WITH_QT && (folder == "qt" || folder == "tarvik95"); }

// The libraries of the build: each one's folder and its link line.
struct Layers {
    std::map<std::string, std::string> folderOf;  // library -> folder
    std::map<std::string, std::vector<std::string>> publicLinks, privateLinks;
    // folder -> the folders its sources may include
    std::map<std::string, std::set<std::string>> mayUse;
};

// What a library's users see: its folder and, through its public links,
// theirs, down to the bottom.
void AddVisible(const Layers& layers, const std::string& library, std::set<std::string>& folders,
                std::set<std::string>& seen) {
    if (!seen.insert(library).second) return;
    const auto folder = layers.folderOf.find(library);
    if (folder == layers.folderOf.end()) return;  // Qt, SQLite, CLI11: not ours
    folders.insert(folder->second);
    if (const auto links = layers.publicLinks.find(library); links != layers.publicLinks.end())
        for (const std::string& next : links->second) AddVisible(layers, next, folders, seen);
}

Layers ReadLayers(std::istream& in) {
    Layers layers;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string kind, library, word;
        words >> kind >> library;
        std::vector<std::string> rest;
        while (words >> word) rest.push_back(word);
        if (kind == "library" && rest.size() == 1) layers.folderOf[library] = rest[0];
        if (kind == "public") layers.publicLinks[library] = rest;
        if (kind == "private") layers.privateLinks[library] = rest;
    }
    for (const auto& [library, folder] : layers.folderOf) {
        std::set<std::string>& folders = layers.mayUse[folder];
        folders.insert(folder);
        std::vector<std::string> direct = layers.publicLinks[library];
        direct.insert(direct.end(), layers.privateLinks[library].begin(), layers.privateLinks[library].end());
        for (const std::string& next : direct) {
            std::set<std::string> seen, visible;
            AddVisible(layers, next, visible, seen);
            // A window uses the dialogs it opens itself, not theirs.
            for (const std::string& f : visible)
                if (!IsWindow(f) || f == layers.folderOf[next]) folders.insert(f);
        }
    }
    return layers;
}

const Layers& BuildLayers() {
    static const Layers layers = [] {
        std::ifstream in(TARVIK_LAYERS_FILE);
        return ReadLayers(in);
    }();
    return layers;
}

// A chain of our libraries that links back to its start ("a b a"), through
// public and private links alike; empty when there is none.
std::vector<std::string> LinkCycle(const Layers& layers) {
    std::map<std::string, int> state;  // 1: on the current chain, 2: done
    std::vector<std::string> chain;
    std::function<bool(const std::string&)> visit = [&](const std::string& library) {
        if (!layers.folderOf.contains(library) || state[library] == 2) return false;
        chain.push_back(library);
        if (state[library] == 1) return true;
        state[library] = 1;
        for (const auto* links : {&layers.publicLinks, &layers.privateLinks})
            if (const auto found = links->find(library); found != links->end())
                for (const std::string& next : found->second)
                    if (visit(next)) return true;
        state[library] = 2;
        chain.pop_back();
        return false;
    };
    for (const auto& entry : layers.folderOf)
        if (visit(entry.first)) {
            chain.erase(chain.begin(), std::find(chain.begin(), chain.end(), chain.back()));
            return chain;
        }
    return {};
}

bool IsQt(const std::string& header) {
    return header.rfind("Q", 0) == 0 || std::regex_match(header, std::regex("q[a-z_]*\\.h"));
}

// A header of the C++ library has no folder and no ".h" (<cstdio>).
bool IsStandard(const std::string& header) {
    return header.find('/') == std::string::npos && header.find('.') == std::string::npos;
}

// Why `file` (a path below src/) may not include `header`; none when it may.
// `angled` tells <...> from "...".
std::optional<std::string> Violation(const Layers& layers, const std::string& file, const std::string& written,
                                     bool angled) {
    const std::string folder = FolderOf(file);
    const bool front = folder == "qt" || folder == "tarvik95";
    // A path that steps out and back in names another folder than it seems to.
    if (fs::path(written).lexically_normal().generic_string() != written || written.find("..") != std::string::npos)
        return "an include path that is not plain: " + written;
    const std::string& header = written;
    const std::string target = FolderOf(header);
    // A path whose first part is a folder of src/ names one of our headers,
    // also where its folder or file is not there.
    const auto slash = header.find('/');
    const bool ours =
        layers.mayUse.contains(target) ||
        (slash != std::string::npos && fs::is_directory(fs::path(TARVIK_SOURCE_DIR) / "src" / header.substr(0, slash)));
    if (angled && !ours) {
        if (IsQt(header)) return front ? std::nullopt : std::optional<std::string>("Qt outside the front end");
        if (IsStandard(header)) return std::nullopt;
        if (IsPlatform(folder)) return std::nullopt;
        // The command line of tarvik95-cli is CLI11's.
        if (folder == "cli" && header.rfind("CLI/", 0) == 0) return std::nullopt;
        return "a system header outside the platform";
    }
    const auto rules = layers.mayUse.find(folder);
    if (rules == layers.mayUse.end()) return "a folder the build does not know: " + folder;
    if (!rules->second.contains(target)) return folder + " does not link " + target;
    if ((folder == "msdossys" || folder == "profiles") && target == "toolkit" && !kModelToolkit.contains(header))
        return "the model may not use the toolkit's " + header;
    return std::nullopt;
}

TEST(IncludeRules, AreCheckedAgainstExamples) {
    struct Case {
        const char* file;
        const char* header;
        bool angled;
        bool allowed;
    };
    const Case cases[] = {
        {"qt/LabelPeer.cpp", "QLabel", true, true},
        {"tarvik95/StartUp.cpp", "QApplication", true, true},
        {"windows/frmTarvik/frmTarvik.cpp", "QWidget", true, false},
        {"toolkit/Form.cpp", "qdrawutil.h", true, false},
        {"platform/files/DosFiles.cpp", "unistd.h", true, true},
        {"platform/registry/Sqlite.cpp", "sqlite3.h", true, true},
        {"msdossys/MsdosSysFile.cpp", "sys/stat.h", true, false},
        {"run/Program.cpp", "unistd.h", true, false},
        {"msdossys/MsdosSysFile.cpp", "vector", true, true},
        {"msdossys/MsdosSysFile.cpp", "windows/frmTarvik/frmTarvik.h", false, false},
        {"windows/frmWelcome/frmWelcome.h", "windows/frmBootHelp/frmBootHelp.h", false, true},
        {"windows/frmTarvik/frmTarvik.h", "windows/frmBootHelp/frmBootHelp.h", false, true},
        {"windows/frmBootHelp/frmBootHelp.cpp", "windows/frmWelcome/frmWelcome.h", false, false},
        {"windows/frmWelcome/frmWelcome.cpp", "windows/frmTarvik/frmTarvik.h", false, false},
        {"msdossys/MsdosSysFile.cpp", "run/Program.h", false, false},
        {"msdossys/MsdosSysFile.cpp", "toolkit/Buttons.h", false, false},
        {"msdossys/BootFailSafe.cpp", "toolkit/Display.h", false, true},
        {"profiles/SettingsStore.cpp", "toolkit/Control.h", false, false},
        {"platform/system/Platform.cpp", "toolkit/Display.h", false, false},
        {"toolkit/Form.cpp", "platform/system/Platform.h", false, false},
        {"toolkit/Form.cpp", "qt/QtDisplay.h", false, false},
        {"qt/QtDisplay.cpp", "platform/system/Platform.h", false, false},
        {"qt/QtDisplay.cpp", "run/Program.h", false, false},
        {"run/Program.cpp", "windows/frmTarvik/frmTarvik.h", false, false},
        {"windows/frmTarvik/frmTarvik_apply.cpp", "run/Program.h", false, true},
        {"windows/frmTarvik/frmTarvik_apply.cpp", "msdossys/MsdosSysFile.h", false, true},
        {"windows/frmTarvik/frmTarvik.cpp", "windows/frmNotWindows95/frmNotWindows95.h", false, false},
        {"windows/frmNotWindows95/frmNotWindows95.cpp", "windows/frmTarvik/frmTarvik.h", false, false},
        {"windows/frmTarvik/frmTarvik.cpp", "app/Main.h", false, false},
        {"windows/frmTarvik/frmTarvik.h", "windows/frmAbout/frmAbout.h", false, true},
        {"windows/frmAbout/frmAbout.h", "windows/frmCredits/frmCredits.h", false, true},
        {"windows/frmAbout/frmAbout.cpp", "windows/frmTarvik/frmTarvik.h", false, false},
        {"windows/frmCredits/frmCredits.cpp", "windows/frmAbout/frmAbout.h", false, false},
        {"windows/frmCredits/frmCredits.cpp", "windows/frmDisclaimer/frmDisclaimer.h", false, false},
        {"windows/frmTarvik/frmTarvik.cpp", "windows/frmCredits/frmCredits.h", false, false},
        {"windows/frmDisclaimer/frmDisclaimer.cpp", "run/Program.h", false, false},
        {"app/Main.cpp", "windows/frmTarvik/frmTarvik.h", false, true},
        {"app/Main.cpp", "qt/QtDisplay.h", false, false},
        {"tarvik95/StartUp.cpp", "app/Main.h", false, true},
        {"tarvik95/StartUp.cpp", "windows/frmTarvik/frmTarvik.h", false, false},
        {"windows/frmTarvik/frmTarvik.h", "windows/frmDisplayProfile/frmDisplayProfile.h", false, true},
        {"windows/frmDisplayProfile/frmDisplayProfile.cpp", "windows/frmTarvik/frmTarvik.h", false, false},
        {"windows/frmSaveProfile/frmSaveProfile.cpp", "windows/frmTarvik/frmTarvik.h", false, false},
        {"profiles/Profiles.cpp", "msdossys/OptionsTable.h", false, true},
        {"msdossys/MsdosSysFile.cpp", "profiles/Profiles.h", false, false},
        {"newfolder/Thing.cpp", "toolkit/Form.h", false, false},
        {"cli/CommandLine.cpp", "CLI/CLI.hpp", true, true},
        {"cli/Session.cpp", "QApplication", true, false},
        {"cli/Session.cpp", "qt/QtDisplay.h", false, false},
        {"cli/Session.cpp", "tarvik95/CommandLine.h", false, false},
        {"cli/Session.cpp", "windows/frmTarvik/frmTarvik.h", false, true},
        {"tarvik95/CommandLine.cpp", "frontend/PlatformOptions.h", false, true},
        {"tarvik95/CommandLine.cpp", "CLI/CLI.hpp", true, false},
        {"frontend/PlatformOptions.cpp", "app/Main.h", false, false},
        {"toolkit/Form.cpp", "toolkit/../msdossys/OptionsTable.h", false, false},
        {"tarvik95/StartUp.cpp", "app/../windows/frmTarvik/frmTarvik.h", false, false},
        {"msdossys/OptionsTable.cpp", "./msdossys/OptionsTable.h", false, false},
        {"platform/files/DosFiles.cpp", "toolkit/Display.h", true, false},
        {"msdossys/MsdosSysFile.cpp", "toolkit/Buttons.h", true, false},
        {"msdossys/MsdosSysFile.cpp", "platform/base/DosPath.h", true, true},
        {"tarvik95/StartUp.cpp", "windows/frmTarvik/frmTarvik.h", true, false},
        {"frontend/PlatformOptions.cpp", "platform/base/DriveMap.h", false, true},
        // The rooms of the platform, bottom up: base, images, files, ini,
        // registry, system.
        {"platform/base/DosPath.cpp", "platform/files/DosFiles.h", false, false},
        {"platform/base/FileIo.cpp", "platform/images/Mtools.h", false, false},
        {"platform/base/DosPath.cpp", "platform/system/Platform.h", true, false},
        {"platform/images/ImageDrive.h", "platform/base/FileLayer.h", false, true},
        {"platform/images/ImageDrive.h", "platform/files/DosFiles.h", false, false},
        {"platform/files/DosFiles.cpp", "platform/images/ImageDrive.h", false, true},
        {"platform/ini/IniFile.cpp", "platform/files/DosFiles.h", false, false},
        {"platform/ini/IniFile.cpp", "platform/registry/Registry.h", false, false},
        {"platform/registry/RegistryKeys.cpp", "platform/system/Platform.h", false, false},
        {"platform/registry/RegistryKeys.cpp", "platform/images/ImageDrive.h", false, false},
        {"platform/system/Platform.cpp", "platform/registry/Registry.h", false, true},
        {"platform/system/PlatformIni.cpp", "platform/ini/IniFile.h", false, true},
        {"platform/system/MemInfo.cpp", "sys/sysinfo.h", true, true},
        {"platform/files/DosFiles.cpp", "platform/DosPath.h", false, false},
        {"platform/files/DosFiles.cpp", "platform/DosPath.h", true, false},
        {"msdossys/MsdosSysFile.cpp", "platform/registry/Registry.h", false, false},
        {"msdossys/Defaults.cpp", "platform/ini/IniFile.h", false, true},
        {"frontend/PlatformOptions.cpp", "platform/images/ImageDrive.h", false, true},
        {"toolkit/Form.cpp", "platform/base/DosPath.h", false, false},
    };
    for (const Case& c : cases) {
        if (NotBuilt(FolderOf(c.file)) || NotBuilt(FolderOf(c.header))) continue;
        SCOPED_TRACE(std::string(c.file) + " includes " + c.header);
        EXPECT_EQ(c.allowed, !Violation(BuildLayers(), c.file, c.header, c.angled).has_value());
    }
}

// The rules come from the build: a link line it cannot read would let
// everything through or nothing.
TEST(IncludeRules, ComeFromTheBuildsLinkLines) {
    const Layers& layers = BuildLayers();
    ASSERT_FALSE(layers.folderOf.empty()) << "no libraries in " << TARVIK_LAYERS_FILE;
    for (const char* folder : {"toolkit", "platform/base", "platform/images", "platform/files", "platform/ini",
                               "platform/registry", "platform/system", "msdossys", "profiles", "run", "app", "qt",
                               "frontend", "cli", "tarvik95", "windows/frmTarvik", "windows/frmNotWindows95"}) {
        if (!NotBuilt(folder)) {
            EXPECT_TRUE(layers.mayUse.contains(folder)) << folder;
        }
    }
    EXPECT_EQ((std::set<std::string>{"toolkit"}), layers.mayUse.at("toolkit"));
    EXPECT_EQ((std::set<std::string>{"platform/base"}), layers.mayUse.at("platform/base"));
    EXPECT_EQ((std::set<std::string>{"windows/frmCredits", "toolkit"}), layers.mayUse.at("windows/frmCredits"));
}

// No library links one that links it back, also through the rooms of the
// platform; a planted cycle is found.
TEST(IncludeRules, LinkLinesHaveNoCycle) {
    struct Case {
        const char* layers;
        bool cycle;
    };
    const Case cases[] = {
        {"library a x/a\npublic a b\nlibrary b x/b\nprivate b c\nlibrary c x/c\n", false},
        {"library a x/a\npublic a b\nlibrary b x/b\nprivate b c\nlibrary c x/c\nprivate c a\n", true},
        {"library a x/a\nprivate a a\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layers);
        std::istringstream in(c.layers);
        EXPECT_EQ(c.cycle, !LinkCycle(ReadLayers(in)).empty());
    }
    const std::vector<std::string> cycle = LinkCycle(BuildLayers());
    std::string text;
    for (const std::string& library : cycle) text += library + " ";
    EXPECT_TRUE(cycle.empty()) << "the link lines run in a circle: " << text;
}

TEST(IncludeRules, HoldForEveryFileOfTheSources) {
    const fs::path src = fs::path(TARVIK_SOURCE_DIR) / "src";
    const std::regex include(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::vector<std::string> violations;
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
        ++files;
        const std::string file = fs::relative(entry.path(), src).generic_string();
        if (NotBuilt(FolderOf(file))) continue;
        std::ifstream in(entry.path());
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            std::smatch m;
            if (!std::regex_search(line, m, include)) continue;
            if (const auto why = Violation(BuildLayers(), file, m[2], m[1] == "<"))
                violations.push_back(file + ":" + std::to_string(number) + ": " + m[2].str() + ": " + *why);
        }
    }
    EXPECT_GT(files, 0) << "no sources found below " << src;
    for (const std::string& v : violations) ADD_FAILURE() << v;
}

}  // namespace
