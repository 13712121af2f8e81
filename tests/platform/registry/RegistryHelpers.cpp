/*
 * Writes, reads and lists registry keys through a Platform, and runs pieces of a test in forked
 * children that have fewer rights or a very small disk. The first three functions each open a key,
 * do their work and close the key again, so no handle stays with the caller. The other two runners
 * share InChild, which calls a preparing step, then the body, and sends one text back through a
 * pipe. Failures of this machinery travel in the same text, marked by a leading "!", so a body
 * should not begin its own result with that sign.
 */
#include "RegistryHelpers.h"

#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>

#include "support/OrdinaryUser.h"

namespace registrytest {

// Gives back the first error met, from creating the key or from setting the value. The key is
// closed in both outcomes of the set, and the result of closing is not looked at.
win::LONG SetText(platform::Platform& platform, win::HKEY root, const std::string& path, const std::string& name,
                  const std::string& value) {
    win::HKEY key = nullptr;
    win::LONG result = platform.RegCreateKeyExA(root, path.c_str(), 0, nullptr, win::REG_OPTION_NON_VOLATILE,
                                                win::KEY_WRITE, nullptr, &key, nullptr);
    if (result != win::ERROR_SUCCESS) return result;
    // The size counts the NUL: "No" is stored as 3 bytes.
    result =
        platform.RegSetValueExA(key, name.c_str(), 0, win::REG_SZ, reinterpret_cast<const win::BYTE*>(value.c_str()),
                                static_cast<win::DWORD>(value.size() + 1));
    platform.RegCloseKey(key);
    return result;
}

// Asks twice: first without a buffer to learn the size, then with a buffer of that size. An
// existing value that holds just its NUL gives an empty text, which differs from none.
std::optional<std::string> GetText(platform::Platform& platform, win::HKEY root, const std::string& path,
                                   const std::string& name) {
    win::HKEY key = nullptr;
    if (platform.RegOpenKeyExA(root, path.c_str(), 0, win::KEY_QUERY_VALUE, &key) != win::ERROR_SUCCESS)
        return std::nullopt;
    win::DWORD size = 0;
    std::optional<std::string> text;
    // A size of 0 must not go on, because size - 1 below is unsigned and would wrap around.
    if (platform.RegQueryValueExA(key, name.c_str(), nullptr, nullptr, nullptr, &size) == win::ERROR_SUCCESS &&
        size > 0) {
        std::string buffer(size, '\0');
        if (platform.RegQueryValueExA(key, name.c_str(), nullptr, nullptr, reinterpret_cast<win::BYTE*>(buffer.data()),
                                      &size) == win::ERROR_SUCCESS)
            text = buffer.substr(0, size - 1);
    }
    platform.RegCloseKey(key);
    return text;
}

// A key that cannot be opened gives the same empty list as a key without subkeys.
std::vector<std::string> Subkeys(platform::Platform& platform, win::HKEY root, const std::string& path) {
    std::vector<std::string> names;
    win::HKEY key = nullptr;
    if (platform.RegOpenKeyExA(root, path.c_str(), 0, win::KEY_READ, &key) != win::ERROR_SUCCESS) return names;
    // The walk has no count to go by; it ends at the first result that is not a success, normally
    // the one for an index past the last key.
    for (win::DWORD index = 0;; ++index) {
        std::array<char, 256> name{};
        // The call replaces length with the length of the name, so it is set anew for each index.
        // Left at 4 after "Zeta", it would be too small for "alpha".
        win::DWORD length = name.size();
        if (platform.RegEnumKeyExA(key, index, name.data(), &length, nullptr, nullptr, nullptr, nullptr) !=
            win::ERROR_SUCCESS)
            break;
        names.emplace_back(name.data(), length);
    }
    platform.RegCloseKey(key);
    return names;
}

namespace {

constexpr uid_t kOrdinaryUser = testsupport::kOrdinaryUserId;

// write may take just a part of the text, so the rest is offered again: of 100 bytes with 60
// taken, the next round starts at byte 60 with 40 left. An empty text succeeds without any write.
bool WriteAll(int fd, const std::string& text) {
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Forks; the child runs `prepare` (false: it writes why and gives up), then
// `body`, and writes the outcome back.
std::string InChild(const std::function<std::string()>& prepare, const std::function<std::string()>& body) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return "!no pipe";
    const pid_t child = ::fork();
    if (child < 0) return "!no fork";
    if (child == 0) {
        ::close(pipeEnds[0]);
        // An empty text from prepare means success; any other text is sent back in place of the
        // body's result.
        std::string said = prepare();
        if (said.empty()) said = body();
        // _exit keeps the child from returning into the test program. A text that could not be
        // written in full ends with status 1, which the parent turns into an error.
        _exit(WriteAll(pipeEnds[1], said) ? 0 : 1);
    }
    ::close(pipeEnds[1]);
    std::string said;
    std::array<char, 4096> buffer{};
    // The pipe is read to its end before the parent waits. In the other order a text larger than
    // the pipe's buffer would block the child in write while the parent waits for it to end. The
    // end is seen because the parent has closed its own writing end.
    for (ssize_t n; (n = ::read(pipeEnds[0], buffer.data(), buffer.size())) > 0;) said.append(buffer.data(), n);
    ::close(pipeEnds[0]);
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "!the child did not end normally: " + said;
    return said;
}

// Reads errno, so it has to be called straight after the failed call, before anything else can
// change it.
std::string Failed(const char* what) { return std::string("!") + what + ": " + std::strerror(errno); }

// Only a process of uid 0 in its own user namespace may mount where the
// machine's root may not; it maps itself to the user it was.
bool EnterOwnUserNamespace() {
    // Both ids are read before unshare: inside the new namespace, until the maps are written, the
    // kernel reports the overflow id instead.
    const uid_t uid = ::getuid();
    const gid_t gid = ::getgid();
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
    // Linux lets an unprivileged process write gid_map only after setgroups is denied. Each stream
    // is a temporary, closed at the end of its statement, so the three writes reach the kernel in
    // this order.
    std::ofstream("/proc/self/setgroups") << "deny";
    // For user 1000 this writes "0 1000 1": one id, 0 inside, stands for 1000 outside.
    std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1";
    std::ofstream("/proc/self/gid_map") << "0 " << gid << " 1";
    return true;
}

}  // namespace

void GiveToOrdinaryUser(const std::filesystem::path& root) {
    // Without root nobody else can be given the files, and none needs to be: the tests then run as
    // their own user.
    if (::geteuid() != 0) return;
    std::error_code error;
    // The walk below does not yield the folder it starts from, so that one is changed here. lchown
    // changes a link itself and not the file it points to.
    if (::lchown(root.c_str(), kOrdinaryUser, kOrdinaryUser) != 0) return;
    for (auto it = std::filesystem::recursive_directory_iterator(root, error); !error && it != std::filesystem::end(it);
         it.increment(error))
        if (::lchown(it->path().c_str(), kOrdinaryUser, kOrdinaryUser) != 0) return;
}

std::string AsOrdinaryUser(const std::function<std::string()>& body) {
    return InChild(
        [] {
            const std::string why = testsupport::GiveUpRoot();
            return why.empty() ? why : "!" + why;
        },
        body);
}

std::optional<std::string> OnSmallDisk(const std::filesystem::path& folder, const std::function<std::string()>& body) {
    const std::string said = InChild(
        [&folder] {
            // A process with the right to mount needs just its own mount namespace; the user
            // namespace is the second try, for one without that right.
            if (::unshare(CLONE_NEWNS) != 0 && !EnterOwnUserNamespace()) return Failed("unshare");
            // The mount stays inside this process.
            if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return Failed("mount private");
            if (::mount("tarvik-test", folder.c_str(), "tmpfs", 0, "size=256k,mode=0755") != 0) return Failed("mount");
            return std::string();
        },
        body);
    // Both mount steps begin with "!mount", so a failure of either, or of unshare, means that this
    // machine does not allow it. Other failures, such as "!no fork" or a crashed child, are passed
    // on as text, so that the caller does not skip over them.
    if (said.rfind("!unshare", 0) == 0 || said.rfind("!mount", 0) == 0) return std::nullopt;
    return said;
}

}  // namespace registrytest
