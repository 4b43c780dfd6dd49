#pragma once
// Handlers by message name, delivered at once. A handler may post, add or remove handlers while it
// runs: a nested post is delivered before the outer one returns; a handler removed meanwhile is
// not called again, one added meanwhile hears the next post.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "messages/Message.h"

namespace flow {

using MessageHandler = std::function<void(const Message&)>;

// Names one registration, for RemoveListener.
struct ListenerId {
    std::uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const ListenerId&) const = default;
};

class MessageDispatcher {
  public:
    ListenerId AddListener(const std::string& msgType, MessageHandler handler);
    void RemoveListener(const std::string& msgType, ListenerId id);
    void ClearListeners();
    void Dispatch(const Message& message);
    [[nodiscard]] std::size_t ListenerCount(const std::string& msgType) const;

  private:
    struct Registration {
        ListenerId id;
        std::shared_ptr<MessageHandler> handler;  // shared: a running delivery keeps it alive
        std::shared_ptr<bool> live;
    };
    std::map<std::string, std::vector<Registration>, std::less<>> handlers_;
    std::uint64_t lastId_ = 0;
};

}  // namespace flow
