/*
 * Checks that the engine's up vector approximately equals (0, 1, 0).
 */
#include <gtest/gtest.h>
#include "platform/Vector.h"
// The call's parentheses keep the braced commas from splitting the macro argument.
TEST(Smoke, VectorsCompare) { EXPECT_TRUE(engine::ApproximatelyEqual(engine::Vectors::up, {0, 1, 0})); }
