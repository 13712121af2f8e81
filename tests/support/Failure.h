#pragma once
#include <string>

#include "toolkit/Result.h"

namespace testsupport {

// Why a result failed, empty when it did not: an assertion on it names the
// reason when it fails.
template <class T, class E>
std::string FailureOf(const tk::Result<T, E>& result) {
    return result ? std::string() : result.reason();
}

}  // namespace testsupport
