#include "app/Program.h"

#include <memory>

#include "app/frmCommon.h"
#include "app/frmNotWindows95.h"
#include "mainwindow/frmTarvik.h"
#include "platform/Platform.h"

namespace app {

Program::Program(platform::Platform& platform, tk::Display& display)
    : platform_(platform),
      display_(display),
      store_(platform, display),
      frmTarvik([this] { return std::make_unique<mainwindow::frmTarvik>(*this); }),
      frmCommon([this] { return std::make_unique<app::frmCommon>(display_); }),
      frmNotWindows95([this] { return std::make_unique<app::frmNotWindows95>(display_); }) {}

Program::~Program() = default;

std::string Program::ProductName() const { return platform_.ProductName(); }

}  // namespace app
