#include "support/SampleDrive.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace testsupport {
namespace {

std::string ReadSample() {
    const std::string file = std::string(TARVIK_SOURCE_DIR) + "/examples/drive-c/MSDOS.SYS";
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("the sample " + file + " cannot be read");
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

}  // namespace

// Read once: a test that gives up root reads it before, while the source
// tree is still within reach.
std::string SampleMsdosSys() {
    static const std::string bytes = ReadSample();
    return bytes;
}

}  // namespace testsupport
