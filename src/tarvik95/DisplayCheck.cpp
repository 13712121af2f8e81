#include "tarvik95/DisplayCheck.h"

#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace qtui {

namespace {

// Qt's offscreen platform would start it, but nobody could see the window.
constexpr const char* kHowToRun = "; Tarvik 95 needs a graphical desktop: start it from one";

bool Set(const std::optional<std::string>& v) { return v && !v->empty(); }

void DuringOpening(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtFatalMsg) {
        const std::optional<std::string> display = ProcessEnv("DISPLAY");
        std::fprintf(stderr, "tarvik95: cannot open the display%s%s%s\n", display ? " " : "",
                     display ? display->c_str() : "", kHowToRun);
        std::fflush(stderr);
        std::_Exit(2);
    }
    // The platform plugin's own complaints are said once, above.
    if (context.category != nullptr && std::strncmp(context.category, "qt.qpa", 6) == 0) return;
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

}  // namespace

tk::Result<void> CheckDisplay(const std::string& platformOption, const EnvLookup& env) {
    if (!platformOption.empty() || Set(env("QT_QPA_PLATFORM"))) return tk::Ok();
    if (Set(env("DISPLAY")) || Set(env("WAYLAND_DISPLAY"))) return tk::Ok();
    return tk::Fail(
        std::string("tarvik95: no display to show the window on (DISPLAY and WAYLAND_DISPLAY are not set)") +
        kHowToRun);
}

std::optional<std::string> ProcessEnv(const char* name) {
    const char* v = std::getenv(name);
    if (v == nullptr) return std::nullopt;
    return std::string(v);
}

void GuardDisplayOpening() { qInstallMessageHandler(DuringOpening); }

void EndDisplayGuard() { qInstallMessageHandler(nullptr); }

}  // namespace qtui
