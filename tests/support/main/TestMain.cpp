// The main of every test program. The game installs the match floor's hooks
// at start-up before any match code runs; the tests do the same, so match
// code they call reaches the modules above it as it does in the game.
#include "game/shell/MatchHooks.h"

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    testing::InitGoogleTest(&argc, argv);
    MatchHooks_Install();
    return RUN_ALL_TESTS();
}
