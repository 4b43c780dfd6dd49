#pragma once
// Who the app is: the name shown to the player and the store's package identifier.

#include <string>

namespace pz {

struct Application {
    [[nodiscard]] static std::string productName() { return "Solitaire"; }
    [[nodiscard]] static std::string identifier() { return SOLITAIRE_APP_ID; }
};

}  // namespace pz
