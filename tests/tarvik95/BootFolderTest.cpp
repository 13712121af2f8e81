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
#include "support/DiskImages.h"
#include "support/Failure.h"
#include "support/SampleDrive.h"
#include "support/TempDrive.h"
#include "toolkit/Status.h"

namespace qttest {
namespace {

namespace fs = std::filesystem;
using Words = std::vector<std::string>;

// The person at the chooser: gives the answers the script holds in turn,
// then cancels; every question and every message is recorded.
struct ScriptedChooser {
    explicit ScriptedChooser(std::vector<std::optional<fs::path>> answers) : answers(std::move(answers)) {}
    std::vector<std::optional<fs::path>> answers;
    std::vector<std::string> asked, told;
    qtui::FolderChooser Function() {
        return [this](const std::string& title) {
            asked.push_back(title);
            if (asked.size() > answers.size()) return std::optional<fs::path>();
            return answers[asked.size() - 1];
        };
    }
    qtui::ChoiceTeller Tell() {
        return [this](const std::string& why) { told.push_back(why); };
    }
};

constexpr const char* kTitle = "Choose the folder or disk image that holds the Windows 95 boot drive";

qtui::CommandLine Line(Words args) {
    args.insert(args.begin(), "tarvik95");
    return qtui::ParseCommandLine(args);
}

// tarvik95's start-up from this command line, on the test's registry and
// program folder.
platform::PlatformConfig ConfigOf(const qtui::CommandLine& line, const testsupport::TempDrive& temp) {
    platform::PlatformConfig config;
    EXPECT_EQ("", testsupport::FailureOf(qtui::MakePlatformConfig(line, config)));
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
        run.WriteFile(kept / "MSDOS.SYS", "[Options]\r\n");
        run.WriteFile(chosen / "MSDOS.SYS", "[Options]\r\n");
        const std::map<std::string, fs::path> folders = {{"kept", kept}, {"chosen", chosen}, {"gone", gone}};
        if (c.kept == Kept::Present) Remember(run, kept);
        if (c.kept == Kept::Gone) Remember(run, gone);
        Words args;
        for (const std::string& letter : c.drives) {
            args.insert(args.end(), {"--drive", letter + "=" + (letter == "Z" ? "/" : run.MakeDrive('D').string())});
        }
        const qtui::CommandLine line = Line(args);
        platform::Platform started(ConfigOf(line, run));
        ScriptedChooser person({c.answers ? std::optional<fs::path>(chosen) : std::nullopt});

        const qtui::BootFolder boot = qtui::FindBootFolder(line, started, person.Function(), person.Tell());

        EXPECT_EQ(person.asked, c.asked ? Words{kTitle} : Words{});
        EXPECT_EQ(person.told, Words{});
        EXPECT_EQ(boot.folder, c.use ? std::optional<fs::path>(folders.at(*c.use)) : std::nullopt);
        EXPECT_EQ(boot.stop.has_value(), c.asked && !c.answers);
        if (boot.stop) {
            EXPECT_EQ(*boot.stop,
                      "no folder or disk image was chosen for the Windows 95 boot drive; give one with --open PATH");
        }
        EXPECT_EQ(Stored(run), c.stored ? std::optional<fs::path>(folders.at(*c.stored)) : std::nullopt);
        const platform::PlatformConfig config = qtui::WithBootFolder(ConfigOf(line, run), boot);
        if (boot.folder) {
            ASSERT_TRUE(config.drives.Find('C'));
            EXPECT_EQ(config.drives.Find('C')->root, *boot.folder);
        }
    }
}

// A choice without a readable MSDOS.SYS is told with its path and reason
// and asked again, and never remembered; a disk image is taken as it is.
TEST_F(BootFolderTest, AChoiceWithoutMsdosSysIsToldAndAskedAgainAndAnImageIsTaken) {
    const fs::path empty = temp.MakeDrive('E');
    testsupport::DiskImage image(testsupport::ImageKind::Fat16Disk);
    image.Put("MSDOS.SYS", "[Options]\r\nBootMenu=1\r\n");
    const qtui::CommandLine line = Line({});
    platform::Platform started(ConfigOf(line, temp));
    ScriptedChooser person({empty, temp.Root() / "nowhere", image.File()});

    const qtui::BootFolder boot = qtui::FindBootFolder(line, started, person.Function(), person.Tell());

    EXPECT_EQ(person.asked, (Words{kTitle, kTitle, kTitle}));
    ASSERT_EQ(person.told.size(), 2u);
    EXPECT_EQ(person.told[0], empty.string() +
                                  " cannot be the Windows 95 boot drive: its MSDOS.SYS cannot be read: "
                                  "No such file or directory. Choose another.");
    EXPECT_NE(person.told[1].find("nowhere cannot be the Windows 95 boot drive: it does not exist"), std::string::npos)
        << person.told[1];
    EXPECT_EQ(boot.folder, image.File());
    EXPECT_EQ(Stored(temp), image.File());
    const platform::PlatformConfig config = qtui::WithBootFolder(ConfigOf(line, temp), boot);
    ASSERT_TRUE(config.drives.Find('C'));
    EXPECT_TRUE(config.drives.Find('C')->image);

    // A remembered folder that lost its MSDOS.SYS is asked about again.
    Remember(temp, empty);
    ScriptedChooser again({});
    EXPECT_FALSE(qtui::FindBootFolder(line, started, again.Function(), again.Tell()).folder);
    EXPECT_EQ(again.asked, Words{kTitle});
}

// The front end's key is its own: the program's settings neither see it
// nor hold the folder.
TEST_F(BootFolderTest, TheFolderIsKeptOutsideTheProgramsSettings) {
    Remember(temp, temp.DriveFolder());
    platform::Platform platform(temp.Config());
    win::HKEY key = nullptr;
    ASSERT_EQ(
        platform.RegOpenKeyExA(win::HKEY_CURRENT_USER, "Software\\Tarvik 95 Front End", 0, win::KEY_QUERY_VALUE, &key),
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
    ScriptedChooser person({chosen});
    const qtui::BootFolder boot = qtui::FindBootFolder(line, started, person.Function(), person.Tell());
    ASSERT_EQ(boot.folder, chosen);

    platform::Platform platform(qtui::WithBootFolder(ConfigOf(line, temp), boot));
    qtui::QtPeerFactory factory;
    ScriptedQtDisplay display(factory);
    app::Application application(platform, display);
    run::Program& program = application.GetProgram();
    (void)program.Store().WriteStoreValue("Tarvik 95", "Settings", "First Run", "No");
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

// As a person does: a path typed in, then Enter, for a folder and for a
// disk image; Escape cancels.
TEST_F(FolderDialogTest, ItTakesAFolderOrADiskImageUnderItsTitle) {
    const fs::path folder = temp.MakeDrive('F');
    const fs::path image = temp.Root() / "win95.qcow2";
    temp.WriteFile(image, "QFI");
    for (const fs::path& typed : {folder, image}) {
        SCOPED_TRACE(typed.string());
        const std::optional<fs::path> chosen = Choose([&](QFileDialog& dialog) {
            if (typed == folder) SaveScreenshot(WindowPicture(dialog), "folder-chooser");
            EXPECT_EQ(dialog.windowTitle(), "Choose the folder or disk image that holds the Windows 95 boot drive");
            auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
            ASSERT_NE(name, nullptr);
            QTest::keyClicks(name, QString::fromStdString(typed.string()));
            QTest::keyClick(name, Qt::Key_Return);
        });
        EXPECT_EQ(chosen, typed);
    }
    EXPECT_EQ(Choose([](QFileDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); }), std::nullopt)
        << "cancelled";
}

}  // namespace
}  // namespace qttest
