#pragma once
#include "platform/system/Platform.h"

namespace platform {

// One batch of registry calls for as long as it lives: what they wrote is
// undone unless Keep() committed it.
class RegistryBatch {
public:
    explicit RegistryBatch(Platform& platform) : platform_(platform), started_(platform.BeginRegistryBatch()) {}
    ~RegistryBatch() {
        if (open()) (void)platform_.EndRegistryBatch(false);
    }
    RegistryBatch(const RegistryBatch&) = delete;
    RegistryBatch& operator=(const RegistryBatch&) = delete;

    // ERROR_SUCCESS when the batch began.
    win::LONG Started() const { return started_; }
    [[nodiscard]] win::LONG Keep() {
        if (!open()) return started_;
        ended_ = true;
        return platform_.EndRegistryBatch(true);
    }

private:
    bool open() const { return started_ == win::ERROR_SUCCESS && !ended_; }
    Platform& platform_;
    win::LONG started_;
    bool ended_ = false;
};

}  // namespace platform
