#pragma once

#include "platform/store/ReleasingWalk.h"

// A test that makes every database count as large puts the walks' limits back when it ends, passed or failed, so
// that the tests after it find the defaults.
struct DefaultWalkLimitsAfter {
    DefaultWalkLimitsAfter() = default;
    DefaultWalkLimitsAfter(const DefaultWalkLimitsAfter&) = delete;
    DefaultWalkLimitsAfter& operator=(const DefaultWalkLimitsAfter&) = delete;
    ~DefaultWalkLimitsAfter() { ReleasingWalk::setLimits(-1, -1); }
};
