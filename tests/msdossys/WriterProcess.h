#pragma once
// The writer child of the kill tests (child/msdossys_writer_child.cpp):
// it writes MSDOS.SYS of drive C again and again until it is killed.
#include <sys/types.h>

#include <string>
#include <utility>

namespace msdossystest {

// Starts the writer on the folder or disk image; returns its pid and the
// read end of its standard output (-1 and -1 when it could not be started).
std::pair<pid_t, int> StartWriter(const std::string& where);

// True once the writer has finished its first write and so runs its loop.
bool WaitUntilWriting(int readEnd);

}  // namespace msdossystest
