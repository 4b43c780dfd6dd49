#pragma once
// Where an item places its banner. Stored and compared as its integer value.

namespace pz {

enum class AdBannerPosition { Top = 0, Bottom = 1, Custom = 2 };

}  // namespace pz
