#pragma once
// One source of the configuration map. The base answers "not ready" and empty values; each source
// overrides what it can serve.

#include <string>

#include "ads/config/RemoteMode.h"
#include "ads/config/ValueResult.h"

namespace pz {

class RemoteConfigProvider {
  public:
    virtual ~RemoteConfigProvider() = default;

    virtual void Init() {}
    [[nodiscard]] virtual bool Ready() { return false; }
    // The option string stored under a top-level key; "" when there is none.
    [[nodiscard]] virtual std::string GetValue(const std::string& /*key*/) { return ""; }
    [[nodiscard]] virtual RemoteMode GetMode() { return RemoteMode::Undefine; }
    [[nodiscard]] virtual ValueResult<double> DoubleValue(const std::string& /*key*/) { return {}; }
    [[nodiscard]] virtual ValueResult<bool> BoolValue(const std::string& /*key*/) { return {}; }
    [[nodiscard]] virtual ValueResult<std::string> StringValue(const std::string& /*key*/) { return {}; }
};

}  // namespace pz
