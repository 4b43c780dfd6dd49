#include "SoundRecipes.h"

#include "Synth.h"

#include <cmath>

namespace soundgen {
namespace {

// Semitones above A4.
double Note(int semitones) {
    return 440.0 * std::pow(2.0, semitones / 12.0);
}

// A card touching the felt: a short noise snap with a little body under it.
void Snap(Clip& clip, double at, float gain, unsigned seed) {
    clip.Mix(Synth::Noise(0.06, 2600, 1600, 1.2, 0.0008, 0.012, seed), at, gain);
    clip.Mix(Synth::Blip(180, 0.05, 0.012, -600), at, gain * 0.5f);
}

}  // namespace

std::vector<SoundRecipes::Recipe> SoundRecipes::All() {
    return {
        {"g_victory.wav", Victory},
        {"se_achievement.wav", Achievement},
        {"se_btnclick.wav", ButtonClick},
        {"se_drawcard1.wav", [] { return DrawCard(1); }},
        {"se_drawcard3.wav", [] { return DrawCard(3); }},
        {"se_errowcard.wav", ErrorBuzz},
        {"se_newdeal.wav", NewDeal},
        {"se_placecard.wav", PlaceCard},
        {"se_placewincard.wav", PlaceWinCard},
        {"se_resetdeckcard.wav", ResetDeckCard},
        {"ui_getgift.mp3", GetGift},
    };
}

Clip SoundRecipes::Victory() {
    // A rising major arpeggio into a held chord with a sparkle on top.
    Clip clip(2.2);
    const int arpeggio[] = {3, 7, 10, 15, 19};  // C5 E5 G5 C6 E6
    for (int i = 0; i < 5; ++i) clip.Mix(Synth::Bell(Note(arpeggio[i]), 0.9, 0.35), i * 0.09, 0.5f);
    for (int n : {3, 7, 10, 15}) clip.Mix(Synth::Bell(Note(n), 1.7, 0.7), 0.5, 0.35f);
    for (int i = 0; i < 6; ++i)
        clip.Mix(Synth::Bell(Note(27 + (i % 3) * 4), 0.4, 0.12), 0.55 + i * 0.07, 0.12f);
    return clip;
}

Clip SoundRecipes::Achievement() {
    Clip clip(0.9);
    const int notes[] = {10, 14, 17, 22};
    for (int i = 0; i < 4; ++i) clip.Mix(Synth::Bell(Note(notes[i]), 0.6, 0.22), i * 0.06, 0.5f);
    return clip;
}

Clip SoundRecipes::ButtonClick() {
    Clip clip(0.07);
    clip.Mix(Synth::Blip(1400, 0.06, 0.012, -4000), 0, 0.8f);
    clip.Mix(Synth::Noise(0.02, 5000, 3000, 1.5, 0.0005, 0.004, 3), 0, 0.4f);
    return clip;
}

Clip SoundRecipes::DrawCard(int cards) {
    // A card slid off the stock: a rising swish, then a light snap.
    Clip clip(0.08 + 0.09 * cards);
    for (int i = 0; i < cards; ++i) {
        const double at = i * 0.09;
        clip.Mix(Synth::Noise(0.09, 1800, 4200, 0.9, 0.025, 0.03, 10 + i), at, 0.7f);
        Snap(clip, at + 0.05, 0.5f, 20 + i);
    }
    return clip;
}

Clip SoundRecipes::ErrorBuzz() {
    // Two short low buzzes: clearly "no", never harsh.
    Clip clip(0.32);
    clip.Mix(Synth::Buzz(155, 0.12), 0, 0.8f);
    clip.Mix(Synth::Buzz(130, 0.16), 0.15, 0.8f);
    return clip;
}

Clip SoundRecipes::NewDeal() {
    // A riffle: a quick run of card snaps that thins out.
    Clip clip(0.34);
    for (int i = 0; i < 9; ++i) Snap(clip, i * 0.028 + (i % 2) * 0.004, 0.9f - i * 0.06f, 40 + i);
    clip.Mix(Synth::Noise(0.3, 1200, 2800, 0.7, 0.02, 0.12, 60), 0, 0.35f);
    return clip;
}

Clip SoundRecipes::PlaceCard() {
    Clip clip(0.1);
    Snap(clip, 0, 1.f, 70);
    return clip;
}

Clip SoundRecipes::PlaceWinCard() {
    // The snap plus a bright ding: a card reached its foundation.
    Clip clip(0.5);
    Snap(clip, 0, 0.9f, 80);
    clip.Mix(Synth::Bell(Note(27), 0.45, 0.14), 0.02, 0.45f);
    clip.Mix(Synth::Bell(Note(34), 0.35, 0.1), 0.05, 0.25f);
    return clip;
}

Clip SoundRecipes::ResetDeckCard() {
    // Auto-complete plays one per card, often back to back: short and light.
    Clip clip(0.18);
    clip.Mix(Synth::Noise(0.1, 2500, 5000, 0.9, 0.015, 0.025, 90), 0, 0.6f);
    Snap(clip, 0.06, 0.6f, 91);
    clip.Mix(Synth::Bell(Note(31), 0.12, 0.04), 0.06, 0.2f);
    return clip;
}

Clip SoundRecipes::GetGift() {
    // A magic shimmer: a fast rising run over a soft chord.
    Clip clip(1.4);
    for (int i = 0; i < 10; ++i)
        clip.Mix(Synth::Bell(Note(10 + i * 2 + (i % 2)), 0.5, 0.15), i * 0.045, 0.3f);
    for (int n : {10, 14, 17}) clip.Mix(Synth::Bell(Note(n), 1.0, 0.45), 0.42, 0.3f);
    clip.Mix(Synth::Noise(0.8, 6000, 9000, 2.0, 0.1, 0.25, 100), 0.1, 0.15f);
    return clip;
}

}  // namespace soundgen
