/*
 * Static access to the current app's preference store, looked up again on every call. Without an
 * app, writes and flushes do nothing and reads return the caller's default. The Save forms for
 * single values set first and then flush.
 */
#include "store/PzPlayerPrefs.h"

#include "engine/App.h"
#include "engine/PrefsStore.h"

namespace data {

engine::PrefsStore* PzPlayerPrefs::Store() {
    engine::App* app = engine::App::Current();
    return app ? &app->prefs() : nullptr;
}

void PzPlayerPrefs::SetInt(const std::string& key, int value) {
    if (auto* store = Store()) store->SetInt(key, value);
}

void PzPlayerPrefs::SetString(const std::string& key, const std::string& value) {
    if (auto* store = Store()) store->SetString(key, value);
}

int PzPlayerPrefs::GetInt(const std::string& key, int defaultValue) {
    auto* store = Store();
    return store ? store->GetInt(key, defaultValue) : defaultValue;
}

std::string PzPlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    auto* store = Store();
    return store ? store->GetString(key, defaultValue) : defaultValue;
}

bool PzPlayerPrefs::GetBool(const std::string& key, bool defaultValue) {
    // The default travels as 1 or 0 through the same test, so a stored 2 reads as false even when
    // the default is true.
    return GetInt(key, defaultValue ? 1 : 0) == 1;
}

void PzPlayerPrefs::SaveInt(const std::string& key, int value) {
    // Set before the flush, so that the flush covers this value.
    SetInt(key, value);
    Save();
}

void PzPlayerPrefs::SaveBool(const std::string& key, bool value) {
    SaveInt(key, value ? 1 : 0);
}

void PzPlayerPrefs::SaveString(const std::string& key, const std::string& value) {
    SetString(key, value);
    Save();
}

void PzPlayerPrefs::Save() {
    if (auto* store = Store()) store->Save();
}

}  // namespace data
