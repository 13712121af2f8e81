// close_window TITLE PID: waits until a top-level window of that title is
// shown on the X display, clicks its close box the way a window manager
// does (WM_DELETE_WINDOW), and reports when the window left the screen and
// when the process PID had ended, in milliseconds after the click:
//
//     window_gone_ms=8.1 process_gone_ms=9.0
//
// Exits 1 when no such window shows within 20 seconds or the process does
// not end within 20 seconds of the click.
#include <signal.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kPatience = std::chrono::seconds(20);

template <class T>
std::unique_ptr<T, decltype(&std::free)> Owned(T* reply) {
    return {reply, &std::free};
}

xcb_atom_t Atom(xcb_connection_t* x, const char* name) {
    auto reply = Owned(xcb_intern_atom_reply(x, xcb_intern_atom(x, 0, std::string(name).size(), name), nullptr));
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

std::string Title(xcb_connection_t* x, xcb_window_t w) {
    auto reply = Owned(xcb_get_property_reply(
        x, xcb_get_property(x, 0, w, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024), nullptr));
    if (!reply) return {};
    return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())),
                       static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
}

bool Viewable(xcb_connection_t* x, xcb_window_t w) {
    auto reply = Owned(xcb_get_window_attributes_reply(x, xcb_get_window_attributes(x, w), nullptr));
    return reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
}

std::optional<xcb_window_t> ShownWindow(xcb_connection_t* x, xcb_window_t root, const std::string& title) {
    auto tree = Owned(xcb_query_tree_reply(x, xcb_query_tree(x, root), nullptr));
    if (!tree) return std::nullopt;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        if (Title(x, children[i]) == title && Viewable(x, children[i])) return children[i];
    }
    return std::nullopt;
}

// Ended, or left as a zombie for its parent to collect.
bool ProcessGone(pid_t pid) {
    if (kill(pid, 0) != 0) return true;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string id, name, state;
    stat >> id >> name >> state;
    return !stat || state == "Z";
}

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: close_window TITLE PID\n");
        return 2;
    }
    const std::string title = argv[1];
    const auto pid = static_cast<pid_t>(std::atol(argv[2]));
    int screen = 0;
    xcb_connection_t* x = xcb_connect(nullptr, &screen);
    if (xcb_connection_has_error(x)) {
        std::fprintf(stderr, "close_window: no X display\n");
        return 2;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;

    const auto waitStart = Clock::now();
    std::optional<xcb_window_t> window;
    while (!(window = ShownWindow(x, root, title))) {
        if (Clock::now() - waitStart > kPatience || ProcessGone(pid)) {
            std::fprintf(stderr, "close_window: no window \"%s\" showed\n", title.c_str());
            return 1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // As a person would: once the window has settled.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));

    xcb_client_message_event_t close{};
    close.response_type = XCB_CLIENT_MESSAGE;
    close.format = 32;
    close.window = *window;
    close.type = Atom(x, "WM_PROTOCOLS");
    close.data.data32[0] = Atom(x, "WM_DELETE_WINDOW");
    close.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(x, 0, *window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&close));
    xcb_flush(x);
    const auto clicked = Clock::now();

    std::optional<double> windowGone, processGone;
    while (!processGone) {
        if (!windowGone && !Viewable(x, *window)) windowGone = MsSince(clicked);
        if (ProcessGone(pid)) processGone = MsSince(clicked);
        if (Clock::now() - clicked > kPatience) {
            std::fprintf(stderr, "close_window: the process did not end\n");
            return 1;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    std::printf("window_gone_ms=%.1f process_gone_ms=%.1f\n", windowGone.value_or(*processGone), *processGone);
    xcb_disconnect(x);
    return 0;
}
