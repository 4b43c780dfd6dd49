#pragma once
// The screen router: owns the UI layers and scales them to the screen, starts the loading screen,
// keeps the theme tables, creates and shows every pop-up through one ShowTip... per dialog, and is
// the only player of sound effects. One per app.

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/WeakRef.h"
#include "platform/core/Callback.h"

namespace engine {
class Node;
}

namespace screens {

class PzView;
class UIFloatDialog;
class UIGame;
class UILoadingScene;

class UIControl : public engine::Component {
  public:
    static constexpr float kNarrowAspect = 0.5625f;  // 9:16
    static constexpr float kMaxRate = 1.2f;
    static constexpr int kThemeCount = 44;

    // The router of the current app, or none.
    [[nodiscard]] static UIControl* gUIControl();

    engine::WeakRef<engine::Node> canvas;
    engine::WeakRef<engine::Node> canvasFloat;
    engine::WeakRef<engine::Node> canvasAd;
    engine::WeakRef<engine::Node> bgParent;
    bool mAudioSound = true;        // the sound-effect source is enabled
    bool mAudioMusicNormal = true;  // the music source is enabled
    engine::WeakRef<UIGame> uiGame;
    engine::WeakRef<UILoadingScene> uiLoading;

    engine::WeakRef<UIFloatDialog> uiTipOption, uiTipRate, uiTipGetGift, uiTipVideoOpen,
        uiTipVideoUnavailable, uiTipGetCoins, uiTipDailyGift, uiTipDailyGuide, uiTipGame, uiTipWin,
        uiTipLanguage, uiTipStatistics, uiTipStatisticsSure, uiTipNewSkin, uiTipNewSkinVideoGet,
        uiTipThemeAbout, uiTipTheme, uiTipDaily, uiTipNoMoreMove;

    bool isMatchWidth = false;
    float Rate = 1;
    bool isNewDay = false;
    std::vector<int> tipWinCoinGiftList;
    std::vector<int> tipWinThemeGiftList;
    engine::WeakRef<engine::Node> bg;
    // Entry t: face kind, back number, background number.
    std::vector<std::vector<int>> themeList;
    std::vector<int> dailyThemeList;
    std::vector<int> loginThemeList;
    std::vector<int> uselessThemeList;
    std::vector<int> themeCostList;

    // Plays a sound effect, only while the sound setting is on.
    static void PlayAudio(const std::string& clipname);
    // The table's sounds go through PlayAudio too (after the sound manager attached itself).
    void AttachSoundBus();

    // ---- layers
    [[nodiscard]] static bool IsMatchWidth(float aspect) { return aspect < kNarrowAspect; }
    [[nodiscard]] static float RateFor(float aspect);

    // ---- pop-ups
    void ShowTipOption(bool playAni);
    void ShowTipRate(bool playAni);
    void ShowTipGetGift(int reward, pz::Callback<> closecallback, bool playAni);
    void ShowTipVideoOpen(bool playAni);
    void ShowTipVideoUnavailable(bool playAni);
    void ShowTipGetCoins(bool playAni);
    void ShowTipDailyGift(bool playAni);
    void ShowTipDailyGuide(bool playAni);
    // `canRewind`: offer the way back to the last winnable position; `provenLost`: opened because the
    // winnable check proved the game lost.
    void ShowTipNoMoreMove(bool canUse, bool playAni, bool canRewind = false, bool provenLost = false);
    void ShowTipGame(bool playAni);
    void ShowTipWin(bool playAni);
    void ShowTipLanguage(bool playAni);
    void ShowTipStatistics(bool playAni);
    void ShowTipStatisticsSure(bool playAni);
    void ShowTipNewSkin(int themeindex, bool playAni);
    void ShowTipNewSkinVideoGet(int themeindex, pz::Callback<> watchCallback, bool playAni);
    void ShowTipThemeAbout(int theme, bool playAni);
    void ShowTipTheme(bool playAni);
    void ShowTipDaily(bool playAni);
    void ShowTipAchievementNotice(bool /*playAni*/) {}

    void InitTipTheme();
    void InitTipDaily();
    void InitTipDailyGift();
    void InitTipWinDailyGift();
    void SetTipDailyState(bool showFinishAni, bool showChest, bool isWinDaily);
    void RefreshAfterResetData();
    // The plain quit confirmation over the ad layer, unless one is open already.
    void ShowQuitWindow();

    // ---- themes
    void SetThemeList();
    void InitCostList();
    [[nodiscard]] const std::vector<std::vector<int>>& GetThemeList() const { return themeList; }
    [[nodiscard]] const std::vector<int>& GetDailyThemeList() const { return dailyThemeList; }
    [[nodiscard]] const std::vector<int>& GetLoginThemeList() const { return loginThemeList; }
    [[nodiscard]] const std::vector<int>& GetUselessThemeList() const { return uselessThemeList; }
    // 1 won by daily gifts, 2 unlocked by video, 3 anything else.
    [[nodiscard]] int GetCostByRank(int rank) const;
    void RemoveDailyListItem(int index);
    void SetThemeBg(int index);
    // Marks the newest themes (indices 35 to 43) as new.
    void SetNewTheme();

    // ---- sound, background, saving
    void SetGameSound(bool isOn) { mAudioSound = isOn; }
    void SetGameMusic(bool isOn) { mAudioMusicNormal = isOn; }
    void SetBgActive(bool isactive);
    void SaveGame();

    // Every floating dialog open now under the layer of that name ("CanvasFloat", "CanvasAd").
    [[nodiscard]] std::vector<PzView*> OpenDialogsUnder(const std::string& layerName) const;

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

  private:
    void FindLayers();
    void ScaleLayers();
    // Creates the dialog from its template under the floating layer unless it is already open, then
    // shows it. `setup` applies the launcher's arguments before the show.
    UIFloatDialog* ShowTip(engine::WeakRef<UIFloatDialog>& field, const std::string& templateName,
                           bool playAni, const pz::Callback<UIFloatDialog&>& setup = {});
    UIFloatDialog* CreateHidden(engine::WeakRef<UIFloatDialog>& field, const std::string& templateName);
    // Hidden themes are never listed, so they cannot be new either.
    void DropHiddenNewThemes();
};

}  // namespace screens
