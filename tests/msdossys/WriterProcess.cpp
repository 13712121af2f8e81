#include "WriterProcess.h"

#include "support/PipedChild.h"

namespace msdossystest {

std::pair<pid_t, int> StartWriter(const std::string& where) {
    const testsupport::PipedChild child = testsupport::StartPiped({TARVIK_CHILD_msdossys_writer_child, where});
    return {child.pid, child.readEnd};
}

bool WaitUntilWriting(int readEnd) { return testsupport::WaitForFirstByte(readEnd); }

}  // namespace msdossystest
