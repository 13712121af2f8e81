// What tells that the registry file is as this program last left it, so
// that the whole-file check at open runs only when it can find something.
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "platform/base/OwnFolder.h"
#include "platform/registry/RegistryImpl.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

constexpr const char* kMarkHead = "registry as last left, 1\n";

// Size, modification time in nanoseconds and inode; "-" for a missing file.
std::string FiguresOf(const fs::path& path) {
    struct stat facts {};
    if (::stat(path.c_str(), &facts) != 0) return "-\n";
    const long long mtime = static_cast<long long>(facts.st_mtim.tv_sec) * 1000000000LL + facts.st_mtim.tv_nsec;
    return std::to_string(facts.st_size) + " " + std::to_string(mtime) + " " + std::to_string(facts.st_ino) + "\n";
}

long long MtimeOf(const fs::path& path) {
    struct stat facts {};
    if (::stat(path.c_str(), &facts) != 0) return 0;
    return static_cast<long long>(facts.st_mtim.tv_sec) * 1000000000LL + facts.st_mtim.tv_nsec;
}

long long CoarseNow() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// File times come from the kernel's coarse clock: a change made later in
// the same tick as our last one would leave the figures as they are. So
// the mark is taken only once that tick has passed, a few milliseconds.
void WaitOutTheTick(const fs::path& file) {
    const long long last = std::max(MtimeOf(file), MtimeOf(file.string() + "-wal"));
    timespec step{};
    ::clock_getres(CLOCK_REALTIME_COARSE, &step);
    for (int i = 0; i < 50 && CoarseNow() <= last; ++i) ::nanosleep(&step, nullptr);
}

// FNV-1a: a short, stable name for each registry file the user runs with.
std::uint64_t HashOf(std::string_view text) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const unsigned char c : text) hash = (hash ^ c) * 0x100000001b3ULL;
    return hash;
}

}  // namespace

std::string Registry::Impl::Figures() const { return FiguresOf(file_) + FiguresOf(file_.string() + "-wal"); }

std::string Registry::Impl::MarkName() const {
    char name[40];
    std::snprintf(name, sizeof name, "registry-%016llx.last", static_cast<unsigned long long>(HashOf(file_.string())));
    return name;
}

// A rollback journal beside the file is a write that never ended; a log
// that is there although a clean close removes it shows in the figures.
bool Registry::Impl::AsLastLeft() const {
    if (ownFolder_.empty()) return false;
    struct stat facts {};
    if (::stat((file_.string() + "-journal").c_str(), &facts) == 0 && facts.st_size > 0) return false;
    const auto mark = ownfolder::Read(ownFolder_, MarkName());
    return mark && *mark == kMarkHead + file_.string() + "\n" + Figures();
}

void Registry::Impl::NoteOwnState() {
    if (inFile_ && !ownFolder_.empty()) lastSeen_ = Figures();
}

// The mark is left only when nothing but this connection changed the file
// since it was opened or last written by it; otherwise the next open checks.
Registry::Impl::~Impl() {
    const bool asSeen = inFile_ && !ownFolder_.empty() && Usable() && Figures() == lastSeen_;
    // A connection with live statements is not closed, so it would not
    // fold its log back into the file.
    for (sqlite::Statement* statement : {&lookup, &insert, &keyExists, &subkeys, &beginRead, &beginWrite, &commit,
                                         &rollback, &setValue, &touchKey, &queryValue, &deleteKey})
        *statement = sqlite::Statement();
    db.reset();
    if (!inFile_ || ownFolder_.empty()) return;
    if (asSeen) WaitOutTheTick(file_);
    if (asSeen && ownfolder::Write(ownFolder_, MarkName(), kMarkHead + file_.string() + "\n" + Figures())) return;
    ownfolder::Remove(ownFolder_, MarkName());
}

}  // namespace platform
