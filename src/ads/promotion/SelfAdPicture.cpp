/*
 * Hands a picture file to the app's runtime sprites and finishes in a callback. The caller's
 * sprite name ties the two calls together: Release must get the name that Load was given.
 */
#include "ads/promotion/SelfAdPicture.h"

#include <filesystem>

#include "engine/App.h"
#include "engine/Node.h"
#include "engine/render/RuntimeSprites.h"
#include "engine/ui/Image.h"
#include "platform/core/PzLog.h"

namespace pz {

void SelfAdPicture::Load(const engine::WeakRef<engine::Image>& image, const std::string& sprite,
                         const std::string& path) {
    engine::App* app = engine::App::Current();
    if (!app) return;
    // Comes before the path check, so an empty path cannot leave an earlier campaign's picture on
    // view.
    if (engine::Image* target = image.Get()) target->node().SetActive(false);
    if (path.empty()) return;
    app->Service<engine::RuntimeSprites>().LoadFile(
        sprite, path, [image, sprite, path](bool ok, const std::string& why) {
            if (!ok) {
                PzLog::Error("SelfAd picture load error: file:///" + path + ", " + why);
                // With an error code, remove does not throw on a file system error.
                std::error_code ec;
                std::filesystem::remove(path, ec);
                return;
            }
            engine::Image* target = image.Get();
            // The image may have been destroyed while the file was loading.
            if (!target) return;
            target->SetSprite(engine::RuntimeSprites::kAtlas, sprite);
            target->node().SetActive(true);
        });
}

void SelfAdPicture::Release(const std::string& sprite) {
    if (engine::App* app = engine::App::Current()) app->Service<engine::RuntimeSprites>().Remove(sprite);
}

}  // namespace pz
