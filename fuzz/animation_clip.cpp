// Animation clips read from JSON, then played on a small node tree so their tracks and events run.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "engine/App.h"
#include "engine/JsonSafe.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/ui/Image.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto document = engine::ParseJsonSafe(fuzz::Text(data, size));
    if (!document) return 0;
    auto clip = engine::AnimationClip::FromJson(*document);
    if (!clip) return 0;
    for (const auto& track : clip->tracks()) (void)track.Sample(clip->length() * 0.5f);

    engine::App app(fuzz::HeadlessOptions());
    engine::Node& card = app.CreateNode("Card");
    card.CreateChild("Face").AddComponent<engine::Image>("", "face");
    auto* player = card.AddComponent<engine::Animation>();
    const std::string name = clip->name();
    player->AddClip(std::move(*clip));
    int events = 0;
    for (const auto& event : player->GetClip(name)->events())
        player->SetEventHandler(event.functionName, [&events] { ++events; });
    player->Play(name);
    app.StepFrames(40);  // two thirds of a second, past the end of most clips
    player->Rewind();
    player->Stop();
    return 0;
}
