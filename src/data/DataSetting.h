#pragma once
// The player's options. The whole option set is one record, written again after every change;
// callers apply a change themselves (no message is posted).

#include <string>
#include <vector>

#include "data/DataSettingSave.h"
#include "data/Language.h"
#include "platform/core/Singleton.h"

namespace data {

class DataSetting : public pz::Singleton<DataSetting> {
  public:
    using Language = data::Language;
    static constexpr const char* SaveName = "DataSettingSave";
    static constexpr const char* FixNotificationState = "FixNotificationState";
    // Theme indices 0 to 43; theme number = index + 1.
    static constexpr int kThemeCount = 44;

    DataSettingSave save;

    [[nodiscard]] bool GetGameSound() const { return save.sound; }
    [[nodiscard]] bool GetGameMusic() const { return save.music; }
    [[nodiscard]] bool GetGameCardNum() const { return save.cardnum; }
    [[nodiscard]] bool GetGameHandType() const { return save.handtype; }
    [[nodiscard]] bool GetNotification() const { return save.notification; }
    [[nodiscard]] int GetTheme() const { return save.Theme; }
    [[nodiscard]] const std::vector<int>& GetUnLockTheme() const { return save.UnLockTheme; }
    [[nodiscard]] const std::vector<int>& GetNewThemeList() const { return save.newTheme; }
    [[nodiscard]] Language GetLanguage() const { return save.language; }
    // The winnable check lives under its own key: other versions of the app read the record and must
    // not meet a field they do not know.
    [[nodiscard]] bool GetWinnableCheck() const;
    // 1 for draw one, 3 for draw three.
    [[nodiscard]] int GetGameDifficulty() const { return save.cardnum ? 1 : 3; }
    // The localization column of the language; 0 (English) for anything out of range.
    [[nodiscard]] int GetLanguageIndex() const;
    [[nodiscard]] std::string GetTextByKey(const std::string& key) const;

    void SetGameSound(bool soun);
    void SetGameMusic(bool mus);
    void SetGameCardNum(bool carn);
    void SetGameHandType(bool hantp);
    void SetNotification(bool value);
    void SetWinnableCheck(bool value);
    void SetTheme(int theme);
    // Appends even when already unlocked.
    void SetUnLockTheme(int theme);
    // These two write only when the list changes.
    void SetNewTheme(int theme);
    void RemoveNewTheme(int theme);
    void SetLanguage(Language language);

    // Defaults, with the language taken from the device; also the base a stored record is read over.
    [[nodiscard]] static DataSettingSave CreateDefaultSave();

  protected:
    void Awake() override;

  private:
    void InitData();
    // Stored theme indices that name no theme, and repeats, are dropped with a log line, so the
    // screens only ever see valid indices; theme 1 is always owned.
    void KeepThemesInRange();
    void Write();
};

}  // namespace data
