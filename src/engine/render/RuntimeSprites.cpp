#include "engine/render/RuntimeSprites.h"

#include "engine/App.h"

namespace engine {

RuntimeSprites::RuntimeSprites(App& app) : app_(app) {
    ImageDecoder::InitOnce();
}

RuntimeSprites::~RuntimeSprites() {
    shared_->closing = true;
    for (auto& worker : workers_)
        if (worker.thread.joinable()) worker.thread.join();
}

void RuntimeSprites::LoadFile(const std::string& name, const std::filesystem::path& file, Done done) {
    JoinFinished();
    ++shared_->pending;
    const std::uint64_t load = ++lastVersion_;
    latestLoad_[name] = load;
    Worker& worker = workers_.emplace_back();
    worker.thread =
        std::thread([this, shared = shared_, finished = worker.finished, &queue = app_.mainThread(), name,
                     file, load, done = std::move(done)]() mutable {
            std::string why;
            SurfacePtr surface = shared->closing ? nullptr : ImageDecoder::DecodeFile(file, why);
            queue.Post([this, shared, name = std::move(name), load, surface = std::move(surface),
                        why = std::move(why), done = std::move(done)] {
                --shared->pending;
                if (shared->closing) return;
                // An older load that finishes after a newer one of the same name is dropped.
                const auto latest = latestLoad_.find(name);
                const bool current = latest != latestLoad_.end() && latest->second == load;
                if (surface && current) Set(name, surface);
                if (done) done(surface != nullptr, surface ? std::string() : why);
            });
            *finished = true;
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

void RuntimeSprites::JoinFinished() {
    for (auto it = workers_.begin(); it != workers_.end();) {
        if (*it->finished) {
            it->thread.join();
            it = workers_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
