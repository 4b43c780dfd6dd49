#pragma once
// Small static helpers of the table: the clock text, the drag threshold, tag lookups, enum parsing,
// text files, and the shuffle that tries not to put alike cards side by side.

#include <array>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/App.h"
#include "engine/Node.h"
#include "engine/RandomSource.h"

namespace flow {

class TableTools {
  public:
    // "00:00", "mm:ss" below an hour, "hh:mm:ss" from an hour on.
    [[nodiscard]] static std::string TimeString(std::int64_t time);
    // Sets the target frame rate and the pointer drag threshold from the screen density.
    static void SetDragThresholdAndFrameRate(int frameRate);
    [[nodiscard]] static int TargetFrameRate();

    template <class T>
    [[nodiscard]] static T* GetComponentWithTag(std::string_view tag) {
        engine::App* app = engine::App::Current();
        engine::Node* node = app ? app->FindWithTag(tag) : nullptr;
        return node ? node->GetComponent<T>() : nullptr;
    }

    // A name among `names`, ignoring case.
    template <class E, std::size_t N>
    [[nodiscard]] static std::optional<E> ParseEnum(
        std::string_view value, const std::array<std::pair<std::string_view, E>, N>& names) {
        for (const auto& [name, e] : names)
            if (EqualsIgnoreCase(name, value)) return e;
        return std::nullopt;
    }

    // The smallest element; the list must not be empty.
    [[nodiscard]] static int MinAtIntList(const std::vector<int>& list);
    [[nodiscard]] static std::int64_t UnixTimestamp();
    [[nodiscard]] static std::optional<std::string> LoadTextFile(const std::filesystem::path& path);
    static void WriteTextFile(const std::filesystem::path& path, const std::string& content);
    static bool CopyFile(const std::filesystem::path& fileName, const std::filesystem::path& dest);

    // Fisher-Yates from the end. Unless `usedTrueRandom`, each place draws up to ten times for a card
    // that differs from its upper neighbour in rank and in colour; the tenth draw is kept regardless.
    // `alike(a, b)` says whether two elements share the rank or the colour.
    template <class T, class Alike>
    static void Randomize(std::vector<T>& array, engine::RandomSource& random, bool usedTrueRandom,
                          Alike alike) {
        const int n = static_cast<int>(array.size());
        if (n < 2) return;
        std::swap(array[static_cast<std::size_t>(n - 1)],
                  array[static_cast<std::size_t>(random.Range(0, n))]);
        for (int i = n - 2; i >= 1; --i) {
            int b = random.Range(0, i + 1);
            for (int draw = 1;
                 !usedTrueRandom && draw < kShuffleDraws &&
                 alike(array[static_cast<std::size_t>(b)], array[static_cast<std::size_t>(i + 1)]);
                 ++draw)
                b = random.Range(0, i + 1);
            std::swap(array[static_cast<std::size_t>(i)], array[static_cast<std::size_t>(b)]);
        }
    }

    static constexpr int kShuffleDraws = 10;

  private:
    static bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(a[i])) !=
                std::tolower(static_cast<unsigned char>(b[i])))
                return false;
        return true;
    }
};

}  // namespace flow
