// Log off, shut down and restart through logind on the system bus.
#include <systemd/sd-bus.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "platform/system/Platform.h"

namespace platform {
namespace {

constexpr const char* kService = "org.freedesktop.login1";
constexpr const char* kManagerPath = "/org/freedesktop/login1";
constexpr const char* kManager = "org.freedesktop.login1.Manager";
constexpr const char* kSession = "org.freedesktop.login1.Session";

// Flushing first sends messages still queued on the connection before it is released.
struct BusClose {
    void operator()(sd_bus* bus) const { sd_bus_flush_close_unref(bus); }
};
struct MessageUnref {
    void operator()(sd_bus_message* message) const { sd_bus_message_unref(message); }
};
using Bus = std::unique_ptr<sd_bus, BusClose>;
using Message = std::unique_ptr<sd_bus_message, MessageUnref>;

// One method call; the reason when logind (or the bus) said no.
template <typename... Args>
std::optional<std::string> Call(sd_bus* bus, const char* path, const char* interface, const char* method,
                                Message* reply, const char* signature, Args... args) {
    sd_bus_error error = SD_BUS_ERROR_NULL;
    sd_bus_message* answer = nullptr;
    // The arguments travel through C varargs unconverted, so each must have the exact type its
    // signature letter stands for: const char* for s, uint32_t for u, int for b.
    const int result = sd_bus_call_method(bus, kService, path, interface, method, &error, &answer, signature, args...);
    std::optional<std::string> refusal;
    if (result < 0) {
        // A failure is a negative errno: -13 becomes strerror(13) when the error carries no text
        // of its own. The message is copied into refusal here because sd_bus_error_free below
        // releases it.
        refusal = error.message != nullptr && *error.message != '\0' ? error.message : std::strerror(-result);
    }
    sd_bus_error_free(&error);
    Message owned(answer);
    if (reply != nullptr) *reply = std::move(owned);
    return refusal;
}

// An empty optional means the call went through, so it gives a plain yes.
ExitAnswer Answer(const std::optional<std::string>& refusal) {
    if (!refusal) return true;
    return {false, "The login manager said: " + *refusal};
}

// Without force, a program holding a blocking shut-down inhibitor may say
// no, as programs may refuse a shut-down on Windows. Names who holds it.
std::optional<std::string> ShutdownBlocker(sd_bus* bus) {
    Message reply;
    // Without a list no holder can be named, so the request goes on and logind decides.
    if (Call(bus, kManagerPath, kManager, "ListInhibitors", &reply, "")) return std::nullopt;
    if (sd_bus_message_enter_container(reply.get(), 'a', "(ssssuu)") < 0) return std::nullopt;
    const char *what = nullptr, *who = nullptr, *why = nullptr, *mode = nullptr;
    std::uint32_t uid = 0, pid = 0;
    // Each read takes one array entry; 0 at the end or a negative error stops the loop. The
    // strings point into reply, so the sentence is built as a std::string before reply is
    // released.
    while (sd_bus_message_read(reply.get(), "(ssssuu)", &what, &who, &why, &mode, &uid, &pid) > 0) {
        // A lock may cover several things joined by colons, as in shutdown:sleep, hence the
        // substring search. Locks in delay mode are passed over.
        if (std::strcmp(mode, "block") == 0 && std::strstr(what, "shutdown") != nullptr)
            return std::string(who) + " holds off the shut-down (" + why + ")";
    }
    return std::nullopt;
}

// Prefers the session id from the environment; only without one does it ask logind which session
// this process belongs to and end that one through its object path.
ExitAnswer LogOff(sd_bus* bus) {
    if (const char* id = std::getenv("XDG_SESSION_ID"); id != nullptr && *id != '\0')
        return Answer(Call(bus, kManagerPath, kManager, "TerminateSession", nullptr, "s", id));
    Message reply;
    if (auto refusal =
            Call(bus, kManagerPath, kManager, "GetSessionByPID", &reply, "u", static_cast<std::uint32_t>(getpid())))
        return Answer(refusal);
    const char* session = nullptr;
    if (sd_bus_message_read(reply.get(), "o", &session) < 0 || session == nullptr)
        return {false, "The login manager named no session of this program."};
    const std::string path = session;
    return Answer(Call(bus, path.c_str(), kSession, "Terminate", nullptr, ""));
}

ExitAnswer Request(win::UINT flags) {
    sd_bus* opened = nullptr;
    if (const int result = sd_bus_open_system(&opened); result < 0)
        return {false, std::string("The system bus could not be reached: ") + std::strerror(-result) + "."};
    Bus bus(opened);
    const bool force = (flags & win::EWX_FORCE) != 0;
    // With the Win32 values, flags 6 is restart (2) plus force (4), so action becomes 2. Log-off
    // is 0, so it is compared and not tested as a bit.
    const win::UINT action = flags & ~win::EWX_FORCE;
    if (action == win::EWX_LOGOFF) return LogOff(bus.get());
    if (!force) {
        if (const auto blocker = ShutdownBlocker(bus.get())) return {false, *blocker + "."};
    }
    const int interactive = 1;  // polkit may ask the user to confirm
    // Whatever is not a restart powers off here; ExitWindowsEx has already turned unknown actions
    // away.
    const char* method = action == win::EWX_REBOOT ? "Reboot" : "PowerOff";
    return Answer(Call(bus.get(), kManagerPath, kManager, method, nullptr, "b", interactive));
}

}  // namespace

ExitRequestHandler LoginManagerExitHandler() { return Request; }

}  // namespace platform
