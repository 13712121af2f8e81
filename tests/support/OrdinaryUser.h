#pragma once
// CI runs the tests as root, and root passes every permission check. A test
// program started with TARVIK_TEST_AS_USER=UID (ctest's "_as_ordinary_user"
// runs) gives up root for that user id before any test runs, so the tests
// of attributes and writes meet the rules an ordinary user meets. The files
// they make in the temporary folder are then that user's own.
#include <string>
#include <sys/types.h>

namespace testsupport {

// The user id the tests take when they give up root: "nobody".
inline constexpr uid_t kOrdinaryUserId = 65534;

// Gives up root for the user id for good (groups, gid, uid); empty when
// that worked, otherwise why not. Does nothing when not root.
std::string GiveUpRoot(uid_t id = kOrdinaryUserId);

// Does nothing unless asked and running as root. Ends the process with a
// message when the change of user fails.
void BecomeOrdinaryUserIfAsked();

// True when this process runs without root's rights.
bool RunsAsOrdinaryUser();

}  // namespace testsupport
