// Writes generation after generation into a prefs store until it is killed. The durability test
// runs it and kills it at random moments. Prints "ready" once the store is open, then each
// generation after its save has returned.

#include "engine/PrefsStore.h"
#include "helpers/PrefsGeneration.h"

#include <unistd.h>

#include <memory>
#include <string>

namespace {

void Say(const std::string& line) {
    const std::string text = line + "\n";
    [[maybe_unused]] const auto written = write(STDOUT_FILENO, text.data(), text.size());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    auto store = std::make_unique<engine::PrefsStore>(argv[1]);
    int generation = testing_support::ReadGeneration(*store).value_or(-1);
    if (generation < 0) return 3;
    Say("ready");
    for (;;) {
        ++generation;
        testing_support::WriteGeneration(*store, generation);
        store->Save();
        Say(std::to_string(generation));
        // Closing and reopening now and then puts the checkpoint and the recovery at open
        // within reach of the kill too.
        if (generation % 64 == 0) {
            store.reset();
            store = std::make_unique<engine::PrefsStore>(argv[1]);
        }
    }
}
