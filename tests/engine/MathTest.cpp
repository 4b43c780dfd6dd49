/*
 * Checks that a transform's inverse leads back to the starting point, and how rectangles treat
 * their borders.
 */
#include "engine/Math.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(Affine2, InverseUndoesRotationScaleAndTranslation) {
    const auto m = Affine2::Compose({10, -4}, 30.f, {2, 0.5f});
    const auto back = m.Inverse().Apply(m.Apply({3, 7}));
    EXPECT_NEAR(back.x, 3, 1e-4);
    EXPECT_NEAR(back.y, 7, 1e-4);
}

TEST(Rect, OverlapNeedsSharedArea) {
    const Rect a{0, 0, 10, 10};
    EXPECT_TRUE(a.Overlaps({9, 9, 5, 5}));
    EXPECT_FALSE(a.Overlaps({10, 0, 5, 5}));  // edges touching
    // Contains counts the far corner as inside, though for Overlaps a shared edge is not enough.
    EXPECT_TRUE(a.Contains({10, 10}));
    EXPECT_FALSE(a.Contains({10.01f, 5}));
}
