// A registry that cannot keep what is written: the start says so once, in
// one box, and the program goes on with its settings in memory.
#include <gtest/gtest.h>

#include "QtTestSupport.h"
#include "app/Application.h"
#include "run/Program.h"
#include "windows/frmTarvik/frmTarvik.h"
#include "platform/system/Platform.h"
#include "tarvik95/StartUp.h"
#include "support/SampleDrive.h"
#include "support/TempDrive.h"

namespace qttest {
namespace {

TEST(RegistryNotice, IsShownOnceAtStartAndTheProgramGoesOn) {
    testsupport::TempDrive temp;
    temp.WriteFile("MSDOS.SYS", testsupport::SampleMsdosSys());
    // A file where the registry's folder would be: no folder can be made,
    // whoever runs the test.
    temp.WriteFile(temp.Root() / "config", "not a folder");
    auto config = temp.Config();
    config.registryFile = temp.Root() / "config" / "tarvik95" / "registry.db";
    platform::Platform platform(config);
    qtui::QtPeerFactory factory;
    ScriptedQtDisplay display(factory);
    app::Application application(platform, display);
    // Kept in memory for this run: past the welcome wizard.
    (void)application.GetProgram().Store().WriteStoreValue("Tarvik 95", "Settings", "First Run", "No");

    ASSERT_TRUE(qtui::StartProgram(application));
    ASSERT_EQ(display.Boxes().size(), 1u);
    EXPECT_EQ(display.Boxes()[0].code, tk::vbExclamation);
    EXPECT_EQ(display.Boxes()[0].title, "Tarvik 95");
    EXPECT_EQ(display.Boxes()[0].text,
              "The registry file " + config.registryFile.string() + " cannot be made: its folder " +
                  (temp.Root() / "config" / "tarvik95").string() +
                  " cannot be made (Not a directory). Tarvik 95 starts with its default settings, and changes made "
                  "to them in this session will not be kept.");
    auto* window = application.frmTarvik.IfLoaded();
    ASSERT_NE(window, nullptr);
    ShowAndActivate(*window);
    // Closing stores the window's settings: they are taken without a word.
    Window(*window).close();
    EXPECT_TRUE(display.Ended());
    EXPECT_EQ(display.Boxes().size(), 1u) << display.Boxes().back().text;
    EXPECT_EQ(application.GetProgram().Store().ReadStoreValue("Tarvik 95", "Settings", "Boot Drive", "<none>"), "C");
    EXPECT_EQ(temp.ReadFile(temp.Root() / "config"), "not a folder");
}

}  // namespace
}  // namespace qttest
