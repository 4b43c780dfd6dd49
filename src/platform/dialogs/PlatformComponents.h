#pragma once
// The in-house library's dialogs and their parts, by the names their templates use.

namespace pz {

class PlatformComponents {
  public:
    // Once per process, beside the screens' own components.
    static void Register();
};

}  // namespace pz
