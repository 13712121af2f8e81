#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

#include "platform/base/WinTypes.h"

// The memory status from the figures of /proc/meminfo.
namespace platform::meminfo {

struct Figures {
    std::uint64_t totalPhys = 0, availPhys = 0;
    std::uint64_t totalSwap = 0, freeSwap = 0;
};

// Reads "Name:   123 kB" lines; MemAvailable where the kernel gives it,
// else free plus buffers plus page cache.
Figures Parse(std::string_view meminfo);
// Zeros where the file cannot be read.
Figures Read(const std::filesystem::path& file = "/proc/meminfo");

// The user address space of a 32-bit process, as Windows 95 reports it.
constexpr std::uint64_t kTotalVirtual = 0x80000000ull;

// The bytes of address space this process has mapped (VmSize).
std::uint64_t MappedBytes();

win::DWORD MemoryLoad(const Figures& figures);  // percent in use, 0 to 100
win::MEMORYSTATUSEX StatusEx(const Figures& figures, std::uint64_t mapped);
// The 32-bit record: every figure clamped to 4 GB - 1, as Windows does.
win::MEMORYSTATUS Status(const Figures& figures, std::uint64_t mapped);

}  // namespace platform::meminfo
