// tarvik95-cli with a neighbour who swaps the working file just before its
// rename over MSDOS.SYS, once: for the tests of how a command tells that.
// TARVIK_TEST_SWAP says what takes its place: "link:PATH" (a link to PATH),
// "file" (another regular file) or "away" (nothing).
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "cli/Run.h"
#include "platform/system/Platform.h"

namespace {

namespace fs = std::filesystem;

void Swap(const std::string& how, const fs::path& working) {
    std::error_code ignored;
    fs::remove(working, ignored);
    if (how.rfind("link:", 0) == 0) fs::create_symlink(how.substr(5), working, ignored);
    if (how == "file") std::ofstream(working, std::ios::binary) << "someone else's\r\n";
}

}  // namespace

int main(int argc, char** argv) {
    const char* how = std::getenv("TARVIK_TEST_SWAP");
    return cli::RunCli(argc, argv, [how = std::string(how != nullptr ? how : "")](platform::Platform& platform) {
        platform::DosFiles& files = platform.Files();
        files.SetFaultHook([&files, how, done = false](platform::FileOp op, std::string_view path) mutable {
            if (done || op != platform::FileOp::Rename || path != "C:\\MSDOS.$$$") return false;
            done = true;
            if (const auto working = files.Resolve(path)) Swap(how, *working);
            return false;
        });
    });
}
