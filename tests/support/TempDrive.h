#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/system/Platform.h"
#include "platform/base/WinTypes.h"
#include "support/MachineTables.h"

namespace testsupport {

// #include "support/TempDrive.h"
//
// A temporary folder for one test, removed with everything in it at the end.
// It holds drive C's folder, room for more drives, a registry file and the
// program's folder, so a test can build a whole platform on real files:
//
//     testsupport::TempDrive temp;
//     temp.WriteFile("MSDOS.SYS", "[Options]\r\nBootGUI=1\r\n");
//     temp.SetDosAttributes("MSDOS.SYS", 0x07);
//     platform::Platform platform(temp.Config());
//
// Relative paths name files inside drive C's folder; absolute paths are
// taken as they are. Attributes go through the platform's own code
// (user.DOSATTRIB and the permission bits, or FAT attributes on a FAT mount).
// The program's record of a drive in a program folder (its original
// MSDOS.BAK, its history/), as the platform names it.
std::filesystem::path RecordFolder(const std::filesystem::path& programFolder, const platform::DriveMap& drives,
                                   char letter = 'C');
// Puts a file into a drive's record as the program would have made it: the
// folders on its way 0700.
void PutRecordFile(const std::filesystem::path& programFolder, const platform::DriveMap& drives, char letter,
                   const std::string& name, const std::string& bytes);

class TempDrive {
public:
    TempDrive();
    ~TempDrive();
    TempDrive(const TempDrive&) = delete;
    TempDrive& operator=(const TempDrive&) = delete;

    const std::filesystem::path& Root() const { return root_; }
    // Drive C's folder, made at construction.
    std::filesystem::path DriveFolder() const { return DriveFolder('C'); }
    // The folder of another drive, made on first use; Config() maps it too.
    std::filesystem::path DriveFolder(char letter) const;
    std::filesystem::path MakeDrive(char letter);

    std::filesystem::path RegistryFile() const { return root_ / "registry.db"; }
    // Not made until the platform first asks for its own folder.
    std::filesystem::path ProgramFolder() const { return root_ / "program"; }

    // Inside drive C's folder when relative.
    std::filesystem::path Path(const std::filesystem::path& file) const;
    // Writes exactly these bytes, making folders on the way.
    void WriteFile(const std::filesystem::path& file, std::string_view bytes) const;
    // The bytes of the file; none when it cannot be read.
    std::optional<std::string> ReadFile(const std::filesystem::path& file) const;
    bool Exists(const std::filesystem::path& file) const;

    bool SetDosAttributes(const std::filesystem::path& file, win::BYTE attributes) const;
    std::optional<win::BYTE> GetDosAttributes(const std::filesystem::path& file) const;

    // The machine the drives belong to: each drive's folder is mounted from
    // a partition of its local disk unless a test mounts something else on
    // it.
    MachineTables& Machine() { return machine_; }

    // C: (and every drive made with MakeDrive) mapped as a fixed disk, Z: as
    // "/", the registry file and program folder above, the given arguments,
    // the machine's tables.
    platform::PlatformConfig Config(std::vector<std::string> arguments = {}) const;

private:
    std::filesystem::path root_;
    MachineTables machine_;
    std::string made_;  // letters of the drives made
};

}  // namespace testsupport
