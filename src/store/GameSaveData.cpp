/*
 * Reads stored record text and tests for names through the app's preference store, fetched anew on
 * each call.
 */
#include "store/GameSaveData.h"

#include "engine/App.h"

namespace data {

engine::PrefsStore& GameSaveData::Store() {
    return app().prefs();
}

std::string GameSaveData::GetData(const std::string& name) {
    return Store().GetString(name, "");
}

bool GameSaveData::Exist(const std::string& name) {
    return Store().HasKey(name);
}

}  // namespace data
