// The game screen's captions in all eleven languages, drawn by the real renderer with the fonts the game
// ships, on the real game screen at phone size.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/GameScene.h"
#include "engine/App.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/localization/Localization.h"
#include "engine/render/FontChain.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Text.h"
#include "screens/LocalizedText.h"
#include "support/TempDir.h"

namespace {

const std::vector<std::string> kLanguages = {"en", "zh-CN", "zh-TW", "fr", "de", "ko",
                                             "pt", "ru",    "es",    "ja", "id"};
constexpr const char* kScreen = "UIControl/Canvas/UIGame";
// The captions of the bars: the titles and button labels, not the numbers beside them.
constexpr const char* kBars[] = {"TopBar", "BottomBar", "BtnAutoPlay"};

// A caption: its text and the keys it shows (the mode title shows one of two).
struct Caption {
    engine::Text* text = nullptr;
    std::vector<std::string> keys;
    engine::Node* bar = nullptr;
    engine::Node* button = nullptr;  // the button whose face it sits on, when that has a background
};

// The game as launched on a phone at a first start in `language`, drawn by the software renderer.
struct GameOnPhone {
    testing_support::TempDir dir;
    std::unique_ptr<engine::App> app;
    std::unique_ptr<app::GameScene> scene;
    std::unique_ptr<engine::OffscreenTarget> target;
    std::unique_ptr<engine::Renderer> renderer;

    GameOnPhone(int width, int height, const std::string& language) {
        engine::AppOptions options;
        options.dataDir = dir.path() / "data";
        options.screen = {width, height, 320, {}};
        options.language = language;
        options.seed = 7;
        app = std::make_unique<engine::App>(options);
        scene = std::make_unique<app::GameScene>(*app);
        app->Advance(2.5);  // loading, then the first deal
        target = std::make_unique<engine::OffscreenTarget>(width, height);
        renderer = std::make_unique<engine::Renderer>(target->renderer(), *app);
    }
    ~GameOnPhone() {
        renderer.reset();
        target.reset();
        scene.reset();
        app.reset();
    }

    std::vector<Caption> Captions() {
        std::vector<Caption> captions;
        engine::Node* screen = app->FindByPath(kScreen);
        if (!screen) return captions;
        for (const char* barName : kBars)
            if (engine::Node* bar = screen->Find(barName)) Collect(*bar, *bar, nullptr, captions);
        return captions;
    }

  private:
    static void Collect(engine::Node& node, engine::Node& bar, engine::Node* button,
                        std::vector<Caption>& out) {
        if (engine::Node* bg = node.Find("Bg"); bg && bg->parent() == &node) button = bg;
        if (auto* text = node.GetComponent<engine::Text>()) {
            if (auto* localized = node.GetComponent<screens::LocalizedText>())
                out.push_back({text, {localized->key}, &bar, button});
            else if (node.name() == "textModeName")
                out.push_back({text, {"CLASSIC", "DAILY"}, &bar, button});
        }
        for (const auto& child : node.children()) Collect(*child, bar, button, out);
    }
};

std::string Path(const engine::Node& node) {
    std::string path = node.name();
    for (const engine::Node* n = node.parent(); n && n->name() != "UIGame"; n = n->parent())
        path = n->name() + "/" + path;
    return path;
}

engine::Rect WorldRect(const engine::Node& node, const engine::Rect& local) {
    const engine::Affine2 m = node.LocalToWorldMatrix();
    return engine::Rect::FromCorners(m.Apply({local.xMin(), local.yMin()}),
                                     m.Apply({local.xMax(), local.yMax()}));
}

// Where the renderer puts a block of w x h local units in the text's rect, by its alignment.
engine::Rect DrawnRect(const engine::Text& text, float w, float h) {
    const engine::Rect r = text.node().rect();
    const int align = int(text.alignment);
    const int column = align % 3, row = align / 3;
    const float x = column == 0 ? r.xMin() : column == 1 ? r.center().x - w / 2 : r.xMax() - w;
    const float y = row == 0 ? r.yMax() - h : row == 1 ? r.center().y - h / 2 : r.yMin();
    return {x, y, w, h};
}

bool Inside(const engine::Rect& inner, const engine::Rect& outer, float slack) {
    return inner.xMin() >= outer.xMin() - slack && inner.xMax() <= outer.xMax() + slack &&
           inner.yMin() >= outer.yMin() - slack && inner.yMax() <= outer.yMax() + slack;
}

std::string Describe(const engine::Rect& r) {
    return "[" + std::to_string(int(r.xMin())) + ".." + std::to_string(int(r.xMax())) + "] x [" +
           std::to_string(int(r.yMin())) + ".." + std::to_string(int(r.yMax())) + "]";
}

}  // namespace

