#include "support/QemuImages.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <regex>
#include <thread>
#include <stdexcept>

namespace testsupport {
namespace {

int JsonNumber(const std::string& json, const std::string& key) {
    std::smatch match;
    if (!std::regex_search(json, match, std::regex("\"" + key + "\": *([0-9]+)"))) return 0;
    return std::stoi(match[1]);
}

}  // namespace

void PrintTo(const QemuFormatCase& c, std::ostream* os) { *os << c.name; }

std::vector<QemuFormatCase> WritableQemuFormats() {
    return {{"qcow2", "qcow2", {}, "qcow2"}, {"qed", "qed", {}, "qed"},
            {"vdi", "vdi", {}, "vdi"},       {"vmdk", "vmdk", {}, "vmdk"},
            {"vhdx", "vhdx", {}, "vhdx"},    {"dynamicVhd", "vpc", {"subformat=dynamic"}, "vhd"}};
}

void QemuImg(const std::vector<std::string>& arguments) {
    std::vector<std::string> argv{"qemu-img"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    // qemu-img times an encrypted image's key derivation by the thread's CPU
    // time, which a loaded machine can report as none; then it makes nothing.
    for (int attempt = 1;; ++attempt) {
        const Ran ran = RunCommand(argv);
        if (ran.status == 0) return;
        if (attempt == 5 || ran.err.find("Unable to get accurate CPU usage") == std::string::npos)
            throw std::runtime_error("qemu-img " + arguments.at(0) + " failed: " + ran.err);
    }
}

QemuImage::QemuImage(const DiskImage& raw, const QemuFormatCase& format)
    : raw_(raw), file_(raw.File().parent_path() / ("win95." + format.extension)) {
    std::vector<std::string> arguments{"convert", "-f", "raw", "-O", format.format};
    for (const std::string& option : format.options) arguments.insert(arguments.end(), {"-o", option});
    arguments.insert(arguments.end(), {raw.File().string(), file_.string()});
    QemuImg(arguments);
}

void QemuImage::ToRaw() const { QemuImg({"convert", "-O", "raw", file_.string(), raw_.File().string()}); }

QemuImage::Checked QemuImage::Check() const {
    const Ran ran = RunCommand({"qemu-img", "check", "--output=json", file_.string()});
    Checked checked;
    checked.said = ran.out + ran.err;
    checked.supported = checked.said.find("does not support checks") == std::string::npos;
    checked.leaks = JsonNumber(ran.out, "leaks");
    checked.clean = checked.supported && JsonNumber(ran.out, "corruptions") == 0 &&
                    JsonNumber(ran.out, "check-errors") == 0 && (ran.status == 0 || ran.status == 3);
    return checked;
}

}  // namespace testsupport

namespace testsupport {

// The daemon of a killed run may take a while to let go of the image.
bool QemuImage::WaitUntilFree() const { return WaitUntilImageFree(file_, std::chrono::seconds(30), O_RDONLY); }

}  // namespace testsupport
