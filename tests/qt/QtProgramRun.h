#pragma once
// One run of the program on the Qt front end and real parts: drive C in a
// temporary folder holding the sample MSDOS.SYS with its attributes, a
// registry database in a temporary file, a fixed clock, a recorded restart
// request, and the scripted person on a real Qt display.
#include <QTabBar>
#include <QtTest/QTest>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "QtTestSupport.h"
#include "app/Application.h"
#include "run/Program.h"
#include "windows/frmTarvik/frmTarvik.h"
#include "platform/system/Platform.h"
#include "support/SampleDrive.h"
#include "support/TempDrive.h"

namespace qttest {

using testsupport::SampleMsdosSys;

class QtProgramRun {
public:
    explicit QtProgramRun(const std::string& msdosSys = SampleMsdosSys());
    ~QtProgramRun();
    QtProgramRun(const QtProgramRun&) = delete;
    QtProgramRun& operator=(const QtProgramRun&) = delete;

    // Runs Main as tarvik95 does; false when the program ended in it.
    bool Start();
    windows::frmTarvik& Main() const;

    run::Program& Program() const { return application_->GetProgram(); }
    app::Application& App() const { return *application_; }
    platform::Platform& Platform() const { return *platform_; }
    ScriptedQtDisplay& Display() { return display_; }
    const std::vector<unsigned>& ExitRequests() const { return exitRequests_; }

    std::optional<std::string> DriveFile(const std::string& name) const;
    std::string Stored(const std::string& key) const;

private:
    testsupport::TempDrive temp_;
    qtui::QtPeerFactory factory_;
    ScriptedQtDisplay display_{factory_};
    std::unique_ptr<platform::Platform> platform_;
    std::unique_ptr<app::Application> application_;
    std::vector<unsigned> exitRequests_;
};

// A test on the main window, started on the sample drive and shown.
class ShownMainWindow : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(run.Start());
        ShowAndActivate(run.Main());
    }
    windows::frmTarvik& Main() { return run.Main(); }
    QTabBar& Tabs() { return *Widget(Main().tabTarvik).findChild<QTabBar*>(); }
    void ClickTab(int index) { QTest::mouseClick(&Tabs(), Qt::LeftButton, {}, Tabs().tabRect(index).center()); }

    QtProgramRun run;
};

}  // namespace qttest