// A caption may shrink to fit, but not below this share of the size it was made at: further down it reads
// as a smaller label than its neighbours (Russian "Подсказка" at 16 px beside 21 px labels).
constexpr float kReadableShare = 0.85f;

// Where the renderer draws a text, in world units (the screen's pixels).
std::optional<engine::Rect> Drawn(engine::Renderer& renderer, const engine::Text& text) {
    const auto fit = renderer.FitText(text);
    if (!fit) return std::nullopt;
    return WorldRect(text.node(),
                     DrawnRect(text, float(fit->width) / fit->scale, float(fit->height) / fit->scale));
}

// The other texts on a bar (the numbers beside the captions), where they are drawn now.
std::vector<std::pair<const engine::Text*, engine::Rect>> OtherTexts(engine::Renderer& renderer,
                                                                     const engine::Node& bar,
                                                                     const engine::Text& except) {
    std::vector<std::pair<const engine::Text*, engine::Rect>> out;
    auto visit = [&](auto& self, const engine::Node& node) -> void {
        if (!node.activeInHierarchy()) return;
        if (const auto* text = node.GetComponent<engine::Text>(); text && text != &except)
            if (auto rect = Drawn(renderer, *text)) out.emplace_back(text, *rect);
        for (const auto& child : node.children()) self(self, *child);
    };
    visit(visit, bar);
    return out;
}

// One caption as drawn now: inside its box, its bar and its button face, clear of the other texts of its
// bar, and no smaller than the readable share of the size it was made at.
void ExpectFits(engine::Renderer& renderer, const Caption& caption) {
    const engine::Node& node = caption.text->node();
    const auto fit = renderer.FitText(*caption.text);
    ASSERT_TRUE(fit);
    const engine::Rect drawn = *Drawn(renderer, *caption.text);
    const engine::Rect box = WorldRect(node, node.rect());
    EXPECT_TRUE(Inside(drawn, box, 0.5f)) << Describe(drawn) << " overflows its box " << Describe(box);
    const engine::Rect bar = caption.bar->WorldRect();
    EXPECT_TRUE(Inside(drawn, bar, 0.5f)) << Describe(drawn) << " leaves its bar " << Describe(bar);
    if (caption.button) {
        const engine::Rect face = caption.button->WorldRect();
        EXPECT_TRUE(Inside(drawn, face, 0.5f))
            << Describe(drawn) << " spills off its button " << Describe(face);
    }
    for (const auto& [other, rect] : OtherTexts(renderer, *caption.bar, *caption.text))
        EXPECT_FALSE(drawn.Overlaps(rect))
            << Describe(drawn) << " runs into \"" << other->text() << "\" at " << Describe(rect);
    const int designed = caption.text->bestFit ? caption.text->maxSize : caption.text->fontSize;
    EXPECT_GE(float(fit->pixelSize), kReadableShare * float(designed) * fit->scale)
        << "made at " << float(designed) * fit->scale << " px";
}

