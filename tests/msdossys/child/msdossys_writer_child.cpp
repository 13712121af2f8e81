// Writes MSDOS.SYS of drive C (the folder or disk image given as the only
// argument) again
// and again, alternating two contents, until it is killed. After its first
// complete write it sends one byte on standard output, so the kill test knows
// the loop runs.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "msdossys/MsdosSysFile.h"
#include "msdossys_writer_content.h"
#include "platform/base/DriveMap.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DRIVE-FOLDER-OR-IMAGE\n", argv[0]);
        return 2;
    }
    platform::DriveMap drives;
    if (const auto error = drives.MapFromOption(std::string("C=") + argv[1])) {
        std::fprintf(stderr, "%s\n", error->c_str());
        return 2;
    }
    platform::DosFiles files(drives);
    const auto first = msdossyschild::WriterLines(0);
    const auto second = msdossyschild::WriterLines(1);
    for (long turn = 0;; ++turn) {
        const msdossys::WriteOutcome outcome = msdossys::ReplaceMsdosSys(files, 'C', turn % 2 ? second : first);
        if (!outcome.ok()) {
            std::fprintf(stderr, "%s\n", outcome.reason().c_str());
            return 1;
        }
        if (turn == 0 && ::write(STDOUT_FILENO, "1", 1) != 1) return 1;
    }
}
