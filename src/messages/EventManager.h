#pragma once
// The game message bus: one per app, created on first use. Posts are delivered at once; a message
// nobody listens to is dropped. Being a long-lived component, it also hosts routines that must
// outlive a screen.
//
//   auto id = EventManager::Instance()->AddListener(MsgType::Game_Undo, [](const Message&) {...});
//   EventManager::Instance()->PostMessageData(MsgType::Game_StateChange, int(GameState::Playing));

#include <any>
#include <string>

#include "messages/Message.h"
#include "messages/MessageDispatcher.h"
#include "messages/MsgType.h"
#include "platform/core/Singleton.h"

namespace flow {

class EventManager : public pz::Singleton<EventManager> {
  public:
    ListenerId AddListener(const std::string& msgType, MessageHandler handler);
    void RemoveListener(const std::string& msgType, ListenerId id);
    void ClearListeners();
    void PostMessage(const std::string& msgType);
    void PostMessageData(const std::string& msgType, std::any data);
    [[nodiscard]] std::size_t ListenerCount(const std::string& msgType) const;

  private:
    MessageDispatcher dispatcher_;
};

}  // namespace flow
