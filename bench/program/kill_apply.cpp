// Random SIGKILLs of a process doing Apply on one boot drive, each followed
// by the next start of the program on that drive. Prints how many kills left
// MSDOS.SYS whole, how many left it read-only, hidden and system, and how
// many left the root clean of the working files (MSDOS.$$$, MSDOS.$$O) once
// the next start was through. With --image the drive is a FAT16 hard disk
// image, and fsck.fat -n also counts the kills that left lost clusters
// (mtools keeps no journal).
//
//   kill_apply [--image] [KILLS [SEED]]     (1000 kills, a random seed by default)
//
// The test suite's short version is tests/msdossys/KillTest.cpp.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <random>
#include <set>
#include <string>
#include <thread>

#include "HeadlessRun.h"
#include "platform/base/DosPath.h"
#include "support/DiskImages.h"
#include "support/PipedChild.h"
#include "support/SampleDrive.h"
#include "support/TempDrive.h"

namespace {

namespace fs = std::filesystem;
using killbench::HeadlessRun;
using killbench::Places;

constexpr win::BYTE kSystemAttributes = win::ATTR_READONLY | win::ATTR_HIDDEN | win::ATTR_SYSTEM;

// Drive C: a folder, or a FAT16 hard disk image made with mtools; looked
// into from outside the program.
class Drive {
public:
    explicit Drive(bool onImage)
        : image_(onImage ? std::make_unique<testsupport::DiskImage>(testsupport::ImageKind::Fat16Disk) : nullptr) {}
    Places PlacesOf() const {
        return {image_ ? image_->File() : temp_.DriveFolder(), temp_.RegistryFile(), temp_.ProgramFolder()};
    }
    bool OnImage() const { return image_ != nullptr; }
    void Put(const std::string& bytes) const {
        if (image_) return image_->Put("MSDOS.SYS", bytes, kSystemAttributes);
        temp_.WriteFile("MSDOS.SYS", bytes);
        temp_.SetDosAttributes("MSDOS.SYS", kSystemAttributes);
    }
    std::optional<std::string> Read(const char* name) const {
        return image_ ? image_->Bytes(name) : temp_.ReadFile(name);
    }
    std::optional<win::BYTE> Attributes(const char* name) const {
        return image_ ? image_->Attributes(name) : temp_.GetDosAttributes(name);
    }
    std::set<std::string> Names() const {
        if (image_) return image_->RootNames();
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(temp_.DriveFolder()))
            names.insert(platform::dospath::Upper(entry.path().filename().string()));
        return names;
    }
    // What fsck.fat -n says of the volume; mended afterwards, so that each
    // kill is counted by itself.
    testsupport::DiskImage::Check CheckAndMend() const {
        if (!image_) return {true, false, {}};
        auto check = image_->Fsck();
        if (!check.clean) image_->Repair();
        return check;
    }
    void WaitUntilFree() const {
        if (image_) (void)image_->WaitUntilFree();
    }

private:
    testsupport::TempDrive temp_;
    std::unique_ptr<testsupport::DiskImage> image_;
};

// A drive whose MSDOS.SYS is the sample's, with its attributes, and a
// registry past the first run.
void PrepareDrive(const Drive& drive) {
    drive.Put(testsupport::SampleMsdosSys());
    HeadlessRun run(drive.PlacesOf());
    (void)run.Program().Store().WriteStoreValue("Tarvik 95", "Settings", "First Run", "No");
}

// What a whole MSDOS.SYS can be: the sample, and the two files the Apply
// loop alternates between (the clock is fixed). Also how long one Apply
// takes, in microseconds.
struct Loop {
    std::set<std::string> wholeFiles;
    double applyMicroseconds = 0;
};

Loop LearnTheLoop(bool onImage) {
    const Drive drive(onImage);
    PrepareDrive(drive);
    Loop loop;
    loop.wholeFiles.insert(testsupport::SampleMsdosSys());
    HeadlessRun run(drive.PlacesOf());
    if (run.Start() == nullptr) throw std::runtime_error("the program ended at its start");
    constexpr int kApplies = 20;
    const auto begin = std::chrono::steady_clock::now();
    for (int i = 0; i < kApplies; ++i) {
        if (!run.ChangeAndApply()) throw std::runtime_error("an Apply failed");
        if (i < 2) loop.wholeFiles.insert(drive.Read("MSDOS.SYS").value_or(""));
    }
    const std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - begin;
    loop.applyMicroseconds = spent.count() / kApplies;
    return loop;
}

// The child's first Apply is through, and so its loop runs, once it has
// written its first byte.
testsupport::PipedChild StartChild(const Places& places) {
    return testsupport::StartPiped(
        {KILL_APPLY_CHILD, places.drive.string(), places.registry.string(), places.programFolder.string()});
}

struct Figures {
    int kills = 0;
    int wholeAfterKill = 0, attributedAfterKill = 0, oldWholeAfterKill = 0;
    int startsThrough = 0, wholeAfterStart = 0, attributedAfterStart = 0, clean = 0;
    int fsckClean = 0, lostClusters = 0;
};

