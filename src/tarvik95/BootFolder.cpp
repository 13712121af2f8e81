#include "tarvik95/BootFolder.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QString>
#include <array>
#include <system_error>

#include "platform/files/DosFiles.h"
#include "platform/images/ImageDrive.h"
#include "platform/system/Platform.h"
#include "tarvik95/CommandLine.h"

namespace qtui {

namespace {

// The key's handle, closed whichever way a function leaves. Reading opens
// the key; writing makes it when missing.
class FrontEndKey {
public:
    enum class Use { Read, Write };
    FrontEndKey(platform::Platform& platform, Use use) : platform_(platform) {
        const win::LONG result =
            use == Use::Read
                ? platform.RegOpenKeyExA(win::HKEY_CURRENT_USER, kFrontEndKey, 0, win::KEY_QUERY_VALUE, &handle_)
                : platform.RegCreateKeyExA(win::HKEY_CURRENT_USER, kFrontEndKey, 0, nullptr,
                                           win::REG_OPTION_NON_VOLATILE, win::KEY_SET_VALUE, nullptr, &handle_,
                                           nullptr);
        if (result != win::ERROR_SUCCESS) handle_ = nullptr;
    }
    ~FrontEndKey() {
        if (handle_ != nullptr) platform_.RegCloseKey(handle_);
    }
    FrontEndKey(const FrontEndKey&) = delete;
    FrontEndKey& operator=(const FrontEndKey&) = delete;
    win::HKEY Get() const { return handle_; }

private:
    platform::Platform& platform_;
    win::HKEY handle_ = nullptr;
};

bool OnlyZMapped(const platform::Platform& platform) {
    const auto drives = platform.Drives().Drives();
    return drives.size() == 1 && drives.front().letter == 'Z';
}

bool IsImage(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

// Choose takes what is selected or typed, a folder or a file; a folder is
// still opened by a double click.
class BootDriveDialog : public QFileDialog {
public:
    explicit BootDriveDialog(const QString& title) : QFileDialog(nullptr, title, QDir::homePath()) {
        setOption(QFileDialog::DontUseNativeDialog);
        setFileMode(QFileDialog::AnyFile);
        setAcceptMode(QFileDialog::AcceptOpen);
        setLabelText(QFileDialog::Accept, "Choose");
    }
    QString chosen;

protected:
    void accept() override {
        const QStringList files = selectedFiles();
        if (files.isEmpty() || !QFileInfo::exists(files.first())) return;
        chosen = files.first();
        done(QDialog::Accepted);
    }
};

}  // namespace

std::optional<std::filesystem::path> ChooseFolderInDialog(const std::string& title) {
    BootDriveDialog dialog(QString::fromStdString(title));
    if (dialog.exec() != QDialog::Accepted || dialog.chosen.isEmpty()) return std::nullopt;
    return std::filesystem::path(QFile::encodeName(dialog.chosen).toStdString());
}

void TellInMessageBox(const std::string& why) {
    QMessageBox::warning(nullptr, "Tarvik 95", QString::fromStdString(why));
}

tk::Result<void> CheckBootDrive(const std::filesystem::path& path) {
    platform::DriveMap drives;
    std::error_code ec;
    if (IsImage(path)) {
        drives.MapImage('C', path);
        if (auto why = platform::CheckDiskImage(*drives.Find('C'))) return tk::Fail(*why);
    } else if (std::filesystem::is_directory(path, ec)) {
        drives.Map('C', path);
    } else {
        return tk::Fail(std::filesystem::exists(path, ec) ? "it is neither a folder nor a disk image"
                                                          : "it does not exist");
    }
    platform::DosFiles files(drives);
    if (files.ReadAll("C:\\MSDOS.SYS")) return tk::Ok();
    return tk::Fail("its MSDOS.SYS cannot be read: " + files.LastErrorText());
}

// The path's bytes as they are: a Linux name need not be Windows-1252.
std::optional<std::filesystem::path> RememberedBootFolder(platform::Platform& platform) {
    const FrontEndKey key(platform, FrontEndKey::Use::Read);
    if (key.Get() == nullptr) return std::nullopt;
    std::array<win::BYTE, 4097> data{};
    win::DWORD type = win::REG_NONE;
    auto size = static_cast<win::DWORD>(data.size());
    if (platform.RegQueryValueExA(key.Get(), kBootFolderValue, nullptr, &type, data.data(), &size) !=
            win::ERROR_SUCCESS ||
        type != win::REG_SZ) {
        return std::nullopt;
    }
    std::string text(reinterpret_cast<const char*>(data.data()), size);
    while (!text.empty() && text.back() == '\0') text.pop_back();
    if (text.empty()) return std::nullopt;
    return std::filesystem::path(text);
}

bool RememberBootFolder(platform::Platform& platform, const std::filesystem::path& folder) {
    const FrontEndKey key(platform, FrontEndKey::Use::Write);
    if (key.Get() == nullptr) return false;
    const std::string& text = folder.native();
    return platform.RegSetValueExA(key.Get(), kBootFolderValue, 0, win::REG_SZ,
                                   reinterpret_cast<const win::BYTE*>(text.c_str()),
                                   static_cast<win::DWORD>(text.size() + 1)) == win::ERROR_SUCCESS;
}

BootFolder FindBootFolder(const CommandLine& line, platform::Platform& platform, const FolderChooser& choose,
                          const ChoiceTeller& tell) {
    if (!OnlyZMapped(platform)) return {};
    if (line.drives.empty()) {
        if (auto remembered = RememberedBootFolder(platform); remembered && CheckBootDrive(*remembered)) {
            return {remembered, std::nullopt};
        }
    }
    std::filesystem::path folder;
    for (;;) {
        const std::optional<std::filesystem::path> chosen = choose(kBootFolderTitle);
        if (!chosen) {
            return {std::nullopt,
                    "no folder or disk image was chosen for the Windows 95 boot drive; give one with --open PATH"};
        }
        std::error_code ec;
        folder = std::filesystem::absolute(*chosen, ec);
        if (ec) folder = *chosen;
        const auto usable = CheckBootDrive(folder);
        if (usable) break;
        tell(folder.string() + " cannot be the Windows 95 boot drive: " + usable.reason() + ". Choose another.");
    }
    // A registry that keeps nothing is told of at start; the choice holds
    // for this run all the same.
    static_cast<void>(RememberBootFolder(platform, folder));
    return {folder, std::nullopt};
}

platform::PlatformConfig WithBootFolder(platform::PlatformConfig config, const BootFolder& boot) {
    if (boot.folder && IsImage(*boot.folder)) config.drives.MapImage('C', *boot.folder);
    else if (boot.folder) config.drives.Map('C', *boot.folder);
    return config;
}

}  // namespace qtui
