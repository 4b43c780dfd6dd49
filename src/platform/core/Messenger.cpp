/*
 * Keeps the listener table behind the header's templates, which erase a callback's type to a
 * shared void pointer and pass its type index along. Adding and broadcasting compare that index
 * with the one stored for the name, which is what makes the cast back in Broadcast valid. Every
 * entry point here fetches the current app's state through State, which also sets up the helper
 * that later triggers Cleanup.
 */
#include "platform/core/Messenger.h"

#include "engine/App.h"
#include "platform/core/MessengerHelper.h"
#include "platform/core/PzLog.h"

#include <algorithm>

namespace pz {

MessengerState* Messenger::State() {
    engine::App* app = engine::App::Current();
    if (!app) return nullptr;
    auto& state = app->Service<MessengerState>();
    if (!state.helperCreated && !app->IsQuitting()) {
        // The flag goes up before the node is built, so a call back into State during that work
        // cannot make a second helper. None is created while the app quits.
        state.helperCreated = true;
        app->CreateNode("MessengerHelper").AddComponent<MessengerHelper>();
    }
    return &state;
}

MessengerListenerId Messenger::Add(const std::string& eventType, std::type_index signature,
                                   const std::string& signatureName, std::shared_ptr<const void> callback) {
    MessengerState* state = State();
    if (!state) {
        PzLog::Error("Messenger: no app, listener for " + eventType + " ignored");
        return {};
    }
    auto entry = state->eventTable.find(eventType);
    if (entry == state->eventTable.end()) {
        entry =
            state->eventTable.emplace(eventType, MessengerState::Entry{signature, signatureName, {}}).first;
    } else if (entry->second.signature != signature) {
        throw ListenerException(
            fmt::format("Attempting to add listener with inconsistent signature for event type {0}. Current "
                        "listeners have "
                        "type {1} and listener being added has type {2}",
                        eventType, entry->second.signatureName, signatureName));
    }
    // Counting starts at 1, leaving 0 to mean no registration. Cleanup leaves the counter alone,
    // so an id from before it cannot match a later listener.
    const std::uint64_t id = ++state->lastListenerId;
    entry->second.listeners.push_back({id, std::move(callback)});
    return {eventType, id};
}

void Messenger::RemoveListener(const MessengerListenerId& id) {
    MessengerState* state = State();
    if (!state || !id) return;
    const auto entry = state->eventTable.find(id.eventType);
    if (entry == state->eventTable.end()) return;
    std::erase_if(entry->second.listeners, [&](const auto& listener) { return listener.id == id.value; });
    // A name without listeners is forgotten, so it may take another signature later.
    if (entry->second.listeners.empty()) state->eventTable.erase(entry);
}

std::vector<MessengerState::Listener> Messenger::ListenersFor(const std::string& eventType,
                                                              std::type_index signature) {
    MessengerState* state = State();
    if (!state) return {};
    const auto entry = state->eventTable.find(eventType);
    if (entry == state->eventTable.end()) return {};
    if (entry->second.signature != signature)
        throw BroadcastException(fmt::format(
            "Broadcasting message \"{0}\" but listeners have a different signature than the broadcaster.",
            eventType));
    // The copy shares ownership of the callbacks, so a listener removed during a broadcast stays
    // alive and is still called in that round; one added meanwhile waits for the next.
    return entry->second.listeners;
}

void Messenger::MarkAsPermanent(const std::string& eventType) {
    if (MessengerState* state = State()) state->permanentMessages.push_back(eventType);
}

void Messenger::Cleanup() {
    MessengerState* state = State();
    if (!state) return;
    // Marks are looked up only here, so a name may be marked before or after its listeners arrive.
    std::erase_if(state->eventTable, [&](const auto& entry) {
        return std::find(state->permanentMessages.begin(), state->permanentMessages.end(), entry.first) ==
               state->permanentMessages.end();
    });
}

bool Messenger::HasListeners(const std::string& eventType) {
    MessengerState* state = State();
    // An entry's presence is enough, because RemoveListener erases a name together with its last
    // listener.
    return state && state->eventTable.contains(eventType);
}

}  // namespace pz
