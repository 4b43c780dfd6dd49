// The game's fonts in fallback order, the layout of a text that mixes them, and the text cache's report of
// a glyph that no font has. The fonts are the Debian packages' files the game ships.
#include "engine/render/FontChain.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/RunLayout.h"
#include "engine/render/TextCache.h"
#include "support/TempDir.h"

using namespace engine;
using Face = FontChain::Face;

namespace {

// The shipped fonts under the names the chain looks for.
struct Fonts : ::testing::Test {
    testing_support::TempDir dir;
    std::unique_ptr<FontChain> chain;

    static void SetUpTestSuite() {
        if (!TTF_WasInit()) TTF_Init();
    }
    void SetUp() override {
        const char* files[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                               "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                               "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf",
                               "/usr/share/fonts/truetype/nanum/NanumSquareR.ttf"};
        for (const char* file : files) {
            ASSERT_TRUE(std::filesystem::exists(file)) << file << " (installed by scripts/setup.sh)";
            std::filesystem::create_symlink(file, dir.path() / std::filesystem::path(file).filename());
        }
        chain = std::make_unique<FontChain>(dir.path());
    }

    TTF_Font* FontOf(Face face) { return chain->Font(face, 20, false); }
    int Width(TTF_Font* font, const std::string& text) {
        int w = 0, h = 0;
        TTF_SizeUTF8(font, text.c_str(), &w, &h);
        return w;
    }
};

}  // namespace

TEST_F(Fonts, ATextStartsInTheFontOfItsScript) {
    struct Case {
        const char* text;
        Face face;
    };
    for (const Case& c : {Case{"Score", Face::Latin}, Case{"Очки", Face::Latin}, Case{"시간", Face::Korean},
                          Case{"時間", Face::Cjk}, Case{"スコア", Face::Cjk}, Case{"新規 시간", Face::Korean},
                          Case{"", Face::Latin}}) {
        EXPECT_EQ(FontChain::PrimaryFace(c.text), c.face) << c.text;
    }
}

TEST_F(Fonts, AGlyphItsFontLacksComesRunByRunFromTheNextFontThatHasIt) {
    struct Expected {
        Face face;
        std::string text;
    };
    struct Case {
        std::string text;
        std::vector<Expected> runs;
    };
    const Case cases[] = {
        // The CJK font has no Hangul syllables but 가: this drew as a box and two pieces.
        {"시간", {{Face::Korean, "시간"}}},
        {"새 게임 3", {{Face::Korean, "새 게임 3"}}},
        // The CJK font has no Latin letters or digits; the space stays with the run before it.
        {"第3天 OK", {{Face::Cjk, "第"}, {Face::Latin, "3"}, {Face::Cjk, "天 "}, {Face::Latin, "OK"}}},
        {"Level 三", {{Face::Latin, "Level "}, {Face::Cjk, "三"}}},
        {"Очки ★", {{Face::Latin, "Очки ★"}}},
        // Line feeds and tabs are no glyphs in most fonts: they never start a run of their own.
        {"Line one\nline\ttwo", {{Face::Latin, "Line one\nline\ttwo"}}},
        {"\n三", {{Face::Cjk, "\n三"}}},
        // A space the run's font lacks comes from a font that has it.
        {"A\u3000B", {{Face::Latin, "A"}, {Face::Cjk, "\u3000"}, {Face::Latin, "B"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<char32_t> missing;
        const auto runs = chain->Runs(c.text, 20, false, &missing);
        EXPECT_TRUE(missing.empty());
        ASSERT_EQ(runs.size(), c.runs.size());
        for (std::size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].font, FontOf(c.runs[i].face)) << "run " << i;
            EXPECT_EQ(runs[i].text, c.runs[i].text) << "run " << i;
        }
    }
}

TEST_F(Fonts, ACodePointNoFontHasIsReportedAndStaysInItsRun) {
    std::vector<char32_t> missing;
    const auto runs = chain->Runs("A\U0010FFFDB", 20, false, &missing);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].font, FontOf(Face::Latin));
    EXPECT_EQ(runs[0].text, "A\U0010FFFDB");
    EXPECT_EQ(missing, std::vector<char32_t>{0x10FFFD});
}

