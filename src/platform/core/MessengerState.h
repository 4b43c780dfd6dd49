#pragma once
// What the Messenger knows, kept per app (an app service) so apps never hear each other.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace pz {

class MessengerState {
  public:
    struct Listener {
        std::uint64_t id;
        std::shared_ptr<const void> callback;  // a Callback<...> of the entry's signature
    };
    struct Entry {
        std::type_index signature;
        std::string signatureName;
        std::vector<Listener> listeners;  // in the order they were added
    };

    std::map<std::string, Entry, std::less<>> eventTable;
    std::vector<std::string> permanentMessages;
    std::uint64_t lastListenerId = 0;
    bool helperCreated = false;
};

}  // namespace pz
