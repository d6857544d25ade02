/*
 * Checks that ExcludeY sets y to zero and leaves x and z as they were.
 */
#include "core/Vector3Extension.h"

#include <gtest/gtest.h>

using engine::Vector3;

TEST(Vector3Extension, ExcludeYFlattensWithoutRenormalising) {
    EXPECT_EQ(game::Vector3Extension::ExcludeY({1, 2, 3}), Vector3(1, 0, 3));
    EXPECT_EQ(game::Vector3Extension::ExcludeY({0, -5, 0}), Vector3(0, 0, 0));
}