TEST(GameScreenCaptions, EveryBarCaptionFitsItsBoxAndBarAtAReadableSizeInEveryLanguage) {
    for (auto [width, height] : {std::pair{720, 1280}, std::pair{1280, 720}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        GameOnPhone game(width, height, "en");
        engine::Localization table;
        const std::vector<Caption> captions = game.Captions();
        ASSERT_GE(captions.size(), 10u) << "the bars' captions are found";
        for (const std::string& language : kLanguages) {
            const auto column = table.LanguageColumn(language);
            ASSERT_TRUE(column) << language;
            auto words = [&](const std::string& key) { return table.GetTermTranslation(key, *column); };
            // The whole screen in this language first, so each caption meets its real neighbours.
            for (const Caption& caption : captions) caption.text->SetText(words(caption.keys.front()));
            for (const Caption& caption : captions)
                for (const std::string& key : caption.keys) {
                    SCOPED_TRACE(Path(caption.text->node()) + " " + key + " " + language + ": " + words(key));
                    ASSERT_FALSE(words(key).empty());
                    caption.text->SetText(words(key));
                    ExpectFits(*game.renderer, caption);
                    caption.text->SetText(words(caption.keys.front()));
                }
        }
    }
}

TEST(GameScreenCaptions, EveryGlyphOfEveryCaptionInEveryLanguageComesFromAFontThatHasIt) {
    GameOnPhone game(720, 1280, "en");
    engine::Localization table;
    engine::FontChain fonts(game.app->generatedDir() / "Fonts");
    std::set<std::string> keys;
    for (const Caption& caption : game.Captions()) {
        const int px = caption.text->bestFit ? caption.text->maxSize : caption.text->fontSize;
        const bool bold = caption.text->style == engine::Text::Style::Bold;
        for (const std::string& key : caption.keys) {
            keys.insert(key);
            for (const std::string& language : kLanguages) {
                const std::string words = table.GetTermTranslation(key, *table.LanguageColumn(language));
                SCOPED_TRACE(key + " " + language + ": " + words);
                std::vector<char32_t> missing;
                const auto runs = fonts.Runs(words, px, bold, &missing);
                EXPECT_TRUE(missing.empty());
                for (const auto& run : runs) {
                    ASSERT_NE(run.font, nullptr);
                    for (std::size_t i = 0; i < run.text.size();) {
                        const char32_t cp = engine::FontChain::NextCodePoint(run.text, i);
                        EXPECT_TRUE(TTF_GlyphIsProvided32(run.font, Uint32(cp)))
                            << "U+" << std::hex << std::uppercase << std::uint32_t(cp) << " in \"" << run.text
                            << "\"";
                    }
                }
            }
        }
    }
    for (const char* key : {"SCORE", "TIME", "MOVES", "CLASSIC", "DAILY", "NEW_GAME", "OPTIONS", "THEME",
                            "HINT", "UNDO", "AUTO_COMPLETE"})
        EXPECT_TRUE(keys.count(key)) << key << " is among the captions checked";
}

// Every language's game screen as the harness's screenshot draws it: no caption has a glyph that no font
// provides (the renderer logs each such text), and every caption puts ink on the screen.
TEST(GameScreenCaptions, ScreenshotsInEveryLanguageDrawEveryCaptionWithEveryGlyph) {
    std::vector<std::string> missing;
    const int sink = engine::Log::AddSink([&](engine::LogLevel, std::string_view line) {
        if (line.find("missing glyph") != std::string_view::npos) missing.emplace_back(line);
    });
    for (const std::string& language : kLanguages) {
        SCOPED_TRACE(language);
        GameOnPhone game(720, 1280, language);
        game.renderer->Render();
        const std::filesystem::path shot = game.dir.path() / ("game_" + language + ".png");
        std::string error;
        ASSERT_TRUE(game.target->SavePng(shot, error)) << error;
        EXPECT_GT(std::filesystem::file_size(shot), 10000u);
        for (const Caption& caption : game.Captions()) {
            const engine::Node& node = caption.text->node();
            if (!node.activeInHierarchy()) continue;  // the auto-complete button waits for its moment
            const engine::Rect box = WorldRect(node, node.rect());
            int ink = 0;  // bright caption pixels over the dark bars and the green button face
            for (int y = int(box.yMin()); y < int(box.yMax()); ++y)
                for (int x = int(box.xMin()); x < int(box.xMax()); ++x) {
                    const SDL_Color c = game.target->PixelAt(x, 1280 - 1 - y);
                    ink += 0.299f * float(c.r) + 0.587f * float(c.g) + 0.114f * float(c.b) > 190.f;
                }
            EXPECT_GT(ink, 20) << Path(node) << " \"" << caption.text->text() << "\" draws nothing";
        }
    }
    engine::Log::RemoveSink(sink);
    EXPECT_TRUE(missing.empty()) << missing.size() << " texts, first: " << missing.front();
}
