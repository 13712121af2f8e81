// GetVersionExA, GetDriveTypeA, GlobalMemoryStatus, GetLocaleInfoA and
// ExitWindowsEx.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/system/MemInfo.h"
#include "support/TempDrive.h"

namespace {

// The order of the members matters: platform is built from temp.Config(), so temp must come first,
// and it is destroyed last, after the platform that uses its folder.
class WindowsFunctions : public ::testing::Test {
protected:
    testsupport::TempDrive temp;
    platform::Platform platform{temp.Config()};
};

TEST_F(WindowsFunctions, VersionNeedsTheRecordSize) {
    // The one size taken is 148: five 4-byte fields and 128 characters. 147 and 149 miss it by
    // one, and larger records are refused as well.
    for (const win::DWORD size : {0u, 147u, 149u, 156u, 284u}) {
        SCOPED_TRACE(size);
        win::OSVERSIONINFOA info;
        // A pattern other than zero, so that even a zero written by a refused call shows up in the
        // memcmp below.
        std::memset(&info, 0x5a, sizeof info);
        info.dwOSVersionInfoSize = size;
        const win::OSVERSIONINFOA before = info;
        EXPECT_EQ(platform.GetVersionExA(&info), 0);
        EXPECT_EQ(std::memcmp(&info, &before, sizeof info), 0);
    }
    EXPECT_EQ(platform.GetVersionExA(nullptr), 0);
    win::OSVERSIONINFOA info{};
    info.dwOSVersionInfoSize = 148;
    ASSERT_NE(platform.GetVersionExA(&info), 0);
    EXPECT_EQ(info.dwMajorVersion, 4u);
    EXPECT_EQ(info.dwMinorVersion, 0u);
    EXPECT_EQ(info.dwBuildNumber, 950u);
    EXPECT_EQ(info.dwPlatformId, win::VER_PLATFORM_WIN32_WINDOWS);
    EXPECT_EQ(info.szCSDVersion[0], '\0');
    // The next call reuses info, whose size field must still say 148 after the first call. The new
    // version holds for this Platform from now on.
    platform.SetReportedVersion(3, 10, 103);
    ASSERT_NE(platform.GetVersionExA(&info), 0);
    EXPECT_EQ(info.dwMajorVersion, 3u);
    EXPECT_EQ(info.dwMinorVersion, 10u);
    EXPECT_EQ(info.dwBuildNumber, 103u);
}

TEST_F(WindowsFunctions, DriveTypesComeFromTheMap) {
    auto config = temp.Config();
    config.drives.Map('A', temp.Root() / "floppy", win::DRIVE_REMOVABLE);
    config.drives.Map('D', temp.Root() / "cd", win::DRIVE_CDROM);  // no disk in it: still a CD-ROM drive
    config.drives.Map('N', temp.Root(), win::DRIVE_REMOTE);
    config.drives.Map('R', temp.Root(), win::DRIVE_RAMDISK);
    // A Platform of its own, because the fixture's was built before these drives were added to a
    // copy of the settings.
    const platform::Platform drives(std::move(config));
    struct Case {
        const char* root;
        win::UINT type;
    };
    // A root is a letter of either case, a colon and at most one backslash. A longer path, a
    // forward slash, a missing colon, a digit, an empty text and null all get the answer for no
    // root, as does Q:, which is well formed but has no drive.
    const std::vector<Case> cases = {
        {"C:\\", win::DRIVE_FIXED},        {"c:\\", win::DRIVE_FIXED},
        {"C:", win::DRIVE_FIXED},          {"A:\\", win::DRIVE_REMOVABLE},
        {"D:\\", win::DRIVE_CDROM},        {"N:\\", win::DRIVE_REMOTE},
        {"r:", win::DRIVE_RAMDISK},        {"Z:\\", win::DRIVE_FIXED},
        {"Q:\\", win::DRIVE_NO_ROOT_DIR},  {"C:\\WINDOWS", win::DRIVE_NO_ROOT_DIR},
        {"C:/", win::DRIVE_NO_ROOT_DIR},   {"C", win::DRIVE_NO_ROOT_DIR},
        {"", win::DRIVE_NO_ROOT_DIR},      {"1:\\", win::DRIVE_NO_ROOT_DIR},
        {nullptr, win::DRIVE_NO_ROOT_DIR},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.root == nullptr ? "(null)" : c.root);
        EXPECT_EQ(drives.GetDriveTypeA(c.root), c.type);
    }
}

