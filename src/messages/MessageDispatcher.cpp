/*
 * Keeps handlers in a list for each message name and calls them in order of registration, inside
 * the poster's own call. A registration shares its live flag with its copies, so removal reaches a
 * dispatch already under way.
 */
#include "messages/MessageDispatcher.h"

#include <algorithm>

namespace flow {

ListenerId MessageDispatcher::AddListener(const std::string& msgType, MessageHandler handler) {
    // Counting up first makes the first id 1, leaving 0 for an id that names no registration.
    const ListenerId id{++lastId_};
    handlers_[msgType].push_back(
        {id, std::make_shared<MessageHandler>(std::move(handler)), std::make_shared<bool>(true)});
    return id;
}

void MessageDispatcher::RemoveListener(const std::string& msgType, ListenerId id) {
    const auto found = handlers_.find(msgType);
    if (found == handlers_.end()) return;
    std::erase_if(found->second, [id](Registration& registration) {
        if (registration.id != id) return false;
        *registration.live = false;
        return true;
    });
    // Dropping the emptied list keeps names without handlers out of the map.
    if (found->second.empty()) handlers_.erase(found);
}

void MessageDispatcher::ClearListeners() {
    // The flags must go down before the clear, since a running dispatch still holds copies of
    // these registrations.
    for (auto& [name, registrations] : handlers_)
        for (auto& registration : registrations) *registration.live = false;
    handlers_.clear();
}

void MessageDispatcher::Dispatch(const Message& message) {
    const auto found = handlers_.find(message.name);
    if (found == handlers_.end()) return;
    // A copy, since handlers may change the lists; `live` tells who was removed meanwhile.
    const std::vector<Registration> registrations = found->second;
    for (const Registration& registration : registrations)
        if (*registration.live && *registration.handler) (*registration.handler)(message);
}

std::size_t MessageDispatcher::ListenerCount(const std::string& msgType) const {
    const auto found = handlers_.find(msgType);
    return found == handlers_.end() ? 0 : found->second.size();
}

}  // namespace flow
