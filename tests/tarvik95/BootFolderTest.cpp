// Started with no drive of its own, tarvik95 finds the boot folder before
// the program starts: the remembered one, or the one the person chooses in
// the folder chooser (answered here by the test), which then becomes C: and
// is remembered in the registry under the front end's own key.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <map>
#include <memory>

#include "QtTestSupport.h"
#include "WindowPicture.h"
#include "app/Main.h"
#include "app/Application.h"
#include "windows/frmTarvik/frmTarvik.h"
#include "profiles/SettingsStore.h"
#include "tarvik95/BootFolder.h"
#include "tarvik95/CommandLine.h"
#include "support/SampleDrive.h"
#include "support/TempDrive.h"
#include "toolkit/Status.h"

namespace qttest {
namespace {

namespace fs = std::filesystem;
using Words = std::vector<std::string>;

// The person at the folder chooser: gives the folder the script holds, or
// cancels; every question is recorded.
struct ScriptedChooser {
    std::optional<fs::path> answer;
    std::vector<std::string> asked;
    qtui::FolderChooser Function() {
        return [this](const std::string& title) {
            asked.push_back(title);
            return answer;
        };
    }
};

qtui::CommandLine Line(Words args) {
    args.insert(args.begin(), "tarvik95");
    return qtui::ParseCommandLine(args);
}

// tarvik95's start-up from this command line, on the test's registry and
// program folder.
platform::PlatformConfig ConfigOf(const qtui::CommandLine& line, const testsupport::TempDrive& temp) {
    platform::PlatformConfig config;
    EXPECT_EQ(qtui::MakePlatformConfig(line, config), std::nullopt);
    config.registryFile = temp.RegistryFile();
    config.programFolder = temp.ProgramFolder();
    return config;
}

std::optional<fs::path> Stored(const testsupport::TempDrive& temp) {
    platform::Platform platform(temp.Config());
    return qtui::RememberedBootFolder(platform);
}

void Remember(const testsupport::TempDrive& temp, const fs::path& folder) {
    platform::Platform platform(temp.Config());
    ASSERT_TRUE(qtui::RememberBootFolder(platform, folder));
}

class BootFolderTest : public testing::Test {
protected:
    testsupport::TempDrive temp;
};

TEST_F(BootFolderTest, TheRememberedOrChosenFolderBecomesDriveC) {
    enum class Kept { Nothing, Present, Gone };
    struct Case {
        const char* name;
        Kept kept;
        Words drives;                    // --drive options
        bool answers;                    // the person chooses a folder (else cancels)
        bool asked;                      // the chooser opens
        std::optional<std::string> use;  // the boot folder found: "kept" or "chosen"; none: the map stands
        std::optional<std::string> stored;
    };
    const std::vector<Case> cases = {
        {"first start", Kept::Nothing, {}, true, true, "chosen", "chosen"},
        {"remembered", Kept::Present, {}, true, false, "kept", "kept"},
        {"remembered folder gone", Kept::Gone, {}, true, true, "chosen", "chosen"},
        {"cancelled", Kept::Nothing, {}, false, true, std::nullopt, std::nullopt},
        {"cancelled, remembered folder gone", Kept::Gone, {}, false, true, std::nullopt, "gone"},
        {"drive on the command line", Kept::Present, {"D"}, true, false, std::nullopt, "kept"},
        {"C: on the command line", Kept::Nothing, {"C"}, true, false, std::nullopt, std::nullopt},
        // Z: alone is still no boot drive; the remembered folder is not used.
        {"only Z: on the command line", Kept::Present, {"Z"}, true, true, "chosen", "chosen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDrive run;
        const fs::path kept = run.MakeDrive('K'), chosen = run.MakeDrive('N'), gone = run.Root() / "gone";
        const std::map<std::string, fs::path> folders = {{"kept", kept}, {"chosen", chosen}, {"gone", gone}};
        if (c.kept == Kept::Present) Remember(run, kept);
        if (c.kept == Kept::Gone) Remember(run, gone);
        Words args;
        for (const std::string& letter : c.drives) {
            args.insert(args.end(), {"--drive", letter + "=" + (letter == "Z" ? "/" : run.MakeDrive('D').string())});
        }
        const qtui::CommandLine line = Line(args);
        platform::Platform started(ConfigOf(line, run));
        ScriptedChooser person{c.answers ? std::optional<fs::path>(chosen) : std::nullopt, {}};

        const qtui::BootFolder boot = qtui::FindBootFolder(line, started, person.Function());

        EXPECT_EQ(person.asked, c.asked ? Words{"Choose the folder that holds the Windows 95 boot drive"} : Words{});
        EXPECT_EQ(boot.folder, c.use ? std::optional<fs::path>(folders.at(*c.use)) : std::nullopt);
        EXPECT_EQ(boot.stop.has_value(), c.asked && !c.answers);
        if (boot.stop) {
            EXPECT_EQ(*boot.stop, "no folder was chosen for the Windows 95 boot drive; give one with --drive C=PATH");
        }
        EXPECT_EQ(Stored(run), c.stored ? std::optional<fs::path>(folders.at(*c.stored)) : std::nullopt);
        const platform::PlatformConfig config = qtui::WithBootFolder(ConfigOf(line, run), boot);
        if (boot.folder) {
            ASSERT_TRUE(config.drives.Find('C'));
            EXPECT_EQ(config.drives.Find('C')->root, *boot.folder);
        }
    }
}

// The front end's key is its own: the program's settings neither see it
// nor hold the folder.
TEST_F(BootFolderTest, TheFolderIsKeptOutsideTheProgramsSettings) {
    Remember(temp, temp.DriveFolder());
    platform::Platform platform(temp.Config());
    win::HKEY key = nullptr;
    ASSERT_EQ(platform.RegOpenKeyExA(win::HKEY_CURRENT_USER, "Software\\Tarvik 95 Front End", 0, win::KEY_QUERY_VALUE,
                                     &key),
              win::ERROR_SUCCESS);
    platform.RegCloseKey(key);
    EXPECT_NE(platform.RegOpenKeyExA(win::HKEY_CURRENT_USER, "Software\\Program Settings\\Tarvik 95", 0,
                                     win::KEY_QUERY_VALUE, &key),
              win::ERROR_SUCCESS)
        << "keeping the folder made the program's settings key";
}

// The choice reaches the program: its window reads C:\MSDOS.SYS from the
// chosen folder.
TEST_F(BootFolderTest, TheProgramStartsOnTheChosenFolder) {
    const fs::path chosen = temp.MakeDrive('W');
    temp.WriteFile(chosen / "MSDOS.SYS", "[Paths]\r\nWinDir=C:\\WIN95\r\n[Options]\r\nBootMenu=1\r\n");
    const qtui::CommandLine line = Line({});
    platform::Platform started(ConfigOf(line, temp));
    ScriptedChooser person{chosen, {}};
    const qtui::BootFolder boot = qtui::FindBootFolder(line, started, person.Function());
    ASSERT_EQ(boot.folder, chosen);

    platform::Platform platform(qtui::WithBootFolder(ConfigOf(line, temp), boot));
    qtui::QtPeerFactory factory;
    ScriptedQtDisplay display(factory);
    app::Application application(platform, display);
    run::Program& program = application.GetProgram();
    program.Store().WriteStoreValue("Tarvik 95", "Settings", "First Run", "No");
    try {
        app::Main(application);
    } catch (const tk::ProgramEnded&) {
        FAIL() << "the program ended at start";
    }
    auto* window = application.frmTarvik.IfLoaded();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->drvBootDrive.Drive().substr(0, 1), "c");
    EXPECT_EQ(window->chkBootMenu.Value(), tk::vbChecked);
    EXPECT_EQ(program.WinDir(), "C:\\WIN95");
}

// The standard folder chooser, with the person at it.
class FolderDialogTest : public testing::Test {
protected:
    // Runs `act` on the chooser once it shows; returns what it gave.
    std::optional<fs::path> Choose(const std::function<void(QFileDialog&)>& act) {
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr) << "no folder chooser";
            ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
            seen = true;
            act(*dialog);
        });
        const std::optional<fs::path> chosen = qtui::ChooseFolderInDialog(qtui::kBootFolderTitle);
        EXPECT_TRUE(seen);
        Settle();
        return chosen;
    }
    testsupport::TempDrive temp;
};

TEST_F(FolderDialogTest, ItAsksForAFolderUnderItsTitle) {
    const fs::path folder = temp.MakeDrive('F');
    const std::optional<fs::path> chosen = Choose([&](QFileDialog& dialog) {
        SaveScreenshot(WindowPicture(dialog), "folder-chooser");
        EXPECT_EQ(dialog.windowTitle(), "Choose the folder that holds the Windows 95 boot drive");
        EXPECT_EQ(dialog.fileMode(), QFileDialog::Directory);
        // As a person does: the folder's path typed in, then Enter.
        auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(name, nullptr);
        QTest::keyClicks(name, QString::fromStdString(folder.string()));
        QTest::keyClick(name, Qt::Key_Return);
    });
    EXPECT_EQ(chosen, folder);
    EXPECT_EQ(Choose([](QFileDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); }), std::nullopt)
        << "cancelled";
}

}  // namespace
}  // namespace qttest
