#pragma once
// One "generation" of preference values, shared by the kill-writer and the durability test: every
// key written in one save carries the same generation number, so a torn save shows as a mix.

#include "engine/PrefsStore.h"

#include <array>
#include <optional>
#include <string>

namespace testing_support {

inline constexpr std::array<const char*, 6> kGenerationIntKeys = {"gen.a", "gen.b", "gen.c",
                                                                  "gen.d", "gen.e", "gen.f"};
inline constexpr std::array<const char*, 4> kGenerationTextKeys = {"text.a", "text.b", "text.c", "text.d"};
inline constexpr const char* kGenerationFloatKey = "gen.float";

// Long enough to spill onto overflow pages, so one save touches several pages of the file.
inline std::string GenerationText(const std::string& key, int generation) {
    std::string text = key + ":" + std::to_string(generation) + ":";
    while (text.size() < 3000) text += std::to_string(generation * 7919 + int(text.size()));
    return text;
}

inline void WriteGeneration(engine::PrefsStore& store, int generation) {
    for (const char* key : kGenerationIntKeys) store.SetInt(key, generation);
    for (const char* key : kGenerationTextKeys) store.SetString(key, GenerationText(key, generation));
    store.SetFloat(kGenerationFloatKey, float(generation));
}

// The generation every key agrees on (0 for a store never written), or none when they disagree.
inline std::optional<int> ReadGeneration(const engine::PrefsStore& store) {
    const int generation = store.GetInt(kGenerationIntKeys[0], 0);
    if (generation == 0) return store.All().empty() ? std::optional<int>(0) : std::nullopt;
    for (const char* key : kGenerationIntKeys)
        if (store.GetInt(key, -1) != generation) return std::nullopt;
    for (const char* key : kGenerationTextKeys)
        if (store.GetString(key) != GenerationText(key, generation)) return std::nullopt;
    if (store.GetFloat(kGenerationFloatKey, -1) != float(generation)) return std::nullopt;
    return generation;
}

}  // namespace testing_support
