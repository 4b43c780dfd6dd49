#pragma once
// The application icon the desktop shows (menus, task bar, software centres): two fanned aces on the
// green table, drawn afresh at each size of the hicolor theme rather than scaled from one picture.

#include <string>

namespace artgen {

class AppIcon {
  public:
    static constexpr int kSizes[] = {16, 24, 32, 48, 64, 128, 256, 512};

    // Writes DIR/hicolor/NxN/apps/NAME.png for every size; false when a file cannot be written.
    static bool WriteTheme(const std::string& dir, const std::string& name);
};

}  // namespace artgen
