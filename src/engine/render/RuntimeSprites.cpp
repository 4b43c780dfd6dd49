/*
 * Keeps pictures by name and numbers each load, so that a decoding result arriving late is stored
 * through Set only if it is still wanted.
 */
#include "engine/render/RuntimeSprites.h"

#include "engine/App.h"
#include "engine/WorkerTasks.h"

namespace engine {

RuntimeSprites::RuntimeSprites(App& app) : app_(app) {
    ImageDecoder::InitOnce();
}

void RuntimeSprites::LoadFile(const std::string& name, const std::filesystem::path& file, Done done) {
    // Loads and entries share one counter: a first load takes 1, and the picture it sets gets
    // version 2.
    const std::uint64_t load = ++lastVersion_;
    latestLoad_[name] = load;
    struct Result {
        SurfacePtr surface;
        std::string why;
    };
    // Shared by both tasks: the worker fills it before the second one reads it.
    auto result = std::make_shared<Result>();
    app_.Service<WorkerTasks>().Run(
        [result, file] { result->surface = ImageDecoder::DecodeFile(file, result->why); },
        [this, alive = alive_, result, name, load, done = std::move(done)] {
            if (!*alive) return;
            // An older load that finishes after a newer one of the same name is dropped.
            const auto latest = latestLoad_.find(name);
            // Remove erases the name's number, so a load still running then does not bring the
            // picture back; done still reports whether decoding worked.
            const bool current = latest != latestLoad_.end() && latest->second == load;
            if (result->surface && current) Set(name, result->surface);
            if (done) done(result->surface != nullptr, result->surface ? std::string() : result->why);
        });
}

void RuntimeSprites::Set(const std::string& name, SurfacePtr surface) {
    entries_[name] = Entry{std::move(surface), ++lastVersion_};
    app_.MarkChanged();
}

void RuntimeSprites::Remove(const std::string& name) {
    if (entries_.erase(name) > 0) app_.MarkChanged();
    latestLoad_.erase(name);
}

const RuntimeSprites::Entry* RuntimeSprites::Find(const std::string& name) const {
    const auto it = entries_.find(name);
    return it == entries_.end() ? nullptr : &it->second;
}

}  // namespace engine
