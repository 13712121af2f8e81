// The tarvik95 executable as a user starts it: what it says and with which
// status it ends before any window opens, and that it starts on Qt's
// offscreen platform. Each run has its own home, config and data folders.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include "QtProgramRun.h"
#include "profiles/SettingsStore.h"
#include "support/ScriptedDisplay.h"
#include "support/DiskImages.h"
#include "support/TempDrive.h"

namespace qttest {
namespace {

// A display number no local X server holds: a fixed one fails the test
// whenever someone runs an Xvfb on it.
QString DeadDisplay() {
    // Either the socket or the lock file is enough to rule a number out. With 97 in use and 98
    // free the result is ":98".
    for (int n = 97;; ++n) {
        const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
        const std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
        if (!std::filesystem::exists(socket) && !std::filesystem::exists(lock)) return ":" + QString::number(n);
    }
}

// A crash is kept apart from the status, because Qt's exit code means nothing unless the process
// ended normally. The status starts at -1, which no test here expects.
struct Outcome {
    int status = -1;
    bool crashed = false;
    QString out, err;
};

// Ties each run to one temporary drive: Session points the program's folders into it, DriveC and
// Registry name places in it for the command line, and Run starts the program and blocks until it
// ends. googletest makes a new fixture for each test, so no test sees another's registry.
class Tarvik95ProcessTest : public testing::Test {
protected:
    // A user's session without any screen: no display variables at all.
    QProcessEnvironment Session() const {
        // Starts from the real environment, so that search paths and the like still work, and then
        // removes what would give the program a screen or change how it ends. Tests that need one
        // of these variables insert it again in their own copy.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "TARVIK95_EXIT_AFTER_SHOW"}) {
            env.remove(name);
        }
        const QString root = QString::fromStdString(temp.Root().string());
        // With these three moved, a run neither reads nor changes the settings of whoever runs the
        // tests.
        env.insert("HOME", root + "/home");
        env.insert("XDG_CONFIG_HOME", root + "/config");
        env.insert("XDG_DATA_HOME", root + "/data");
        return env;
    }
    Outcome Run(const QStringList& args, const QProcessEnvironment& env,
                const QString& program = QStringLiteral(TARVIK95_EXE)) const {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(program, args);
        // The limit is thirty seconds. This is an EXPECT because an ASSERT cannot return from a
        // function that has a result; a process still running after it is killed when p is
        // destroyed.
        EXPECT_TRUE(p.waitForFinished(30000)) << "tarvik95 did not end";
        Outcome o;
        o.crashed = p.exitStatus() != QProcess::NormalExit;
        o.status = p.exitCode();
        o.out = QString::fromLocal8Bit(p.readAllStandardOutput());
        o.err = QString::fromLocal8Bit(p.readAllStandardError());
        return o;
    }
    QString DriveC() const { return "C=" + QString::fromStdString(temp.DriveFolder().string()); }
    QString Registry() const { return QString::fromStdString(temp.RegistryFile().string()); }

