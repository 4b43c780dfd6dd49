#pragma once
// Registers the screens' component types with the template loader, so templates can name them
// ("UIGame", "UIButton", "TweenAnimation", ...). Call before building the first screen template.

namespace screens {

class ScreenComponents {
  public:
    static void Register();

  private:
    static void RegisterWinAndDaily();
};

}  // namespace screens
