#pragma once
// A disk made in the test (DiskImages.h) converted with qemu-img into one of
// the formats QEMU writes, beside the raw file; converted back onto the raw
// file, it can be looked into and checked as the raw one is.
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "support/DiskImages.h"

namespace testsupport {

struct QemuFormatCase {
    std::string name;                  // of the test case
    std::string format;                // qemu-img's -O
    std::vector<std::string> options;  // qemu-img's -o, if any
    std::string extension;
};
void PrintTo(const QemuFormatCase& c, std::ostream* os);
// Every format the program writes in place.
std::vector<QemuFormatCase> WritableQemuFormats();

class QemuImage {
public:
    QemuImage(const DiskImage& raw, const QemuFormatCase& format);
    const std::filesystem::path& File() const { return file_; }
    // The guest disk back onto the raw file (throws when qemu-img fails).
    void ToRaw() const;

    // qemu-img check: whether the format has a check, whether it found no
    // corruption, the leaked clusters it counted, and its words.
    struct Checked {
        bool supported = false;
        bool clean = false;
        int leaks = 0;
        std::string said;
    };
    Checked Check() const;
    // Whether no process holds QEMU's locks on it any more, waiting up to
    // 30 seconds: a daemon whose program was killed flushes the image and
    // unmounts before it lets go, which on a busy machine takes a while.
    bool WaitUntilFree() const;

private:
    const DiskImage& raw_;
    std::filesystem::path file_;
};

// Runs qemu-img with the arguments; throws when it fails.
void QemuImg(const std::vector<std::string>& arguments);

}  // namespace testsupport
