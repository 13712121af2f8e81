#include "tarvik95/StartUp.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Main.h"
#include "app/Application.h"
#include "run/Program.h"
#include "platform/system/Platform.h"
#include "tarvik95/BootFolder.h"
#include "tarvik95/CommandLine.h"
#include "tarvik95/DisplayCheck.h"
#include "qt/Look.h"
#include "qt/Pictures.h"
#include "qt/QtDisplay.h"
#include "qt/QtPeerFactory.h"
#include "toolkit/Status.h"

namespace qtui {

namespace {

constexpr int kCannotStart = 2;

int CannotStart(const std::string& why) {
    const bool prefixed = why.rfind("tarvik95:", 0) == 0;
    std::fprintf(stderr, "%s%s\n", prefixed ? "" : "tarvik95: ", why.c_str());
    return kCannotStart;
}

// QApplication keeps references to argc and argv: they live as long as it.
struct QtArgs {
    explicit QtArgs(const std::vector<std::string>& args) : words(args) {
        for (std::string& w : words) pointers.push_back(w.data());
        pointers.push_back(nullptr);
        argc = static_cast<int>(words.size());
    }
    std::vector<std::string> words;
    std::vector<char*> pointers;
    int argc = 0;
};

// A drive the program cannot use, told in a box as well where there is a
// screen: started from the desktop, nobody reads standard error.
int CannotUseDrive(const std::string& why, const CommandLine& line) {
    const int status = CannotStart(why);
    if (!CheckDisplay(line.platform, ProcessEnv)) return status;
    std::optional<QtArgs> qtArgs;
    std::optional<QApplication> app;
    if (QApplication::instance() == nullptr) {
        qtArgs.emplace(line.qtArguments);
        GuardDisplayOpening();
        app.emplace(qtArgs->argc, qtArgs->pointers.data());
        EndDisplayGuard();
        ApplyWin95Look(*app);
    }
    QMessageBox::critical(nullptr, "Tarvik 95", QString::fromStdString(why));
    return status;
}

int RunProgram(platform::Platform& started, platform::PlatformConfig config, const CommandLine& line,
               const QElapsedTimer& sinceStart, const ApplicationHook& onApplication) {
    QtArgs qtArgs(line.qtArguments);
    GuardDisplayOpening();
    QApplication app(qtArgs.argc, qtArgs.pointers.data());
    EndDisplayGuard();
    // The program ends only the way it says; a modal window closing must
    // not take the application with it.
    QApplication::setQuitOnLastWindowClosed(false);
    ApplyWin95Look(app);
    QApplication::setWindowIcon(PictureIcon(tk::Picture{"tarvik95"}));
    if (onApplication) onApplication(app, sinceStart);

    const BootFolder boot = FindBootFolder(line, started, ChooseFolderInDialog, TellInMessageBox);
    if (boot.stop) return CannotStart(*boot.stop);
    std::unique_ptr<platform::Platform> onBootFolder;
    if (boot.folder) onBootFolder = std::make_unique<platform::Platform>(WithBootFolder(std::move(config), boot));
    platform::Platform& platform = onBootFolder ? *onBootFolder : started;

    QtPeerFactory factory;
    QtDisplay display(factory, platform.ProductName());
    app::Application application(platform, display);
    application.GetProgram().SetKeepsOriginalOnLoad(true);
    if (!StartProgram(application)) return 0;
    QApplication::exec();
    return 0;
}

}  // namespace

bool StartProgram(app::Application& application) {
    const run::Program& program = application.GetProgram();
    const std::string& notice = program.GetPlatform().RegistryNotice();
    if (!notice.empty()) program.GetDisplay().MsgBox(notice, tk::vbExclamation);
    try {
        app::Main(application);
    } catch (const tk::ProgramEnded&) {
    }
    return !program.GetDisplay().Ended();
}

int RunTarvik95(int argc, char** argv, const ApplicationHook& onApplication) {
    QElapsedTimer sinceStart;
    sinceStart.start();
    const CommandLine line = ParseCommandLine(std::vector<std::string>(argv, argv + argc));
    if (!line.error.empty()) return CannotStart(line.error);
    if (line.help) {
        std::fputs(HelpText().c_str(), stdout);
        return 0;
    }
    if (line.version) {
        std::fputs(VersionText().c_str(), stdout);
        return 0;
    }
    platform::PlatformConfig config;
    if (const auto configured = MakePlatformConfig(line, config); !configured)
        return CannotUseDrive(configured.reason(), line);
    if (const auto display = CheckDisplay(line.platform, ProcessEnv); !display) return CannotStart(display.reason());
    platform::Platform platform(config);
    if (!platform.RegistryError().empty()) return CannotStart(platform.RegistryError());
    return RunProgram(platform, std::move(config), line, sinceStart, onApplication);
}

}  // namespace qtui
