#pragma once
// The record store: each record is kept as compact JSON text under its name in the app's
// preference store, written and flushed on Save. A stored text that does not read back as the
// record answers none, with a log line, so its owner starts from defaults.

#include <optional>
#include <string>

#include "engine/Log.h"
#include "engine/PrefsStore.h"
#include "platform/core/Singleton.h"
#include "store/RecordText.h"

namespace data {

class GameSaveData : public pz::Singleton<GameSaveData> {
  public:
    template <class T>
    void Save(const std::string& name, const T& data);
    template <class T>
    [[nodiscard]] std::optional<T> Load(const std::string& name);
    [[nodiscard]] std::string GetData(const std::string& name);
    [[nodiscard]] bool Exist(const std::string& name);

  private:
    engine::PrefsStore& Store();
};

template <class T>
void GameSaveData::Save(const std::string& name, const T& data) {
    std::string error;
    const auto text = RecordToText(data, &error);
    if (!text) {
        // The stored record stays as it was rather than being replaced by nothing.
        engine::Log::Error("GameSaveData: cannot write " + name + ": " + error);
        return;
    }
    Store().SetString(name, *text);
    Store().Save();
}

template <class T>
std::optional<T> GameSaveData::Load(const std::string& name) {
    const std::string text = GetData(name);
    if (text.empty()) return std::nullopt;
    std::string error;
    auto record = RecordFromText<T>(text, &error);
    if (!record)
        engine::Log::Warning("GameSaveData: the record " + name + " is malformed and is ignored: " + error);
    return record;
}

}  // namespace data
