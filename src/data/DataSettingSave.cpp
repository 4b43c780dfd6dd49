/*
 * Turns the player's options into a JSON object and back under one set of key names, so a key
 * renamed on one side alone would load without an error and leave that option at whatever `save`
 * already held.
 */
#include "data/DataSettingSave.h"

#include "data/RecordJson.h"

namespace data {

void to_json(nlohmann::json& j, const DataSettingSave& save) {
    j = nlohmann::json{
        {"sound", save.sound},
        {"music", save.music},
        {"cardnum", save.cardnum},
        {"handtype", save.handtype},
        {"notification", save.notification},
        {"Theme", save.Theme},
        {"UnLockTheme", save.UnLockTheme},
        {"newTheme", save.newTheme},
        {"language", static_cast<int>(save.language)},
    };
}

bool ReadJson(const nlohmann::json& j, DataSettingSave& save) {
    record_json::Reader reader(j);
    // A malformed field stops the later ones from being read, but fields already copied into
    // `save` stay changed.
    reader.Field("sound", save.sound)
        .Field("music", save.music)
        .Field("cardnum", save.cardnum)
        .Field("handtype", save.handtype)
        .Field("notification", save.notification)
        .Field("Theme", save.Theme)
        .Field("UnLockTheme", save.UnLockTheme)
        .Field("newTheme", save.newTheme)
        .Field("language", save.language);
    return reader.ok();
}

}  // namespace data
