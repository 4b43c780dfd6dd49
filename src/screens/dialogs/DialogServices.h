#pragma once
// What the pop-ups ask of the ad core, analytics, the rating controller, the reminders and the ad
// policy. Those modules sit beside the screens and install their own implementation per app; until
// one is installed every call only leaves a log line, a video is never ready and no rating is due.
// The ad parts and the quit go to the installed AdSdkRequests and AdPolicy by default.

#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Callback.h"

namespace screens {

class DialogServices {
  public:
    virtual ~DialogServices() = default;

    // ---- ad core
    [[nodiscard]] virtual bool IsVideoReady();
    // `done` hears whether the video was watched to its end; without an ad core it is never called.
    virtual void ShowRewardedVideo(pz::Callback<bool> done);
    // Between games; `gamesPlayed` decides whether one is due.
    virtual void ShowSmartInterstitial(int gamesPlayed);

    // ---- analytics (these two reach the app's analytics as they stand)
    virtual void OnEvent(const std::string& name);
    // A step of the magic wand's rewarded video: "Watch", "Finished".
    virtual void MagicWandVideoStep(const std::string& step);

    // ---- rating controller
    // A rating prompt is due after this win.
    [[nodiscard]] virtual bool IsShowRate();
    virtual void Rate(int stars, const std::string& storeId);

    // ---- local reminders
    virtual void SetNotificationsEnabled(bool enabled);

    // ---- ad policy: the back key on the game screen with nothing open. The plain quit window
    // unless the policy has a campaign of its own to show.
    virtual void ShowQuit();

    // The services of the current app: the installed ones, else the logging ones.
    static DialogServices& Current();
    // Installs `services` for the current app (null puts the logging ones back).
    static void Install(std::shared_ptr<DialogServices> services);

  protected:
    static void NotInstalled(std::string_view call, const std::string& detail);
};

}  // namespace screens
