#pragma once
// The game's sound effects, each a recipe of synth voices. File names are those the sound
// manager loads from "Sound/".

#include "Clip.h"

#include <functional>
#include <string>
#include <vector>

namespace soundgen {

class SoundRecipes {
  public:
    struct Recipe {
        std::string file;  // "se_placecard.wav", "ui_getgift.mp3", ...
        std::function<Clip()> make;
    };
    static std::vector<Recipe> All();

  private:
    static Clip Victory();
    static Clip Achievement();
    static Clip ButtonClick();
    static Clip DrawCard(int cards);
    static Clip ErrorBuzz();
    static Clip NewDeal();
    static Clip PlaceCard();
    static Clip PlaceWinCard();
    static Clip ResetDeckCard();
    static Clip GetGift();
};

}  // namespace soundgen