TEST_F(Fonts, BoldKoreanAndCjkAreDrawnHeavierFromTheirOneWeight) {
    for (Face face : {Face::Korean, Face::Cjk}) {
        TTF_Font* bold = chain->Font(face, 20, true);
        ASSERT_NE(bold, nullptr);
        EXPECT_NE(bold, chain->Font(face, 20, false));
        EXPECT_EQ(TTF_GetFontStyle(bold) & TTF_STYLE_BOLD, TTF_STYLE_BOLD);
    }
    // Latin has a real bold face, drawn as it is.
    EXPECT_STREQ(TTF_FontFaceStyleName(chain->Font(Face::Latin, 20, true)), "Bold");
    EXPECT_STREQ(TTF_FontFaceStyleName(chain->Font(Face::Latin, 20, false)), "Book");
}

TEST_F(Fonts, MixedRunsShareALineAndWrapBetweenWordsNeverInside) {
    const auto runs = chain->Runs("Level 三 Level 三", 20, false);
    ASSERT_EQ(runs.size(), 4u);
    TTF_Font* latin = FontOf(Face::Latin);
    TTF_Font* cjk = FontOf(Face::Cjk);
    const int one = Width(latin, "Level ") + Width(cjk, "三");

    const RunLayout line(runs, 0);
    int sum = 0;
    for (const auto& run : runs) sum += Width(run.font, run.text);
    EXPECT_EQ(line.width(), sum);
    const int lineHeight = std::max(TTF_FontAscent(latin), TTF_FontAscent(cjk)) +
                           std::max(-TTF_FontDescent(latin), -TTF_FontDescent(cjk));
    EXPECT_GE(line.height(), lineHeight);

    // Just too narrow for both halves: two lines, the space at the break dropped.
    const RunLayout wrapped(runs, one + 5);
    EXPECT_EQ(wrapped.width(), one);
    EXPECT_GT(wrapped.height(), line.height());

    // A word wider than the wrap width stays whole: it overflows rather than breaking.
    const auto word = chain->Runs("Unbreakable 三", 20, false);
    const RunLayout narrow(word, 30);
    EXPECT_EQ(narrow.width(), Width(latin, "Unbreakable"));

    const RunLayout feed(chain->Runs("三\nA", 20, false), 0);
    EXPECT_EQ(feed.width(), std::max(Width(cjk, "三"), Width(latin, "A")));
    EXPECT_GT(feed.height(), line.height());
}

TEST_F(Fonts, ARenderedMixedLineHasInkOverEachRun) {
    const auto runs = chain->Runs("AB 三", 20, true);
    ASSERT_EQ(runs.size(), 2u);
    const RunLayout layout(runs, 0);
    SDL_Surface* surface = layout.Render();
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->w, layout.width());
    EXPECT_EQ(surface->h, layout.height());
    const int split = Width(runs[0].font, runs[0].text);
    auto inkIn = [&](int x0, int x1) {
        int ink = 0;
        for (int y = 0; y < surface->h; ++y)
            for (int x = x0; x < x1; ++x) {
                const auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
                ink += (reinterpret_cast<const Uint32*>(row)[x] >> 24) > 128;
            }
        return ink;
    };
    EXPECT_GT(inkIn(0, split), 20) << "the Latin run";
    EXPECT_GT(inkIn(split, surface->w), 20) << "the CJK run";
    SDL_FreeSurface(surface);
}

TEST_F(Fonts, TheTextCacheLogsAMissingGlyphOncePerTextAndStillDrawsIt) {
    std::vector<std::string> warnings;
    const int sink = Log::AddSink([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Warning) warnings.emplace_back(line);
    });
    {
        OffscreenTarget target(64, 64);
        ASSERT_TRUE(target.ok());
        TextCache cache(target.renderer(), dir.path());
        EXPECT_NE(cache.Get("시간 Time 時間", 20, 0, true), nullptr);
        EXPECT_NE(cache.Get("A\U0010FFFD", 20, 0, false), nullptr);
        EXPECT_NE(cache.Get("A\U0010FFFD", 24, 0, false), nullptr);
    }
    Log::RemoveSink(sink);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("missing glyph U+10FFFD"), std::string::npos) << warnings[0];
}
