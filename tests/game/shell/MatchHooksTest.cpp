#include "game/actions/ActionHooks.h"
#include "game/shell/GameHooks.h"
#include "game/shell/MatchHooks.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {
using AnyCall = void (*)();
static_assert(sizeof(ActionHooks) % sizeof(AnyCall) == 0, "the record holds calls only");
constexpr size_t kCalls = sizeof(ActionHooks) / sizeof(AnyCall);

// The number of calls in the installed record left null.
size_t NullCalls()
{
    size_t missing = 0;
    const unsigned char *bytes = reinterpret_cast<const unsigned char *>(ActionHooks_Get());
    for (size_t i = 0; i < kCalls; i++) {
        AnyCall call;
        std::memcpy(&call, bytes + i * sizeof(AnyCall), sizeof(AnyCall));
        if (!call) missing++;
    }
    return missing;
}
} // namespace

// A call the actions make up that nobody installs would only fail when a
// match reaches it: every one must be there after the program's start-up.
TEST(MatchHooksTest, ProgramStartInstallsEveryCallOfTheActions)
{
    ActionHooks_Set(nullptr);
    ASSERT_EQ(NullCalls(), kCalls);
    GameHooks_Install();
    EXPECT_EQ(NullCalls(), 0u);
    ActionHooks_Set(nullptr);
    MatchHooks_Install();
    EXPECT_EQ(NullCalls(), 0u);
}
