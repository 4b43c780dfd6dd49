/*
 * Opens the mixer, loads the listed clips into memory and plays them by name. Awake runs these
 * steps in order and then makes this object the sound bus's player; OnDestroy undoes them in
 * reverse. audioOpen_ guards each later mixer call, so a failed opening leaves a manager that does
 * nothing.
 */
#include "screens/SoundManager.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/App.h"
#include "engine/Log.h"
#include "engine/audio/SoundBus.h"

namespace screens {
namespace {
constexpr int kInitialChannels = 8;
constexpr int kMaxChannels = 64;
}  // namespace

SoundManager::SoundManager()
    : audioFileList{"g_victory.wav",       "se_achievement.wav",   "se_btnclick.wav", "se_drawcard1.wav",
                    "se_drawcard3.wav",    "se_errowcard.wav",     "se_newdeal.wav",  "se_placecard.wav",
                    "se_placewincard.wav", "se_resetdeckcard.wav", "ui_getgift.mp3"} {}

SoundManager::~SoundManager() = default;

void SoundManager::Awake() {
    for (const auto& file : audioFileList) {
        // Cuts the extension off to get the name: "se_btnclick.wav" is stored as "se_btnclick"
        // with the path "Sound/se_btnclick.wav".
        const auto dot = file.rfind('.');
        cachedAudiosEditor[file.substr(0, dot)] = "Sound/" + file;  // a later file of one name wins
    }
    OpenAudio();
    LoadClips();
    app().Service<engine::SoundBus>().SetPlayer([this](const std::string& name) { PlaySound(name); });
}

void SoundManager::OpenAudio() {
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            engine::Log::Info(std::string("sound is off: ") + SDL_GetError());
            return;
        }
        // Remembered so that OnDestroy shuts the subsystem down only if it was started here.
        startedAudioSubsystem_ = true;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        engine::Log::Info(std::string("sound is off: ") + Mix_GetError());
        return;
    }
    Mix_AllocateChannels(kInitialChannels);
    audioOpen_ = true;
}

void SoundManager::LoadClips() {
    if (!audioOpen_) return;
    for (const auto& [name, path] : cachedAudiosEditor) {
        const auto file = app().generatedDir() / path;
        if (Mix_Chunk* chunk = Mix_LoadWAV(file.string().c_str()))
            cachedAudios[name] = chunk;
        else
            engine::Log::Warning("sound clip missing: " + file.string() + " (" + Mix_GetError() + ")");
    }
}

void SoundManager::PlaySound(const std::string& audioFileName) {
    auto it = cachedAudios.find(audioFileName);
    if (!audioOpen_ || it == cachedAudios.end()) return;
    if (Mix_PlayChannel(-1, it->second, 0) >= 0) return;
    // Every channel is busy: grow the pool and try once more.
    const int channels = Mix_AllocateChannels(-1);
    // The pool grows by eight, from 8 up to 64; with all 64 busy the request is dropped.
    if (channels >= kMaxChannels) return;
    Mix_AllocateChannels(channels + kInitialChannels);
    Mix_PlayChannel(-1, it->second, 0);
}

int SoundManager::playingCount() const {
    return audioOpen_ ? Mix_Playing(-1) : 0;
}

void SoundManager::OnDestroy() {
    app().Service<engine::SoundBus>().SetPlayer(nullptr);
    if (!audioOpen_) return;
    // Playback stops before the chunks are freed, and they are freed while the mixer is still
    // open.
    Mix_HaltChannel(-1);
    for (auto& [name, chunk] : cachedAudios) Mix_FreeChunk(chunk);
    cachedAudios.clear();
    Mix_CloseAudio();
    audioOpen_ = false;
    if (startedAudioSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace screens