TEST_F(WindowsFunctions, MemoryStatusIsSaneAndConsistent) {
    win::MEMORYSTATUS status;
    std::memset(&status, 0, sizeof status);
    // The small record needs no size beforehand: the call itself fills in 32. The wide one further
    // down is refused unless the caller has set 64.
    platform.GlobalMemoryStatus(&status);
    EXPECT_EQ(status.dwLength, 32u);
    EXPECT_LE(status.dwMemoryLoad, 100u);
    EXPECT_GT(status.dwTotalPhys, 0u);
    EXPECT_LE(status.dwAvailPhys, status.dwTotalPhys);
    EXPECT_LE(status.dwAvailPageFile, status.dwTotalPageFile);
    EXPECT_EQ(status.dwTotalVirtual, 0x80000000u);
    EXPECT_LE(status.dwAvailVirtual, status.dwTotalVirtual);

    win::MEMORYSTATUSEX wide{};
    wide.dwLength = 32;
    EXPECT_EQ(platform.GlobalMemoryStatusEx(&wide), 0);
    wide.dwLength = 64;
    ASSERT_NE(platform.GlobalMemoryStatusEx(&wide), 0);
    EXPECT_GT(wide.ullTotalPhys, 0u);
    EXPECT_LE(wide.ullAvailPhys, wide.ullTotalPhys);
    // Only the totals are compared, since the available memory may change between the two calls.
    // The small record holds the same figure, cut to what 32 bits can carry.
    EXPECT_EQ(status.dwTotalPhys, std::min<win::DWORDLONG>(wide.ullTotalPhys, 0xFFFFFFFFu));
}

TEST(MemInfo, FiguresFromProcMeminfo) {
    const char* text =
        "MemTotal:       16384 kB\nMemFree:         1024 kB\nMemAvailable:    4096 kB\nBuffers: 1 kB\n"
        "SwapCached: 7 kB\nSwapTotal:       2048 kB\nSwapFree:        1024 kB\n";
    const auto figures = platform::meminfo::Parse(text);
    // The file counts in kB and the figures are bytes, hence the 1024.
    EXPECT_EQ(figures.totalPhys, 16384u * 1024);
    EXPECT_EQ(figures.availPhys, 4096u * 1024);
    EXPECT_EQ(figures.totalSwap, 2048u * 1024);
    EXPECT_EQ(figures.freeSwap, 1024u * 1024);  // not SwapCached
    const auto status = platform::meminfo::Status(figures, 0x10000000);
    // Memory in use is 16384 - 4096 = 12288 kB, which is 75 percent of 16384.
    EXPECT_EQ(status.dwMemoryLoad, 75u);
    EXPECT_EQ(status.dwTotalPhys, 16777216u);
    // The second argument is the address space in use, taken from 2 GB: 0x80000000 - 0x10000000 =
    // 0x70000000.
    EXPECT_EQ(status.dwAvailVirtual, 0x70000000u);
    // Older kernels have no MemAvailable.
    const auto old = platform::meminfo::Parse("MemTotal: 100 kB\nMemFree: 10 kB\nBuffers: 5 kB\nCached: 20 kB\n");
    // Free memory, buffers and cache together stand in for the absent line: 10 + 5 + 20 = 35 kB of
    // 100, so the load is 65.
    EXPECT_EQ(old.availPhys, 35u * 1024);
    EXPECT_EQ(platform::meminfo::MemoryLoad(old), 65u);
    // No figures means a total of zero, which must give 0 and not a division by zero.
    EXPECT_EQ(platform::meminfo::MemoryLoad({}), 0u);
}

