#include <gtest/gtest.h>

#include "engine/App.h"

int OtherFileRegistryValue(engine::App& app);

namespace {

// Same name as the one in AppServiceOtherFile.cpp, another type.
struct Registry {
    int own = 1;
};

}  // namespace

// Under clang with libstdc++ the two types' type_info compare equal; keyed by it, both files got one
// object (the other file's read this one's value).
TEST(AppService, SameNamedTypesOfTwoFilesAreTwoServices) {
    engine::App app;
    app.Service<Registry>().own = 7;
    EXPECT_EQ(OtherFileRegistryValue(app), 2);
    EXPECT_EQ(app.Service<Registry>().own, 7);
}
