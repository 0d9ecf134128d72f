/*
 * Wraps Engine::ApproxEqual in a gtest result, so that a failed comparison prints both values and
 * the tolerance instead of a bare false.
 */
#pragma once

#include <gtest/gtest.h>

#include "engine/Math/MathFormat.h"

// EXPECT_TRUE(Near(actual, expected)) for every math type with an ApproxEqual.
template <class T>
testing::AssertionResult Near(const T& actual, const T& expected, float eps = 1e-4f) {
    if (Engine::ApproxEqual(actual, expected, eps)) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << testing::PrintToString(actual) << " is not within " << eps
                                       << " of " << testing::PrintToString(expected);
}
