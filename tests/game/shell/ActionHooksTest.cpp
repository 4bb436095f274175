#include "game/actions/ActionHooks.h"
#include "game/shell/FloorHooks.h"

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
// match reaches it: the game's start-up installs every one.
TEST(ActionHooksTest, StartUpInstallsEveryCallOfTheActions)
{
    ActionHooks_Set(nullptr);
    ASSERT_EQ(NullCalls(), kCalls);
    FloorHooks_Install();
    EXPECT_EQ(NullCalls(), 0u);
}
