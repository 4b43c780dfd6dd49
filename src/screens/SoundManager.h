#pragma once
// Plays the game's short sound effects by name. Every clip is loaded once when the manager starts, so a
// play request costs no loading; each request takes a free mixer channel, adding channels when all are
// busy, so clips asked for in the same frame all play. Without an audio device, sound is silently off.

#include <map>
#include <string>
#include <vector>

#include "platform/core/Singleton.h"

struct Mix_Chunk;

namespace screens {

class SoundManager : public pz::Singleton<SoundManager> {
  public:
    SoundManager();
    ~SoundManager() override;

    // Plays the clip once; a name that is not one of the game's clips plays nothing.
    void PlaySound(const std::string& audioFileName);

    [[nodiscard]] bool isAudioOn() const { return audioOpen_; }
    [[nodiscard]] int playingCount() const;
    [[nodiscard]] const std::vector<std::string>& files() const { return audioFileList; }

    std::vector<std::string> audioFileList;
    // clip name -> relative path under the sound folder
    std::map<std::string, std::string> cachedAudiosEditor;

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    void OpenAudio();
    void LoadClips();

    std::map<std::string, Mix_Chunk*> cachedAudios;
    bool audioOpen_ = false;
    bool startedAudioSubsystem_ = false;
};

}  // namespace screens
