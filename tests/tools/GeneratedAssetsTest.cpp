// Checks the art and sounds the build generated: every sprite the game asks for by name is in its
// atlas, the pages are real PNGs of the size the tables claim, and every clip is a clean WAV/MP3.

#include "engine/resources/SpriteAtlas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using engine::SpriteAtlas;

const fs::path kGenerated = SOLITAIRE_GENERATED_DIR;

// The whole file, or only its first `limit` bytes (enough for a PNG header).
std::vector<std::uint8_t> ReadBytes(const fs::path& path, size_t limit = SIZE_MAX) {
    std::ifstream f(path, std::ios::binary);
    std::vector<std::uint8_t> bytes;
    for (char c; bytes.size() < limit && f.get(c);) bytes.push_back(static_cast<std::uint8_t>(c));
    return bytes;
}

std::uint32_t Le(const std::vector<std::uint8_t>& b, size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | b.at(at + i);
    return v;
}

std::uint32_t Be32(const std::vector<std::uint8_t>& b, size_t at) {
    return (std::uint32_t(b.at(at)) << 24) | (b.at(at + 1) << 16) | (b.at(at + 2) << 8) | b.at(at + 3);
}

std::string Padded(int n) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", n);
    return text;
}

void ExpectFrames(const SpriteAtlas& atlas, const std::vector<std::string>& names) {
    for (const auto& name : names) EXPECT_NE(atlas.Find(name), nullptr) << "missing sprite " << name;
}

// Every page named by the table exists, is a PNG, and has the size the table says.
void ExpectPages(const SpriteAtlas& atlas, const fs::path& dir) {
    ASSERT_FALSE(atlas.pages().empty());
    for (const auto& page : atlas.pages()) {
        const auto bytes = ReadBytes(dir / page.file, 33);
        ASSERT_GE(bytes.size(), 33u) << page.file;
        const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
        EXPECT_TRUE(std::equal(signature, signature + 8, bytes.begin())) << page.file;
        EXPECT_EQ(Be32(bytes, 16), static_cast<std::uint32_t>(page.width)) << page.file;
        EXPECT_EQ(Be32(bytes, 20), static_cast<std::uint32_t>(page.height)) << page.file;
        EXPECT_LE(page.width, 4096);
        EXPECT_LE(page.height, 4096);
    }
}

}  // namespace

TEST(GeneratedArt, CardAtlasHoldsEveryFacePart) {
    const auto atlas = SpriteAtlas::Load((kGenerated / "Textures/Card.json").string());
    std::vector<std::string> names = {"card_face", "card_frame", "card_shadow"};
    for (int rank = 1; rank <= 13; ++rank) names.push_back("card_num_s1_" + std::to_string(rank));
    for (int suit = 1; suit <= 4; ++suit) {
        names.push_back("card_color_s1_" + std::to_string(suit) + "_small");
        names.push_back("card_color_s1_" + std::to_string(suit) + "_big");
        for (int rank = 11; rank <= 13; ++rank)
            names.push_back("card_color_s2_" + std::to_string(suit) + "_" + std::to_string(rank));
    }
    ExpectFrames(atlas, names);
    ExpectPages(atlas, kGenerated / "Textures");
    // Nine-slice parts stretch over any card size.
    ASSERT_NE(atlas.Find("card_face"), nullptr);
    EXPECT_TRUE(atlas.Find("card_face")->nineSlice);
    EXPECT_TRUE(atlas.Find("card_shadow")->nineSlice);
}

TEST(GeneratedArt, UiAtlasHoldsEveryThemeAndScreenSprite) {
    const auto atlas = SpriteAtlas::Load((kGenerated / "UI.json").string());
    std::vector<std::string> names;
    for (int n = 1; n <= 44; ++n) {
        names.push_back("g_card_back_a_small_" + std::to_string(n));
        names.push_back("img_skin_thumbnails_0" + Padded(n) + "_medium");
    }
    for (int rank = 1; rank <= 13; ++rank) names.push_back("g_card_letter_a_small_" + std::to_string(rank));
    for (const char* tier : {"", "1_", "2_", "3_"})
        names.push_back(std::string("icon_medals_") + tier + "small");
    for (const char* icon :
         {"icon_undo", "icon_hint", "icon_auto", "icon_theme", "icon_options", "icon_daily", "icon_close",
          "icon_crown", "icon_star", "icon_wand", "g_magic_wand", "btn_green", "panel_dialog", "toggle_on",
          "toggle_off", "progress_bg", "progress_fill", "loading_fill"})
        names.push_back(icon);
    ExpectFrames(atlas, names);
    ExpectPages(atlas, kGenerated);
    // Backs have the card's 90 x 130 shape.
    const auto* back = atlas.Find("g_card_back_a_small_1");
    ASSERT_NE(back, nullptr);
    EXPECT_NEAR(static_cast<double>(back->w) / back->h, 90.0 / 130.0, 0.01);
    // Thumbnails are 2:3 and large enough for a phone's theme list (about 260 pixels wide at 1080p).
    const auto* thumbnail = atlas.Find("img_skin_thumbnails_001_medium");
    ASSERT_NE(thumbnail, nullptr);
    EXPECT_NEAR(static_cast<double>(thumbnail->w) / thumbnail->h, 2.0 / 3.0, 0.01);
    EXPECT_GE(thumbnail->w, 216);

    // A page loads whole when one of its sprites is first drawn: the table's own sprites share no page
    // with the backs or the thumbnails, and every back has a page to itself.
    const int shared = atlas.Find("btn_green")->page;
    std::set<int> backPages;
    for (int n = 1; n <= 44; ++n) {
        const auto* b = atlas.Find("g_card_back_a_small_" + std::to_string(n));
        const auto* thumbnail = atlas.Find("img_skin_thumbnails_0" + Padded(n) + "_medium");
        EXPECT_NE(b->page, shared) << n;
        EXPECT_NE(thumbnail->page, shared) << n;
        EXPECT_NE(thumbnail->page, b->page) << n;
        backPages.insert(b->page);
    }
    EXPECT_EQ(backPages.size(), 44u);
}