    testsupport::TempDrive temp;
};

// The lines a failed start writes, without Qt's own start-up chatter.
QStringList OwnLines(const QString& err) {
    // Empty parts are skipped, so the line end after a message does not count as a second line.
    QStringList lines;
    for (const QString& l : err.split('\n', Qt::SkipEmptyParts)) {
        if (!l.startsWith("QStandardPaths:")) lines << l;
    }
    return lines;
}

// The session has no display, so these options must be answered before the display check could
// refuse the start.
TEST_F(Tarvik95ProcessTest, HelpAndVersionAnswerWithoutAScreen) {
    for (const char* option : {"--help", "-h"}) {
        const Outcome help = Run({option}, Session());
        EXPECT_EQ(help.status, 0) << option;
        EXPECT_TRUE(help.out.contains("--drive C=/mnt/win95")) << option << help.out.toStdString();
    }
    for (const char* option : {"--version", "-v"}) {
        const Outcome version = Run({option}, Session());
        EXPECT_EQ(version.status, 0) << option;
        EXPECT_EQ(version.out, "tarvik95 (Tarvik 95) 2.0.1\n") << option;
    }
}

// The cases fail for different reasons but must all end alike: a normal exit, status 2, and one
// line that begins with the program's name.
TEST_F(Tarvik95ProcessTest, ABadStartEndsWithOneLineAndStatusTwo) {
    temp.WriteFile(temp.Root() / "corrupt.db", std::string(4096, 'x'));
    const QString corrupt = QString::fromStdString((temp.Root() / "corrupt.db").string());
    // This folder is deliberately not created; the end of the test checks that the program did not
    // create it either.
    const QString typo = QString::fromStdString((temp.Root() / "typo" / "registry.db").string());
    testsupport::WriteForeignImage(temp.Root() / "win95.qcow2", "QCOW2");
    const QString qcow2 = QString::fromStdString((temp.Root() / "win95.qcow2").string());
    // The registry cases need a platform that can start, or the missing display could be the
    // failure reported instead.
    QProcessEnvironment offscreen = Session();
    offscreen.insert("QT_QPA_PLATFORM", "offscreen");
    QProcessEnvironment deadDisplay = Session();
    // Looked up once and kept, because the expected message must name the same number the program
    // was given.
    const QString dead = DeadDisplay();
    deadDisplay.insert("DISPLAY", dead);
    struct Case {
        const char* name;
        QStringList args;
        QProcessEnvironment env;
        QStringList says;
    };
    // The option and drive cases run without a screen and still expect their own message, so those
    // faults must be reported ahead of the missing display. The last three start with a usable
    // drive and get further.
    const std::vector<Case> cases = {
        {"unknown option", {"--frobnicate"}, Session(), {"tarvik95: unknown option --frobnicate"}},
        {"one dash for two", {"-drive", DriveC()}, Session(), {"unknown option -drive", "--drive"}},
        {"missing folder", {"--drive", "C=/no/such/folder"}, Session(), {"does not exist"}},
        {"file for a folder",
         {"--drive", "C=/etc/passwd"},
         Session(),
         {"--drive C=/etc/passwd: the file is neither a folder nor a disk image Tarvik 95 can read"}},
        {"image of another format",
         {"--drive", "C=" + qcow2},
         Session(),
         {"the QCOW2 disk image could not be opened by qemu-storage-daemon"}},
        {"drive given twice", {"--drive", DriveC(), "--drive", "C=/tmp"}, Session(), {"C: is given twice"}},
        {"bad drive type", {"--drive", DriveC() + ":floppy"}, Session(), {"--drive"}},
        {"no display", {"--drive", DriveC()}, Session(), {"needs a graphical desktop"}},
        {"display that is not there",
         {"--drive", DriveC(), "--registry", Registry()},
         deadDisplay,
         {"cannot open the display " + dead, "needs a graphical desktop"}},
        {"corrupt registry",
         {"--drive", DriveC(), "--registry", corrupt},
         offscreen,
         {"The registry file " + corrupt + " is not a registry database", "it was left as it is"}},
        {"registry in a folder that is not there",
         {"--drive", DriveC(), "--registry", typo},
         offscreen,
         {"The registry file " + typo + " cannot be used", "/typo does not exist (nothing was made)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome o = Run(c.args, c.env);
        EXPECT_FALSE(o.crashed);
        EXPECT_EQ(o.status, 2);
        const QStringList lines = OwnLines(o.err);
        // Must stop the test on failure, since the checks below read the first line and an empty
        // list has none.
        ASSERT_EQ(lines.size(), 1) << o.err.toStdString();
        EXPECT_TRUE(lines[0].startsWith("tarvik95: ")) << lines[0].toStdString();
        for (const QString& part : c.says) EXPECT_TRUE(lines[0].contains(part)) << lines[0].toStdString();
        EXPECT_LE(lines[0].count("registry file"), 1) << "said once: " << lines[0].toStdString();
    }
    EXPECT_FALSE(temp.Exists(temp.Root() / "typo"));
}

// Only a file the user names must have its folder already; the default
// place is made on the first start.
TEST_F(Tarvik95ProcessTest, TheDefaultRegistryIsMadeWithItsFolders) {
    temp.WriteFile("MSDOS.SYS", SampleMsdosSys());
    QProcessEnvironment env = Session();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    // Run cannot be used here: it waits for the program to end, and a first start stays in its
    // wizard.
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(TARVIK95_EXE), {"--drive", DriveC()});
    ASSERT_TRUE(p.waitForStarted());
    // The place follows from the XDG_CONFIG_HOME that Session sets; no --registry is passed.
    const auto made = temp.Root() / "config" / "tarvik95" / "registry.db";
    // The first run waits in its welcome wizard; the registry is made before.
    for (int waited = 0; waited < 300 && !temp.Exists(made) && p.state() == QProcess::Running; ++waited) {
        // Serves as a pause of a tenth of a second that ends early if the program does. With 300
        // rounds the wait is at most about thirty seconds.
        p.waitForFinished(100);
    }
    EXPECT_TRUE(temp.Exists(made)) << p.readAllStandardError().toStdString();
    // The wizard has nobody to answer it, so the program is ended by force, and the wait after it
    // keeps the process from outliving the test.
    p.kill();
    p.waitForFinished();
}

TEST_F(Tarvik95ProcessTest, ItStartsOnTheOffscreenPlatformAndShowsItsWindow) {
    temp.WriteFile("MSDOS.SYS", SampleMsdosSys());
    {
        // Past the first run, as a user who has run it before.
        platform::Platform platform(temp.Config());
        // The display, platform and store are all gone at the end of this block, before the
        // program starts, so the two processes do not hold the registry at the same time.
        testsupport::ScriptedDisplay display;
        (void)profiles::SettingsStore(platform, display).WriteStoreValue("Tarvik 95", "Settings", "First Run", "No");
    }
    QProcessEnvironment env = Session();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    // Lets the run end by itself once the window is up, which Run depends on.
    env.insert("TARVIK95_EXIT_AFTER_SHOW", "1");
    // Starts the probe executable in place of the usual one, as the figures checked below come
    // from its output. The first must open that output, so nothing may be printed ahead of it.
    const Outcome o = Run({"--drive", DriveC(), "--registry", Registry()}, env, QStringLiteral(TARVIK95_PROBE_EXE));
    EXPECT_FALSE(o.crashed);
    EXPECT_EQ(o.status, 0) << o.err.toStdString();
    EXPECT_TRUE(o.out.startsWith("first_window_ms=")) << o.out.toStdString();
    EXPECT_TRUE(o.out.contains("vmrss_kb=")) << o.out.toStdString();
}

}  // namespace
}  // namespace qttest
