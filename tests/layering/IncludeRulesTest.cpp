// The arrows between the folders of src/, read off the #include lines: Qt
// only in the Qt front end and the executable's start-up, Linux only in the
// platform, the model without windows or controls, and every folder using
// only the layers below it. The rule is checked against a table of examples
// first, so that a rule that lets everything through fails too.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// What a folder of src/ may include of the project's own folders. A window
// folder may in addition include the dialogs it opens, never its opener.
const std::map<std::string, std::set<std::string>> kMayUse = {
    {"toolkit", {"toolkit"}},
    {"platform", {"platform"}},
    {"msdossys", {"msdossys", "platform", "toolkit"}},
    {"profiles", {"profiles", "msdossys", "platform", "toolkit"}},
    {"run", {"run", "profiles", "platform", "toolkit"}},
    {"windows/frmNotWindows95", {"windows/frmNotWindows95", "run", "profiles", "platform", "toolkit"}},
    {"windows/frmBootHelp", {"windows/frmBootHelp", "run", "profiles", "platform", "toolkit"}},
    {"windows/frmWelcome",
     {"windows/frmWelcome", "windows/frmBootHelp", "run", "msdossys", "profiles", "platform", "toolkit"}},
    {"windows/frmCredits", {"windows/frmCredits", "toolkit"}},
    {"windows/frmDisclaimer", {"windows/frmDisclaimer", "toolkit"}},
    {"windows/frmAbout",
     {"windows/frmAbout", "windows/frmCredits", "windows/frmDisclaimer", "run", "profiles", "platform", "toolkit"}},
    {"windows/frmSaveProfile", {"windows/frmSaveProfile", "run", "profiles", "platform", "toolkit"}},
    {"windows/frmDisplayProfile", {"windows/frmDisplayProfile", "run", "profiles", "platform", "toolkit"}},
    {"windows/frmTarvik",
     {"windows/frmTarvik", "windows/frmBootHelp", "windows/frmAbout", "windows/frmSaveProfile",
      "windows/frmDisplayProfile", "run", "msdossys", "profiles", "platform", "toolkit"}},
    {"app", {"app", "windows", "run", "msdossys", "profiles", "platform", "toolkit"}},
    {"qt", {"qt", "toolkit"}},
    {"frontend", {"frontend", "platform"}},
    {"tarvik95", {"tarvik95", "qt", "app", "run", "frontend", "platform", "toolkit"}},
    {"cli", {"cli", "app", "windows", "run", "msdossys", "profiles", "frontend", "platform", "toolkit"}},
};

// The toolkit headers the model may use: the message boxes the program's
// routines show, the classic conversions and the result type; no control,
// no window.
const std::set<std::string> kModelToolkit = {"toolkit/Display.h", "toolkit/ClassicNumbers.h", "toolkit/Status.h",
                                               "toolkit/Result.h"};

// The folder of src/ a file belongs to: the first part, or the first two
// below windows/.
std::string FolderOf(const std::string& file) {
    const auto slash = file.find('/');
    const std::string first = file.substr(0, slash);
    if (first != "windows") return first;
    const auto next = file.find('/', slash + 1);
    return file.substr(0, next);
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
std::optional<std::string> Violation(const std::string& file, const std::string& header, bool angled) {
    const std::string folder = FolderOf(file);
    const bool front = folder == "qt" || folder == "tarvik95";
    if (angled) {
        if (IsQt(header)) return front ? std::nullopt : std::optional<std::string>("Qt outside the front end");
        if (IsStandard(header)) return std::nullopt;
        if (folder == "platform") return std::nullopt;
        // The command line of tarvik95-cli is CLI11's.
        if (folder == "cli" && header.rfind("CLI/", 0) == 0) return std::nullopt;
        return "a system header outside the platform";
    }
    const auto rules = kMayUse.find(folder);
    if (rules == kMayUse.end()) return "a folder the rules do not know: " + folder;
    const std::string target = FolderOf(header);
    const std::string top = target.substr(0, target.find('/'));
    const bool allowed = rules->second.contains(target) || (rules->second.contains(top) && top != "windows") ||
                         (top == "windows" && rules->second.contains("windows"));
    if (!allowed) return folder + " may not use " + target;
    if ((folder == "msdossys" || folder == "profiles") && top == "toolkit" && !kModelToolkit.contains(header))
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
        {"platform/DosFiles.cpp", "unistd.h", true, true},
        {"platform/Sqlite.cpp", "sqlite3.h", true, true},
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
        {"platform/Platform.cpp", "toolkit/Display.h", false, false},
        {"toolkit/Form.cpp", "platform/Platform.h", false, false},
        {"toolkit/Form.cpp", "qt/QtDisplay.h", false, false},
        {"qt/QtDisplay.cpp", "platform/Platform.h", false, false},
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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " includes " + c.header);
        EXPECT_EQ(c.allowed, !Violation(c.file, c.header, c.angled).has_value());
    }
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
        std::ifstream in(entry.path());
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            std::smatch m;
            if (!std::regex_search(line, m, include)) continue;
            if (const auto why = Violation(file, m[2], m[1] == "<"))
                violations.push_back(file + ":" + std::to_string(number) + ": " + m[2].str() + ": " + *why);
        }
    }
    EXPECT_GT(files, 0) << "no sources found below " << src;
    for (const std::string& v : violations) ADD_FAILURE() << v;
}

}  // namespace
