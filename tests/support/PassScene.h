// A small pitch for the pass tests: the build's kick table loaded, side 0
// attacking +x, only the men a case names active, and the holder the man of
// side 0's controller slot with the ball at his feet.
#pragma once
#include "tests/support/ActionScene.h"

#include <gtest/gtest.h>

struct Footballer;

class PassScene : public ::testing::Test {
protected:
    ActionScene scene;
    void SetUp() override;
    void TearDown() override;
    // Makes the man active and puts him at a spot facing (and ending on) a
    // heading.
    static Footballer *Put(int team, int slot, float x, float z, float heading = 0.0f);
    // The holder with the ball 0.5 m ahead of him; `human` gives his side a
    // human slot (with no selection record behind it) in place of the
    // computer's.
    static Footballer *Holder(int slot, float x, float z, float heading, bool human = false);
};
