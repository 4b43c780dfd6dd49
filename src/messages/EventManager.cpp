/*
 * Forwards registration and posting to the dispatcher it owns. Each post is wrapped in a temporary
 * Message that lives until the dispatch returns, so a handler must copy what it wants to keep.
 */
#include "messages/EventManager.h"

namespace flow {

ListenerId EventManager::AddListener(const std::string& msgType, MessageHandler handler) {
    return dispatcher_.AddListener(msgType, std::move(handler));
}

void EventManager::RemoveListener(const std::string& msgType, ListenerId id) {
    dispatcher_.RemoveListener(msgType, id);
}

void EventManager::ClearListeners() {
    dispatcher_.ClearListeners();
}

void EventManager::PostMessage(const std::string& msgType) {
    // The empty data makes DataAs return none.
    dispatcher_.Dispatch(Message{msgType, {}});
}

void EventManager::PostMessageData(const std::string& msgType, std::any data) {
    dispatcher_.Dispatch(Message{msgType, std::move(data)});
}

std::size_t EventManager::ListenerCount(const std::string& msgType) const {
    return dispatcher_.ListenerCount(msgType);
}

}  // namespace flow
