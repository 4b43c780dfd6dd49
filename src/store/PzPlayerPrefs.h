#pragma once
// The library's layer over the app's preference store. Booleans are stored as 1 and 0 and read
// back as true only for 1. The Save* forms flush at once; the Set* forms wait for the next flush.

#include <optional>
#include <string>

#include "platform/core/PzLog.h"
#include "store/RecordText.h"

namespace engine {
class PrefsStore;
}

namespace data {

class PzPlayerPrefs {
  public:
    static void SetInt(const std::string& key, int value);
    static void SetString(const std::string& key, const std::string& value);
    [[nodiscard]] static int GetInt(const std::string& key, int defaultValue);
    [[nodiscard]] static std::string GetString(const std::string& key, const std::string& defaultValue);
    [[nodiscard]] static bool GetBool(const std::string& key, bool defaultValue);

    static void SaveInt(const std::string& key, int value);
    static void SaveBool(const std::string& key, bool value);
    static void SaveString(const std::string& key, const std::string& value);
    static void Save();

    template <class T>
    static void SaveJsonData(const std::string& name, const T& data);
    template <class T>
    [[nodiscard]] static std::optional<T> LoadFromJson(const std::string& name);

  private:
    // The current app's store; none without an app.
    static engine::PrefsStore* Store();
};

template <class T>
void PzPlayerPrefs::SaveJsonData(const std::string& name, const T& data) {
    std::string error;
    const std::string json = RecordToText(data, &error).value_or("");
    pz::PzLog::Debug("Save name: " + name + " , value : " + json);
    if (json.empty()) {
        pz::PzLog::Warning("Save name: " + name + " , ToJson error!");
        return;
    }
    SaveString(name, json);
}

template <class T>
std::optional<T> PzPlayerPrefs::LoadFromJson(const std::string& name) {
    const std::string text = GetString(name, "");
    if (text.empty()) return std::nullopt;
    std::string error;
    auto record = RecordFromText<T>(text, &error);
    if (!record) pz::PzLog::Warning("Load name: " + name + " , malformed record ignored: " + error);
    return record;
}

}  // namespace data