bool Whole(const Drive& drive, const Loop& loop, const char* name) {
    const auto bytes = drive.Read(name);
    return bytes && loop.wholeFiles.count(*bytes) == 1;
}

bool Attributed(const Drive& drive) {
    const auto attributes = drive.Attributes("MSDOS.SYS");
    return attributes && (*attributes & kSystemAttributes) == kSystemAttributes;
}

bool RootClean(const Drive& drive) {
    const auto names = drive.Names();
    return names.count("MSDOS.$$$") == 0 && names.count("MSDOS.$$O") == 0;
}

// The next start: the window's load on the drive the kill left, headless.
bool NextStart(const Drive& drive) {
    try {
        HeadlessRun run(drive.PlacesOf());
        return run.Start() != nullptr;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kill_apply: the next start stopped: %s\n", e.what());
        return false;
    }
}

// One kill at a random moment of the loop, then the next start.
bool KillOnce(const Drive& drive, const Loop& loop, std::mt19937& random, std::uniform_int_distribution<int>& pause,
              Figures& figures) {
    const testsupport::PipedChild child = StartChild(drive.PlacesOf());
    if (child.pid <= 0) return false;
    const bool applying = testsupport::WaitForFirstByte(child.readEnd);
    if (applying) std::this_thread::sleep_for(std::chrono::microseconds(pause(random)));
    ::kill(child.pid, SIGKILL);
    int status = 0;
    ::waitpid(child.pid, &status, 0);
    ::close(child.readEnd);
    if (!applying || !WIFSIGNALED(status)) {
        std::fprintf(stderr, "kill_apply: the child did not run its loop (status %d)\n", status);
        return false;
    }
    ++figures.kills;
    drive.WaitUntilFree();
    figures.wholeAfterKill += Whole(drive, loop, "MSDOS.SYS");
    figures.attributedAfterKill += Attributed(drive);
    figures.oldWholeAfterKill += Whole(drive, loop, "MSDOS.OLD");
    figures.startsThrough += NextStart(drive);
    figures.wholeAfterStart += Whole(drive, loop, "MSDOS.SYS");
    figures.attributedAfterStart += Attributed(drive);
    figures.clean += RootClean(drive);
    const auto check = drive.CheckAndMend();
    figures.fsckClean += check.clean;
    figures.lostClusters += check.lostClusters;
    if (!check.clean && !check.lostClusters) std::fprintf(stderr, "kill_apply: fsck.fat -n: %s\n", check.said.c_str());
    return true;
}

void Print(const Figures& f, bool onImage) {
    const auto line = [&f](const char* what, int count) { std::printf("  %-52s %5d of %d\n", what, count, f.kills); };
    std::printf("after the kill:\n");
    line("MSDOS.SYS whole", f.wholeAfterKill);
    line("MSDOS.SYS read-only, hidden and system", f.attributedAfterKill);
    line("MSDOS.OLD whole", f.oldWholeAfterKill);
    std::printf("after the next start:\n");
    line("the start went through", f.startsThrough);
    line("MSDOS.SYS whole", f.wholeAfterStart);
    line("MSDOS.SYS read-only, hidden and system", f.attributedAfterStart);
    line("root clean (no MSDOS.$$$ or MSDOS.$$O)", f.clean);
    if (!onImage) return;
    line("fsck.fat -n found nothing wrong", f.fsckClean);
    line("fsck.fat -n found lost clusters", f.lostClusters);
}

}  // namespace

int main(int argc, char** argv) {
    const bool onImage = argc > 1 && std::string(argv[1]) == "--image";
    if (onImage) {
        --argc;
        ++argv;
    }
    const int kills = argc > 1 ? std::atoi(argv[1]) : 1000;
    const unsigned seed = argc > 2 ? static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)) : std::random_device{}();
    if (kills <= 0 || argc > 3) {
        std::fprintf(stderr, "usage: %s [--image] [KILLS [SEED]]\n", argv[0]);
        return 2;
    }
    try {
        const Loop loop = LearnTheLoop(onImage);
        // Kills fall anywhere in two turns of the loop, so every step of an
        // Apply is hit alike.
        const int most = static_cast<int>(2 * loop.applyMicroseconds);
        std::printf(
            "kill_apply: %d kills of a process doing Apply on a %s, seed %u; one Apply takes %.1f ms, kills "
            "fall 0 to %.1f ms into the loop\n",
            kills, onImage ? "FAT16 disk image" : "drive folder", seed, loop.applyMicroseconds / 1000, most / 1000.0);
        const Drive drive(onImage);
        PrepareDrive(drive);
        std::mt19937 random(seed);
        std::uniform_int_distribution<int> pause(0, most);
        Figures figures;
        for (int i = 0; i < kills; ++i)
            if (!KillOnce(drive, loop, random, pause, figures)) return 1;
        Print(figures, onImage);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kill_apply: %s\n", e.what());
        return 1;
    }
    return 0;
}
