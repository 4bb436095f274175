#include "Core/text/Language.h"
#include "game/data/SaveGame.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

const char *Lookup(const char *key, int)
{
    return std::strcmp(key, "STR_PC_MESSAGE_CONTROLLEROUT") == 0 ? "Controller _P (_1/_2) lost_N_Xplease reconnect_Nit" : nullptr;
}

std::string Line(const SaveMessageRequest &r, int line, int size = 64)
{
    char out[64];
    std::memset(out, 'z', sizeof out);
    SaveGame_FormatMessage(&r, line, out, size);
    return out;
}

TEST(SaveMessage, ControllerNoticeLinesAndCodes)
{
    Language_SetLookup(Lookup);
    SaveMessageRequest r{};
    r.messageId = SAVEGAME_MESSAGE_CONTROLLER_OUT;
    r.device = 5;
    r.numbers[0] = 3;
    r.numbers[1] = -4;
    struct Case {
        int line, size;
        const char *text;
    };
    const Case cases[] = {
        {0, 64, "Controller 3 (3/-4) lost"}, {1, 64, "please reconnect"}, {2, 64, "it"},
        {3, 64, ""},                         {-1, 64, ""},                {0, 8, "Control"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(Line(r, c.line, c.size), c.text);
    }
    r.messageId = 12; // no text here for the other messages
    EXPECT_EQ(Line(r, 0), "");
    Language_SetLookup(nullptr);
    r.messageId = SAVEGAME_MESSAGE_CONTROLLER_OUT;
    EXPECT_EQ(Line(r, 0), "!!String Not Found!!");
}

} // namespace