TEST(GeneratedArt, EveryThemeHasItsOwnBackground) {
    const auto atlas = SpriteAtlas::Load((kGenerated / "Textures/Bg.json").string());
    for (int n = 1; n <= 44; ++n) {
        const auto* bg = atlas.Find("Bg" + Padded(n));
        ASSERT_NE(bg, nullptr) << n;
        EXPECT_EQ(bg->w * 16, bg->h * 9) << "Bg" << Padded(n) << " is not 9:16";
    }
    // One page each, so the game loads only the table in use.
    EXPECT_EQ(atlas.pages().size(), 44u);
    ExpectPages(atlas, kGenerated / "Textures");
}

TEST(GeneratedSound, WavClipsAreCleanMonoPcm) {
    struct Case {
        const char* file;
        double minSeconds, maxSeconds;
    };
    const Case cases[] = {
        {"g_victory.wav", 0.8, 3.0},       {"se_achievement.wav", 0.3, 2.0},
        {"se_btnclick.wav", 0.02, 0.2},    {"se_drawcard1.wav", 0.05, 0.4},
        {"se_drawcard3.wav", 0.1, 0.8},    {"se_errowcard.wav", 0.1, 0.6},
        {"se_newdeal.wav", 0.15, 0.8},     {"se_placecard.wav", 0.03, 0.3},
        {"se_placewincard.wav", 0.1, 0.8}, {"se_resetdeckcard.wav", 0.05, 0.4},
    };
    for (const auto& c : cases) {
        const auto b = ReadBytes(kGenerated / "Sound" / c.file);
        ASSERT_GE(b.size(), 44u) << c.file;
        EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF") << c.file;
        EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ") << c.file;
        EXPECT_EQ(Le(b, 20, 2), 1u) << c.file << " is not PCM";
        EXPECT_EQ(Le(b, 22, 2), 1u) << c.file << " is not mono";
        EXPECT_EQ(Le(b, 24, 4), 44100u) << c.file;
        EXPECT_EQ(Le(b, 34, 2), 16u) << c.file;
        EXPECT_EQ(std::string(b.begin() + 36, b.begin() + 40), "data") << c.file;
        const auto dataBytes = Le(b, 40, 4);
        ASSERT_EQ(dataBytes, b.size() - 44) << c.file;
        EXPECT_EQ(Le(b, 4, 4), b.size() - 8) << c.file;

        const double seconds = dataBytes / 2 / 44100.0;
        EXPECT_GE(seconds, c.minSeconds) << c.file;
        EXPECT_LE(seconds, c.maxSeconds) << c.file;
        int peak = 0;
        for (size_t i = 44; i + 1 < b.size(); i += 2) {
            const auto s = static_cast<std::int16_t>(Le(b, i, 2));
            peak = std::max(peak, std::abs(static_cast<int>(s)));
        }
        const double peakDb = 20 * std::log10(peak / 32768.0);
        EXPECT_LT(peakDb, -0.5) << c.file << " is too hot";
        EXPECT_GT(peakDb, -2.0) << c.file << " is not normalised";
        // Faded ends: the first and last samples are near silence, so playback never clicks.
        EXPECT_LT(std::abs(static_cast<std::int16_t>(Le(b, 44, 2))), 200) << c.file;
        EXPECT_LT(std::abs(static_cast<std::int16_t>(Le(b, b.size() - 2, 2))), 200) << c.file;
    }
}

TEST(GeneratedSound, GiftClipIsAnMp3Stream) {
    const auto b = ReadBytes(kGenerated / "Sound/ui_getgift.mp3");
    ASSERT_GE(b.size(), 1000u);
    size_t at = 0;
    if (std::string(b.begin(), b.begin() + 3) == "ID3")
        at = 10 + ((b[6] << 21) | (b[7] << 14) | (b[8] << 7) | b[9]);
    ASSERT_LT(at + 4, b.size());
    // MPEG-1 Layer III frame sync at 44.1 kHz.
    EXPECT_EQ(b[at], 0xFF);
    EXPECT_EQ(b[at + 1] & 0xFE, 0xFA);
    EXPECT_EQ((b[at + 2] >> 2) & 0x3, 0);
}
