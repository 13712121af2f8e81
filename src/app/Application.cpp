#include "app/Application.h"

#include <memory>

#include "windows/frmNotWindows95/frmNotWindows95.h"
#include "windows/frmTarvik/frmTarvik.h"
#include "windows/frmWelcome/frmWelcome.h"

namespace app {

Application::Application(platform::Platform& platform, tk::Display& display)
    : program_(platform, display),
      frmTarvik([this] { return std::make_unique<windows::frmTarvik>(program_); }),
      frmNotWindows95([this] { return std::make_unique<windows::frmNotWindows95>(program_.GetDisplay()); }),
      frmWelcome([this] { return std::make_unique<windows::frmWelcome>(program_); }) {}

Application::~Application() = default;

}  // namespace app
