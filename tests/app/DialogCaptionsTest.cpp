// The pop-ups' captions in all eleven languages, drawn by the real renderer with the fonts the game ships,
// over the real game screen at phone size in both orientations.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/GameScene.h"
#include "engine/App.h"
#include "engine/Node.h"
#include "engine/localization/Localization.h"
#include "engine/render/FontChain.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Text.h"
#include "screens/LocalizedText.h"
#include "screens/UIControl.h"
#include "screens/dialogs/PzAdBreak.h"
#include "screens/dialogs/PzView.h"
#include "screens/dialogs/UITipDaily.h"
#include "screens/dialogs/UITipThemeAbout.h"
#include "support/TempDir.h"

namespace {

const std::vector<std::string> kLanguages = {"en", "zh-CN", "zh-TW", "fr", "de", "ko",
                                             "pt", "ru",    "es",    "ja", "id"};
// Shrinking to fit may not go below this share of the size a caption was made at.
constexpr float kReadableShare = 0.6f;

struct PopUp {
    const char* name;  // the dialog's node under its layer
    std::function<void(screens::UIControl&)> open;
    double settle = 1;  // seconds until the dialog has finished showing itself
};

const std::vector<PopUp> kPopUps = {
    {"UITipGame", [](screens::UIControl& r) { r.ShowTipGame(false); }},
    {"UITipOption", [](screens::UIControl& r) { r.ShowTipOption(false); }},
    {"UITipLanguage", [](screens::UIControl& r) { r.ShowTipLanguage(false); }},
    {"UITipStatistics", [](screens::UIControl& r) { r.ShowTipStatistics(false); }},
    {"UITipStatisticsSure", [](screens::UIControl& r) { r.ShowTipStatisticsSure(false); }},
    {"UITipRate", [](screens::UIControl& r) { r.ShowTipRate(false); }},
    {"UITipNoMoreMoveVideoGet", [](screens::UIControl& r) { r.ShowTipNoMoreMove(true, false); }},
    {"UITipGetGift", [](screens::UIControl& r) { r.ShowTipGetGift(50, nullptr, false); }},
    {"UITipGetCoins", [](screens::UIControl& r) { r.ShowTipGetCoins(false); }},
    {"UITipVideoOpen", [](screens::UIControl& r) { r.ShowTipVideoOpen(false); }},
    {"UITipTheme", [](screens::UIControl& r) { r.ShowTipTheme(false); }},
    {"UITipNewSkin", [](screens::UIControl& r) { r.ShowTipNewSkin(43, false); }},
    {"UITipNewSkinVideoGet", [](screens::UIControl& r) { r.ShowTipNewSkinVideoGet(43, {}, false); }},
    {"UITipThemeAbout", [](screens::UIControl& r) { r.ShowTipThemeAbout(42, false); }},
    {"UITipVideoUnavailable", [](screens::UIControl& r) { r.ShowTipVideoUnavailable(false); }},
    {"UITipDaily", [](screens::UIControl& r) { r.ShowTipDaily(false); }},
    {"UITipDailyGuide", [](screens::UIControl& r) { r.ShowTipDailyGuide(false); }},
    {"UITipDailyGift",
     [](screens::UIControl& r) {
         r.InitTipDailyGift();
         r.ShowTipDailyGift(false);
     }},
    // Counts up, shows the records and fills the gift bar before it rests.
    {"UITipWin", [](screens::UIControl& r) { r.ShowTipWin(false); }, 6},
    {"PzQuitWindow", [](screens::UIControl& r) { r.ShowQuitWindow(); }},
    {"PzAdBreak",
     [](screens::UIControl& r) {
         if (auto* adBreak = screens::PzFloatDialog::Create<screens::PzAdBreak>(*r.canvasAd.Get()))
             adBreak->Show(false);
     }},
};

struct GameOnPhone {
    testing_support::TempDir dir;
    std::unique_ptr<engine::App> app;
    std::unique_ptr<app::GameScene> scene;
    std::unique_ptr<engine::OffscreenTarget> target;
    std::unique_ptr<engine::Renderer> renderer;

