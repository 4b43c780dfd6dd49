/*
 * Keeps the mode in a service of the current App, reached through State; without an App, Get
 * answers Engine and Set does nothing.
 */
#include "ads/config/RemoteConfigMode.h"

#include "engine/App.h"

namespace pz {
namespace {

struct RemoteConfigModeState {
    RemoteMode mode = RemoteMode::Engine;
};

RemoteConfigModeState* State() {
    engine::App* app = engine::App::Current();
    return app ? &app->Service<RemoteConfigModeState>() : nullptr;
}

}  // namespace

RemoteMode RemoteConfigMode::Get() {
    const auto* state = State();
    return state ? state->mode : RemoteMode::Engine;
}

void RemoteConfigMode::Set(RemoteMode mode) {
    if (auto* state = State()) state->mode = mode;
}

}  // namespace pz
