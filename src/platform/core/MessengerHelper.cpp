/*
 * Carries its node across scene loads and turns its own disabling into a Messenger cleanup.
 */
#include "platform/core/MessengerHelper.h"

#include "engine/App.h"
#include "platform/core/Messenger.h"

namespace pz {

void MessengerHelper::Awake() {
    app().DontDestroyOnLoad(node());
}

void MessengerHelper::OnDisable() {
    Messenger::Cleanup();
}

}  // namespace pz