TEST(MemInfo, TheSmallRecordClampsToFourGigabytesLessOne) {
    platform::meminfo::Figures big;
    big.totalPhys = 64ull << 30;
    big.availPhys = 48ull << 30;
    big.totalSwap = 8ull << 30;
    big.freeSwap = 1ull << 30;
    const auto status = platform::meminfo::Status(big, 1ull << 40);
    // 64 GB has only zeros in its lower 32 bits, so plain truncation would report no memory at
    // all; the value is held at the largest DWORD instead.
    EXPECT_EQ(status.dwTotalPhys, 0xFFFFFFFFu);
    EXPECT_EQ(status.dwAvailPhys, 0xFFFFFFFFu);
    EXPECT_EQ(status.dwTotalPageFile, 0xFFFFFFFFu);
    // Free swap of 1 GB fits and passes unchanged. It stands alone, with no physical memory added
    // to it.
    EXPECT_EQ(status.dwAvailPageFile, 1u << 30);
    // More in use than the 2 GB there are: the rest stops at 0 and does not wrap round to a huge
    // number.
    EXPECT_EQ(status.dwAvailVirtual, 0u);
    // (64 - 48) / 64 is 25 percent. The load has to come from the full figures, since both clamped
    // ones are equal and would give 0.
    EXPECT_EQ(status.dwMemoryLoad, 25u);
    EXPECT_EQ(platform::meminfo::StatusEx(big, 0).ullTotalPhys, 64ull << 30);
}

// The figures come from the file in place of /proc/meminfo; only the
// 64-bit record holds a machine of more than 4 GB.
TEST_F(WindowsFunctions, MemoryFiguresComeFromTheMeminfoFile) {
    struct Case {
        const char* meminfo;
        win::DWORDLONG totalPhys;
        win::DWORD load;
        win::DWORD smallTotal;
    };
    // In the second row 11744051 of 33554432 kB are in use, a hair under 35 percent, so the load
    // must be rounded; cutting it off would give 34. The third row is exactly 4 GB, one byte more
    // than the small record can tell.
    const Case cases[] = {
        {"MemTotal: 16384 kB\nMemAvailable: 16384 kB\n", 16777216, 0, 16777216},
        {"MemTotal: 33554432 kB\nMemAvailable: 21810381 kB\n", 32ull << 30, 35, 0xFFFFFFFFu},
        {"MemTotal: 4194304 kB\nMemAvailable: 0 kB\n", 4ull << 30, 100, 0xFFFFFFFFu},
    };
    const auto file = temp.Root() / "meminfo";
    platform.SetMemInfoFile(file);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.meminfo);
        // The file is written anew for each row while the Platform stays the same, so the figures
        // must be read at each call and not kept from an earlier one.
        temp.WriteFile(file, c.meminfo);
        win::MEMORYSTATUSEX wide{};
        wide.dwLength = sizeof wide;
        ASSERT_NE(platform.GlobalMemoryStatusEx(&wide), 0);
        EXPECT_EQ(wide.ullTotalPhys, c.totalPhys);
        EXPECT_EQ(wide.dwMemoryLoad, c.load);
        win::MEMORYSTATUS small{};
        small.dwLength = sizeof small;
        platform.GlobalMemoryStatus(&small);
        EXPECT_EQ(small.dwTotalPhys, c.smallTotal);
        EXPECT_EQ(small.dwMemoryLoad, c.load);
    }
}

// The separator as GetLocaleInfoA gives it, in the ANSI code page.
std::string ThousandSeparator(const platform::Platform& platform) {
    char buffer[8];
    // Filled with 'x' so that the closing zero checked below must have been written by the call.
    std::memset(buffer, 'x', sizeof buffer);
    const int written = platform.GetLocaleInfoA(win::LOCALE_USER_DEFAULT, win::LOCALE_STHOUSAND, buffer, 8);
    // The count returned includes the closing zero: "." gives 2, and the text is the first written
    // - 1 characters.
    if (written <= 0 || buffer[written - 1] != '\0') return "<failed>";
    return std::string(buffer, static_cast<std::size_t>(written - 1));
}

