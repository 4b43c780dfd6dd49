#pragma once
// What the promotion asks of the device: whether another app is installed.

#include <string>

namespace pz {

class PlatformUtilsAbstract {
  public:
    virtual ~PlatformUtilsAbstract() = default;
    [[nodiscard]] virtual bool IsPackageInstalled(const std::string& packageId) = 0;
};

// The desktop's answer: the installed-app query of the engine's platform services (a desktop entry of
// that id in the XDG application folders).
class DesktopPlatformUtils : public PlatformUtilsAbstract {
  public:
    [[nodiscard]] bool IsPackageInstalled(const std::string& packageId) override;
};

}  // namespace pz
