/*
 * Saves schedule texts in the background, with a registry that lets users of the same path share
 * one writer. Write leaves its text in a single slot and wakes the thread; Run takes it, saves it
 * without holding the lock and then advances `done_`. Flush waits on that counter.
 */
#include "platform/notifications/ScheduleWriter.h"

#include <map>
#include <utility>

#include "platform/notifications/NotificationSchedule.h"

namespace pz {
namespace {

struct Writers {
    std::mutex mutex;
    // Weak, so the registry does not keep a writer and its thread alive once the last user lets
    // go.
    std::map<std::string, std::weak_ptr<ScheduleWriter>> byFile;
};

Writers& AllWriters() {
    static Writers writers;
    return writers;
}

// Makes "save/./a.json" and "save/a.json" one key; links are not resolved.
std::string KeyOf(const std::filesystem::path& file) {
    return file.lexically_normal().string();
}

}  // namespace

std::shared_ptr<ScheduleWriter> ScheduleWriter::For(const std::filesystem::path& file) {
    Writers& writers = AllWriters();
    std::lock_guard lock(writers.mutex);
    std::weak_ptr<ScheduleWriter>& slot = writers.byFile[KeyOf(file)];
    std::shared_ptr<ScheduleWriter> writer = slot.lock();
    if (!writer) {
        writer = std::make_shared<ScheduleWriter>(file);
        slot = writer;
    }
    return writer;
}

void ScheduleWriter::FlushFile(const std::filesystem::path& file) {
    std::shared_ptr<ScheduleWriter> writer;
    {
        Writers& writers = AllWriters();
        std::lock_guard lock(writers.mutex);
        const auto found = writers.byFile.find(KeyOf(file));
        if (found == writers.byFile.end()) return;
        writer = found->second.lock();
        if (!writer) writers.byFile.erase(found);
    }
    // Waits after the registry lock is released, so a slow disk does not hold up For on other
    // files.
    if (writer) writer->Flush();
}

ScheduleWriter::ScheduleWriter(std::filesystem::path file)
    : file_(std::move(file)), thread_([this] { Run(); }) {}

ScheduleWriter::~ScheduleWriter() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void ScheduleWriter::Write(std::string text) {
    {
        std::lock_guard lock(mutex_);
        waiting_ = std::move(text);
        ++handedOver_;
    }
    wake_.notify_one();
}

void ScheduleWriter::Flush() {
    std::unique_lock lock(mutex_);
    const std::uint64_t target = handedOver_;
    // The target is fixed on entry, so texts handed over later do not prolong the wait.
    written_.wait(lock, [&] { return done_ >= target; });
}

std::vector<std::string> ScheduleWriter::TakeErrors() {
    std::lock_guard lock(mutex_);
    return std::exchange(errors_, {});
}

void ScheduleWriter::Run() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [&] { return waiting_ || stopping_; });
        if (!waiting_) return;  // stopping, and nothing left to write
        std::string text = std::move(*waiting_);
        waiting_.reset();
        // If three texts arrive before the thread wakes, only the third is saved and `done_` goes
        // from 0 to 3.
        const std::uint64_t covers = handedOver_;  // the newest text stands for every older one
        lock.unlock();
        std::string error;
        const bool ok = NotificationSchedule::SaveText(file_, text, error);
        lock.lock();
        if (!ok) errors_.push_back(std::move(error));
        // A failed write counts as dealt with too; otherwise Flush would wait forever.
        done_ = covers;
        written_.notify_all();
    }
}

}  // namespace pz
