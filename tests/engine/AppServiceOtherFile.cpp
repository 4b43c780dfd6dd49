// A service type of the same name as one in AppServiceTest.cpp, in this file's unnamed namespace.
#include "engine/App.h"

namespace {

struct Registry {
    int own = 2;
};

}  // namespace

int OtherFileRegistryValue(engine::App& app) {
    return app.Service<Registry>().own;
}