    GameOnPhone(int width, int height) {
        engine::AppOptions options;
        options.dataDir = dir.path() / "data";
        options.screen = {width, height, 320, {}};
        options.language = "en";
        options.seed = 7;
        app = std::make_unique<engine::App>(options);
        scene = std::make_unique<app::GameScene>(*app);
        app->Advance(2.5);
        target = std::make_unique<engine::OffscreenTarget>(width, height);
        renderer = std::make_unique<engine::Renderer>(target->renderer(), *app);
    }
    ~GameOnPhone() {
        renderer.reset();
        target.reset();
        scene.reset();
        app.reset();
    }
    engine::Node* Open(const PopUp& popUp) {
        screens::UIControl* router = screens::UIControl::gUIControl();
        if (!router) return nullptr;
        popUp.open(*router);
        app->Advance(0.5);
        for (const char* layer : {"UIControl/CanvasFloat/", "UIControl/CanvasAd/"})
            if (engine::Node* node = app->FindByPath(layer + std::string(popUp.name))) return node;
        return nullptr;
    }
};

engine::Rect WorldRect(const engine::Node& node, const engine::Rect& local) {
    const engine::Affine2 m = node.LocalToWorldMatrix();
    return engine::Rect::FromCorners(m.Apply({local.xMin(), local.yMin()}),
                                     m.Apply({local.xMax(), local.yMax()}));
}

// The localized captions with their keys; the texts written as they stand (the languages' own names)
// under the empty key.
void Collect(engine::Node& node, std::vector<std::pair<engine::Text*, std::string>>& out) {
    if (auto* text = node.GetComponent<engine::Text>()) {
        const auto* localized = node.GetComponent<screens::LocalizedText>();
        out.emplace_back(text, localized ? localized->key : "");
    }
    for (const auto& child : node.children()) Collect(*child, out);
}

bool HasEveryGlyph(engine::FontChain& fonts, const engine::Text& text, const std::string& words) {
    std::vector<char32_t> missing;
    (void)fonts.Runs(words, text.maxSize, text.style == engine::Text::Style::Bold, &missing);
    return missing.empty();
}

// `words` on `text`: every glyph in a shipped font, inside the text's box, not shrunk past reading.
void ExpectReadableInItsBox(GameOnPhone& game, engine::FontChain& fonts, engine::Text& text,
                            const std::string& words, const std::function<void()>& resized = {}) {
    EXPECT_TRUE(HasEveryGlyph(fonts, text, words)) << "a glyph no shipped font has";
    text.SetText(words);
    if (resized) resized();
    const auto fit = game.renderer->FitText(text);
    ASSERT_TRUE(fit);
    const engine::Rect box = WorldRect(text.node(), text.node().rect());
    EXPECT_LE(float(fit->width), box.width + 1) << "overflows its box";
    EXPECT_LE(float(fit->height), box.height + 1) << "overflows its box";
    const int designed = text.bestFit ? text.maxSize : text.fontSize;
    EXPECT_GE(float(fit->pixelSize), kReadableShare * float(designed) * fit->scale)
        << "shrunk to " << fit->pixelSize << " px";
}

TEST(DialogCaptions, EveryCaptionOfEveryPopUpIsTranslatedAndFitsItsBoxInEveryLanguage) {
    for (auto [width, height] : {std::pair{720, 1280}, std::pair{1280, 720}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        GameOnPhone game(width, height);
        engine::Localization table;  // reads the packaged table of the app just made
        engine::FontChain fonts(game.app->generatedDir() / "Fonts");
        for (const PopUp& popUp : kPopUps) {
            SCOPED_TRACE(popUp.name);
            engine::Node* dialog = game.Open(popUp);
            ASSERT_NE(dialog, nullptr) << "opens from its template";
            std::vector<std::pair<engine::Text*, std::string>> texts, captions;
            Collect(*dialog, texts);
            for (const auto& [text, key] : texts) {
                if (!key.empty()) captions.emplace_back(text, key);
                if (key.empty()) {
                    EXPECT_TRUE(HasEveryGlyph(fonts, *text, text->text())) << text->text();
                }
            }
            EXPECT_GE(captions.size(), 1u) << "at least the title";
            for (const auto& [text, key] : captions)
                for (const std::string& language : kLanguages) {
                    const std::string words = table.GetTermTranslation(key, *table.LanguageColumn(language));
                    SCOPED_TRACE(key + " " + language + ": " + words);
                    ASSERT_FALSE(words.empty()) << "untranslated";
                    // The calendar sizes its two captions for their words each time it shows.
                    auto* calendar = dialog->GetComponent<screens::UITipDaily>();
                    ExpectReadableInItsBox(game, fonts, *text, words, [calendar] {
                        if (calendar) calendar->SetTextWidth();
                    });
                }
            if (auto* view = dialog->GetComponent<screens::PzView>()) view->Close(false);
            game.app->Advance(0.2);
        }
    }
}

// The daily-theme notice writes its text itself, from one of two sentences with the count put in:
// the longest counts it can show (15 wins still needed today, 7 days away) fit in every language.
TEST(DialogCaptions, TheDailyThemeNoticeFitsItsDaysAndWinsInEveryLanguage) {
    for (auto [width, height] : {std::pair{720, 1280}, std::pair{1280, 720}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        GameOnPhone game(width, height);
        engine::Localization table;
        engine::FontChain fonts(game.app->generatedDir() / "Fonts");
        engine::Node* dialog =
            game.Open({"UITipThemeAbout", [](screens::UIControl& r) { r.ShowTipThemeAbout(41, false); }});
        ASSERT_NE(dialog, nullptr);
        auto* about = dialog->GetComponent<screens::UITipThemeAbout>();
        ASSERT_NE(about, nullptr);
        engine::Text* text = about->textDaily.Get();
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->text(), "Win 5 more game(s) today to get this theme as a gift");
        for (const auto& [key, count] : {std::pair{screens::UITipThemeAbout::WINS_KEY, 15},
                                         std::pair{screens::UITipThemeAbout::DAYS_KEY, 7}})
            for (const std::string& language : kLanguages) {
                const std::string sentence = table.GetTermTranslation(key, *table.LanguageColumn(language));
                SCOPED_TRACE(std::string(key) + " " + language + ": " + sentence);
                ASSERT_NE(sentence.find('1'), std::string::npos) << "no place for the count";
                ExpectReadableInItsBox(game, fonts, *text, screens::UITipThemeAbout::Fill(sentence, count));
            }
    }
}

}  // namespace

namespace {

// An open pop-up that shows nothing new asks for no frames: its widgets touch nothing while they rest.
TEST(DialogCaptions, AnOpenPopUpAtRestDrawsNoNewFrames) {
    GameOnPhone game(720, 1280);
    for (const PopUp& popUp : kPopUps) {
        SCOPED_TRACE(popUp.name);
        engine::Node* dialog = game.Open(popUp);
        ASSERT_NE(dialog, nullptr);
        game.app->Advance(popUp.settle);
        (void)game.app->TakeChanged();
        int changed = 0;
        for (int frame = 0; frame < 30; ++frame) {
            game.app->StepFrames(1, 1.f / 60.f);
            changed += game.app->TakeChanged();
        }
        // The game clock still ticks under the pop-up: at most one new second in half a second.
        EXPECT_LE(changed, 1);
        if (auto* view = dialog->GetComponent<screens::PzView>()) view->Close(false);
        game.app->Advance(0.2);
        // The rating prompt hands over to the win dialog, which counts up: closed, so the next
        // pop-up is measured on its own.
        for (screens::PzView* view : screens::UIControl::gUIControl()->OpenDialogsUnder("CanvasFloat"))
            if (view->node().name() == "UITipWin") view->Close(false);
        game.app->Advance(0.5);
    }
}

}  // namespace
