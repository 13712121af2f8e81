#include "run/Program.h"

#include <memory>

#include "run/frmCommon.h"
#include "platform/system/Platform.h"

namespace run {

Program::Program(platform::Platform& platform, tk::Display& display)
    : platform_(platform),
      display_(display),
      store_(platform, display),
      frmCommon([this] { return std::make_unique<run::frmCommon>(display_); }) {}

Program::~Program() = default;

std::string Program::ProductName() const { return platform_.ProductName(); }

}  // namespace run
