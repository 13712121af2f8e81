#include "support/TempDrive.h"

#include <stdlib.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

#include "platform/base/Attributes.h"

namespace testsupport {
namespace fs = std::filesystem;

namespace {

fs::path MadeTemporaryFolder() {
    std::string pattern = (fs::temp_directory_path() / "tarvik-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a temporary folder");
    return pattern;
}

}  // namespace

TempDrive::TempDrive() : root_(MadeTemporaryFolder()), machine_(root_ / "machine") { MakeDrive('C'); }

TempDrive::~TempDrive() {
    std::error_code error;
    // Read-only folders inside must not keep the tree alive.
    for (auto it = fs::recursive_directory_iterator(root_, error); !error && it != fs::end(it); it.increment(error))
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add | fs::perm_options::nofollow, error);
    fs::remove_all(root_, error);
}

fs::path TempDrive::DriveFolder(char letter) const { return root_ / (std::string("drive-") + letter); }

fs::path TempDrive::MakeDrive(char letter) {
    fs::create_directories(DriveFolder(letter));
    if (made_.find(letter) == std::string::npos) {
        made_ += letter;
        machine_.Mount(DriveFolder(letter), MountSource::LocalPartition);
    }
    return DriveFolder(letter);
}

fs::path TempDrive::Path(const fs::path& file) const { return file.is_absolute() ? file : DriveFolder() / file; }

void TempDrive::WriteFile(const fs::path& file, std::string_view bytes) const {
    const fs::path path = Path(file);
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::optional<std::string> TempDrive::ReadFile(const fs::path& file) const {
    std::ifstream in(Path(file), std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool TempDrive::Exists(const fs::path& file) const {
    std::error_code error;
    return fs::exists(fs::symlink_status(Path(file), error));
}

bool TempDrive::SetDosAttributes(const fs::path& file, win::BYTE attributes) const {
    return platform::attributes::Set(Path(file), attributes);
}

std::optional<win::BYTE> TempDrive::GetDosAttributes(const fs::path& file) const {
    return platform::attributes::Get(Path(file));
}

platform::PlatformConfig TempDrive::Config(std::vector<std::string> arguments) const {
    platform::PlatformConfig config;
    for (char letter : made_) config.drives.Map(letter, DriveFolder(letter));
    config.registryFile = RegistryFile();
    config.programFolder = ProgramFolder();
    config.arguments = std::move(arguments);
    config.systemTables = machine_.Tables();
    return config;
}

fs::path RecordFolder(const fs::path& programFolder, const platform::DriveMap& drives, char letter) {
    const auto identity = platform::IdentifyDrive(drives, letter);
    if (!identity) throw std::runtime_error(std::string("no drive ") + letter + ":");
    return programFolder / "drives" / identity->name;
}

void PutRecordFile(const fs::path& programFolder, const platform::DriveMap& drives, char letter,
                   const std::string& name, const std::string& bytes) {
    const fs::path file = RecordFolder(programFolder, drives, letter) / name;
    for (fs::path folder = programFolder;;) {
        fs::create_directory(folder);
        fs::permissions(folder, fs::perms::owner_all);
        const fs::path rest = file.parent_path().lexically_relative(folder);
        if (rest == "." || rest.empty()) break;
        folder /= *rest.begin();
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace testsupport
