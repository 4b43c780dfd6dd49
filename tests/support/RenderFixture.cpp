/*
 * Draws two tiny atlases with SDL, saves each as a PNG beside a JSON table of its frames, and adds
 * a font, so renderer tests have a folder to load. It also places boxes for them by corner and
 * size.
 */
#include "support/RenderFixture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <fstream>

#include "engine/Node.h"

namespace testing_support {

engine::Node& Box(engine::Node& parent, const char* name, engine::Rect r) {
    engine::Node& n = parent.CreateChild(name);
    // With both anchors on one point, the size delta is the whole size and does not stretch with
    // the parent.
    n.SetAnchors({0, 0}, {0, 0});
    n.SetPivot({0, 0});
    n.SetAnchoredPosition({r.x, r.y});
    n.SetSizeDelta({r.width, r.height});
    return n;
}

void WriteRenderFixture(const std::filesystem::path& dir) {
    SDL_Surface* page = SDL_CreateRGBSurfaceWithFormat(0, 8, 4, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(page, nullptr, SDL_MapRGBA(page->format, 255, 255, 255, 255));
    // Columns 4 to 7 turn blue and 0 to 3 stay white, matching the x of each frame in T.json.
    const SDL_Rect right{4, 0, 4, 4};
    SDL_FillRect(page, &right, SDL_MapRGBA(page->format, 0, 0, 255, 255));
    IMG_SavePNG(page, (dir / "T.png").string().c_str());
    SDL_FreeSurface(page);
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, 6, 6, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(frame, nullptr, SDL_MapRGBA(frame->format, 255, 0, 0, 255));
    // Starting at 2 with size 2 in a 6-pixel page leaves 2 red pixels on each side, the borders
    // given in F.json.
    const SDL_Rect centre{2, 2, 2, 2};
    SDL_FillRect(frame, &centre, SDL_MapRGBA(frame->format, 0, 255, 0, 255));
    IMG_SavePNG(frame, (dir / "F.png").string().c_str());
    SDL_FreeSurface(frame);
    std::ofstream(dir / "F.json") << R"({"version":1,"scale":1,"pages":[{"file":"F.png","w":6,"h":6}],
        "frames":{"frame":{"page":0,"x":0,"y":0,"w":6,"h":6,"border":{"l":2,"r":2,"t":2,"b":2}}}})";
    std::ofstream(dir / "T.json") << R"({"version":1,"scale":1,"pages":[{"file":"T.png","w":8,"h":4}],
        "frames":{"white":{"page":0,"x":0,"y":0,"w":4,"h":4},"blue":{"page":0,"x":4,"y":0,"w":4,"h":4}}})";
    std::filesystem::create_directories(dir / "Fonts");
    // copy_file throws if the target exists, so the folder must not already hold this font.
    std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                               dir / "Fonts/DejaVuSans.ttf");
}

}  // namespace testing_support
