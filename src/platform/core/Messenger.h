#pragma once
// The in-house library's named-message broadcaster. Every listener of a name takes the same
// argument types; a broadcast calls them at once, in the order they were added; a name nobody
// listens to is ignored. Names not marked permanent are dropped by Cleanup (MessengerHelper calls
// it when disabled).
//
//   auto id = Messenger::AddListener<AdSdkError>(MESSAGE_ADSDK_ERROR_EVENT, [](AdSdkError e) {...});
//   Messenger::Broadcast<AdSdkError>(MESSAGE_ADSDK_ERROR_EVENT, error);
//
// Argument types are always spelled out, so a literal never turns a std::string broadcast into a
// const char* one.

#include <fmt/format.h>

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>

#include "platform/core/BroadcastException.h"
#include "platform/core/Callback.h"
#include "platform/core/ListenerException.h"
#include "platform/core/MessengerState.h"
#include "platform/core/TypeName.h"

namespace pz {

// Names one registration, for RemoveListener.
struct MessengerListenerId {
    std::string eventType;
    std::uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
};

class Messenger {
  public:
    template <class... A>
    static MessengerListenerId AddListener(const std::string& eventType,
                                           std::type_identity_t<Callback<A...>> handler);
    static void RemoveListener(const MessengerListenerId& id);

    template <class... A>
    static void Broadcast(const std::string& eventType, std::type_identity_t<A>... args);

    // Keeps the name's listeners through Cleanup.
    static void MarkAsPermanent(const std::string& eventType);
    // Drops every name not marked permanent.
    static void Cleanup();
    [[nodiscard]] static bool HasListeners(const std::string& eventType);

    template <class... A>
    [[nodiscard]] static std::string SignatureName() {
        std::string name = "Callback<";
        ((name += QualifiedTypeName(typeid(A)) + ","), ...);
        if (name.back() == ',') name.pop_back();
        return name + ">";
    }

  private:
    // The state of the current app; none without an app (everything is then ignored).
    static MessengerState* State();
    static MessengerListenerId Add(const std::string& eventType, std::type_index signature,
                                   const std::string& signatureName, std::shared_ptr<const void> callback);
    // The listeners to call, checked against the broadcaster's signature; empty when none.
    static std::vector<MessengerState::Listener> ListenersFor(const std::string& eventType,
                                                              std::type_index signature);
};

template <class... A>
MessengerListenerId Messenger::AddListener(const std::string& eventType,
                                           std::type_identity_t<Callback<A...>> handler) {
    return Add(eventType, typeid(Callback<A...>), SignatureName<A...>(),
               std::make_shared<const Callback<A...>>(std::move(handler)));
}

template <class... A>
void Messenger::Broadcast(const std::string& eventType, std::type_identity_t<A>... args) {
    // A copy: listeners may add or remove listeners while they are called.
    const auto listeners = ListenersFor(eventType, typeid(Callback<A...>));
    for (const auto& listener : listeners) {
        const auto& callback = *static_cast<const Callback<A...>*>(listener.callback.get());
        if (callback) callback(args...);
    }
}

}  // namespace pz