// The locales come from Debian's locales-all (scripts/install-deps.sh).
TEST_F(WindowsFunctions, TheDigitGroupSeparatorIsTheLocales) {
    struct Case {
        const char* locale;
        const char* separator;
    };
    // A locale with no separator, or one the system does not know, falls back to a comma. A
    // machine that lacks de_DE would thus show "," there and fail, which points to the missing
    // locale package and not to the code.
    const Case cases[] = {
        {"C", ","},  // none of its own
        {"C.UTF-8", ","},
        {"de_DE.UTF-8", "."},
        {"de_CH.UTF-8", "\x92"},  // the right single quotation mark, in the code page
        {"en_US.UTF-8", ","},
        {"fr_FR.UTF-8", "\xA0"},  // the narrow no-break space, which the code page lacks
        {"xx_NOWHERE.UTF-8", ","},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        platform.SetUserLocale(c.locale);
        EXPECT_EQ(ThousandSeparator(platform), c.separator);
    }
}

TEST_F(WindowsFunctions, LocaleInfoTellsTheSizeAndRefusesASmallBuffer) {
    platform.SetUserLocale("de_DE.UTF-8");
    // With no buffer and size 0 the call only tells the room needed: one character and the closing
    // zero.
    EXPECT_EQ(platform.GetLocaleInfoA(win::LOCALE_USER_DEFAULT, win::LOCALE_STHOUSAND, nullptr, 0), 2);
    char one[1] = {'x'};
    // One byte has no room for the closing zero. The call fails and leaves the buffer alone, with
    // no half answer in it.
    EXPECT_EQ(platform.GetLocaleInfoA(win::LOCALE_USER_DEFAULT, win::LOCALE_STHOUSAND, one, 1), 0);
    EXPECT_EQ(one[0], 'x');
    char buffer[8] = {};
    // The buffer is large enough here; it is the kind of information that is refused.
    EXPECT_EQ(platform.GetLocaleInfoA(win::LOCALE_USER_DEFAULT, 0x000E /* decimal point */, buffer, 8), 0);
}

// The request goes to the handler in place; a test never reaches the login
// manager.
TEST_F(WindowsFunctions, ExitRequestsGoToTheHandler) {
    std::vector<win::UINT> asked;
    bool answer = true;
    // Holds references to locals of this test, while the platform belongs to the fixture and lives
    // longer. It is replaced before the test ends.
    platform.SetExitRequestHandler([&](win::UINT flags) {
        asked.push_back(flags);
        return answer;
    });
    // Log off is 0, shut down 1 and restart 2; adding 4 forces each of them, which gives 4, 5 and
    // 6. The flags reach the handler unchanged.
    for (const win::UINT flags : {0u, 1u, 2u, 4u, 5u, 6u}) EXPECT_EQ(platform.ExitWindowsEx(flags, 0), 1);
    EXPECT_EQ(asked, (std::vector<win::UINT>{0, 1, 2, 4, 5, 6}));
    answer = false;
    EXPECT_EQ(platform.ExitWindowsEx(2, 0), 0);
    // A handler that answers with a bare false gives no reason, so the text stays empty.
    EXPECT_EQ(platform.ExitRefusal(), "");
    asked.clear();
    // 3 and 7 ask for shutting down and restarting at once, and the others lie outside the known
    // flags. They are turned away before the handler is asked, which the emptied list shows.
    for (const win::UINT flags : {3u, 7u, 8u, 0x10u, 0x100u}) EXPECT_EQ(platform.ExitWindowsEx(flags, 0), 0);
    EXPECT_TRUE(asked.empty());
    // A refusal's reason is kept until the next request.
    platform.SetExitRequestHandler([](win::UINT) { return platform::ExitAnswer(false, "Access denied."); });
    EXPECT_EQ(platform.ExitWindowsEx(1, 0), 0);
    EXPECT_EQ(platform.ExitRefusal(), "Access denied.");
    // With no handler in place a request is refused.
    platform.SetExitRequestHandler(nullptr);
    EXPECT_EQ(platform.ExitWindowsEx(1, 0), 0);
}

}  // namespace
