#include "support/SampleDrive.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace testsupport {

std::string SampleMsdosSys() {
    const std::string file = std::string(TARVIK_SOURCE_DIR) + "/examples/drive-c/MSDOS.SYS";
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("the sample " + file + " cannot be read");
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

}  // namespace testsupport
