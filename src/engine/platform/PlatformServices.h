#pragma once
// What the game asks of the device beyond drawing and sound, in its desktop form:
//   OpenURL            a store page or web page in the system's opener (xdg-open), started without a
//                      shell and only for http, https and market links (market links go to the
//                      store's web page)
//   MoveToBack         the app steps aside as the phone's back button would let it (the window is
//                      minimised, which pauses the game); headless, the app is simply paused
//   IsPackageInstalled whether another app of ours is installed: on the desktop, whether a desktop
//                      entry of that id exists in the XDG application folders
//   PersistentDataPath the folder the game's data lives in

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class App;

class PlatformServices {
  public:
    explicit PlatformServices(App& app);

    // Answers true when the opener was started for a permitted link.
    bool OpenURL(const std::string& url);
    void MoveToBack();
    [[nodiscard]] bool IsPackageInstalled(const std::string& packageName) const;
    [[nodiscard]] std::filesystem::path PersistentDataPath() const;

    // The link the opener is given: http and https as they are, market://details?id=X as the store's
    // web page; none for anything else, or for a link with blanks or control characters.
    [[nodiscard]] static std::optional<std::string> ToOpenableUrl(const std::string& url);

    // The window app minimises its window here; without one the app is paused.
    void SetMoveToBack(std::function<void()> moveToBack) { moveToBack_ = std::move(moveToBack); }
    // The program that opens links (tests point it at a recorder).
    void SetOpener(std::string program) { opener_ = std::move(program); }
    // Links are appended to `file`, one a line, instead of opened (the harness's --open-url-log).
    void SetOpenedUrlLog(std::filesystem::path file) { openedUrlLog_ = std::move(file); }

  private:
    [[nodiscard]] std::vector<std::filesystem::path> ApplicationFolders() const;

    App& app_;
    std::function<void()> moveToBack_;
    std::string opener_ = "xdg-open";
    std::filesystem::path openedUrlLog_;
};

}  // namespace engine
