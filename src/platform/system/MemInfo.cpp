/*
 * Turns the kernel's text tables into the two Windows memory records. Text is read whole, Parse
 * picks named lines out of it as bytes, and StatusEx builds the 64-bit record, from which Status
 * derives the clamped 32-bit one. The Platform methods at the end read the files again on each
 * successful call, so nothing is cached. A missing line counts as zero, and Parse caps the
 * available amounts at their totals, which the later subtraction relies on.
 */
#include "platform/system/MemInfo.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>

#include "platform/system/Platform.h"

namespace platform::meminfo {
namespace {

// The value of "Name:" in kB as bytes, when the text has it.
std::optional<std::uint64_t> Field(std::string_view text, std::string_view name) {
    std::size_t at = 0;
    // A hit counts only at a line start and right before a colon. In "SwapCached: 0 kB\nCached:
    // 512 kB" the name Cached is first found at 4, after a 'p', and skipped; the hit at 17 follows
    // a line break and gives 512 * 1024 = 524288.
    while ((at = text.find(name, at)) != std::string_view::npos) {
        const bool lineStart = at == 0 || text[at - 1] == '\n';
        const std::size_t colon = at + name.size();
        if (!lineStart || colon >= text.size() || text[colon] != ':') {
            at = colon;
            continue;
        }
        std::size_t digits = text.find_first_not_of(" \t", colon + 1);
        if (digits == std::string_view::npos) return std::nullopt;
        std::uint64_t kb = 0;
        const auto [end, error] = std::from_chars(text.data() + digits, text.data() + text.size(), kb);
        if (error != std::errc()) return std::nullopt;
        return kb * 1024;
    }
    return std::nullopt;
}

// Reads to the end of the stream without asking for a size, since files under /proc report 0. A
// file that cannot be opened gives an empty string.
std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

win::DWORD Clamp(std::uint64_t value) {
    return static_cast<win::DWORD>(std::min<std::uint64_t>(value, std::numeric_limits<win::DWORD>::max()));
}

}  // namespace

Figures Parse(std::string_view meminfo) {
    Figures figures;
    figures.totalPhys = Field(meminfo, "MemTotal").value_or(0);
    if (const auto available = Field(meminfo, "MemAvailable")) {
        figures.availPhys = *available;
    } else {
        figures.availPhys = Field(meminfo, "MemFree").value_or(0) + Field(meminfo, "Buffers").value_or(0) +
                            Field(meminfo, "Cached").value_or(0);
    }
    // Keeps MemoryLoad's unsigned total minus available from wrapping, for instance when the total
    // is missing and thus 0.
    figures.availPhys = std::min(figures.availPhys, figures.totalPhys);
    figures.totalSwap = Field(meminfo, "SwapTotal").value_or(0);
    figures.freeSwap = std::min(Field(meminfo, "SwapFree").value_or(0), figures.totalSwap);
    return figures;
}

Figures Read(const std::filesystem::path& file) { return Parse(ReadText(file)); }

std::uint64_t MappedBytes() { return Field(ReadText("/proc/self/status"), "VmSize").value_or(0); }

// With a total of 1000 and 333 available, 667 is used and (66700 + 500) / 1000 gives 67. The zero
// check avoids a division by zero.
win::DWORD MemoryLoad(const Figures& figures) {
    if (figures.totalPhys == 0) return 0;
    const std::uint64_t used = figures.totalPhys - figures.availPhys;
    // Rounded to the nearest percent; the figures are far below 2^57 bytes.
    return static_cast<win::DWORD>((used * 100 + figures.totalPhys / 2) / figures.totalPhys);
}

win::MEMORYSTATUSEX StatusEx(const Figures& figures, std::uint64_t mapped) {
    win::MEMORYSTATUSEX status{};
    status.dwLength = sizeof status;
    status.dwMemoryLoad = MemoryLoad(figures);
    status.ullTotalPhys = figures.totalPhys;
    status.ullAvailPhys = figures.availPhys;
    status.ullTotalPageFile = figures.totalSwap;
    status.ullAvailPageFile = figures.freeSwap;
    status.ullTotalVirtual = kTotalVirtual;
    // The process may have mapped more than the reported 2 GB; the test gives 0 then, where the
    // unsigned subtraction would wrap.
    status.ullAvailVirtual = mapped >= kTotalVirtual ? 0 : kTotalVirtual - mapped;
    return status;
}

win::MEMORYSTATUS Status(const Figures& figures, std::uint64_t mapped) {
    // The load comes from the unclamped figures. With 6 of 8 GB available it is 25, while both
    // clamped figures would be equal and give 0.
    const win::MEMORYSTATUSEX wide = StatusEx(figures, mapped);
    win::MEMORYSTATUS status{};
    status.dwLength = sizeof status;
    status.dwMemoryLoad = wide.dwMemoryLoad;
    status.dwTotalPhys = Clamp(wide.ullTotalPhys);
    status.dwAvailPhys = Clamp(wide.ullAvailPhys);
    status.dwTotalPageFile = Clamp(wide.ullTotalPageFile);
    status.dwAvailPageFile = Clamp(wide.ullAvailPageFile);
    status.dwTotalVirtual = Clamp(wide.ullTotalVirtual);
    status.dwAvailVirtual = Clamp(wide.ullAvailVirtual);
    return status;
}

}  // namespace platform::meminfo

namespace platform {

void Platform::GlobalMemoryStatus(win::MEMORYSTATUS* status) const {
    if (status != nullptr) *status = meminfo::Status(meminfo::Read(memInfoFile_), meminfo::MappedBytes());
}

win::BOOL Platform::GlobalMemoryStatusEx(win::MEMORYSTATUSEX* status) const {
    // A record of another size is left untouched, as writing the full structure could run past its
    // end.
    if (status == nullptr || status->dwLength != sizeof(win::MEMORYSTATUSEX)) return 0;
    *status = meminfo::StatusEx(meminfo::Read(memInfoFile_), meminfo::MappedBytes());
    return 1;
}

}  // namespace platform
