#pragma once
// One gift: what it is, how many, and where it came from. No screen creates gifts yet.

#include <optional>
#include <string>

namespace data {

enum class RewardType : int { Unknow = 0, Coin = 1, MagicWand = 2 };
enum class GiftFrom : int { Unknow = 0, AdVideo = 1, Login = 2 };

class DataGift {
  public:
    DataGift(RewardType rewardType, GiftFrom from) : rewardType(rewardType), from(from) {}
    DataGift(RewardType rewardType, GiftFrom from, int count)
        : rewardType(rewardType), count(count), from(from) {}

    // The localized origin of the gift; none for gifts of no named origin.
    [[nodiscard]] std::optional<std::string> FromDesc() const;

    RewardType rewardType = RewardType::Unknow;
    int count = 0;
    GiftFrom from = GiftFrom::Unknow;
};

}  // namespace data
