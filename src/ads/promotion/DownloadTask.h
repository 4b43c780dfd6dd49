#pragma once
// One download of the promotion's queue.

#include <string>

#include "platform/core/Callback.h"

namespace pz {

struct DownloadTask {
    std::string url;
    bool isContent = false;  // true: the body as text; false: the cached file's path
    Callback<std::string> callback;
    float delay = 0;  // kept as given; the queue never waits between tasks
    int retry = 0;    // further attempts allowed
    std::string hashKey;
    bool disableCache = false;
};

}  // namespace pz
