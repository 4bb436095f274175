/*
 * Checks how save messages are turned into text: a message struct is initialised, given an id and
 * values, and formatted one line at a time. The formatter gets its templates through a lookup that
 * the fixture installs before each test, so expected strings depend on the small table here and
 * not on real language data. Underscore codes in a template are replaced from the struct's fields,
 * and _N separates the lines that callers ask for by index. Device text, kind names and shortening
 * to a width are checked at the end.
 */
#include "Core/text/Language.h"
#include "game/data/SaveGame.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Returns nullptr for a key outside the table; the second argument is ignored.
const char *Lookup(const char *key, int)
{
    struct Entry {
        const char *key, *text;
    };
    static const Entry entries[] = {
        {"STR_PC_MESSAGE_CONTROLLEROUT", "Controller _P (_1/_2) lost_N_Xplease reconnect_Nit"},
        {"STR_PC_MESSAGE_SAVING_HD", "Saving _F to _A_NNeeds _B KB_g_G_S_n."},
        {"DEL_CUST_SQUAD_XBHD", "Delete squad?"},
        {"STR_PC_QUESTION_DELETECORRUPTSAVE_HD", "Delete damaged _A?"},
        {"STR_TOURNAMENT", "TOURNAMENT"},
        {"STR_SETTINGS", "SETTINGS"},
        {"STR_REPLAYNAME", "Replay"},
        {"STR_XBOX_MEMORYCARDGAMEDATANAME", "Game Data"},
        {"STR_MATCHGROVECAPS", "GROVE"},
        {"STR_MATCHGROVELOWER", "grove"},
        {"STR_XBOXMESSAGE_MEMORYUNIT", "Memory Unit _S_Nsecond"},
    };
    for (const Entry &e : entries)
        if (std::strcmp(key, e.key) == 0) return e.text;
    return nullptr;
}

// size must not exceed 64, the real buffer. The 'z' fill leaves no terminator, so the result is
// right only if the formatter writes its own, even for an empty line.
std::string Line(const SaveMessage &r, int line, int size = 64)
{
    char out[64];
    std::memset(out, 'z', sizeof out);
    SaveGame_FormatMessage(&r, line, out, size);
    return out;
}

class SaveMessageTest : public ::testing::Test {
protected:
    void SetUp() override { Language_SetLookup(Lookup); }
    // The lookup outlives the fixture object, so it is cleared to keep this table out of later
    // tests.
    void TearDown() override { Language_SetLookup(nullptr); }
};

TEST_F(SaveMessageTest, InitialisedToDirectTextAndNone)
{
    SaveMessage m;
    // Non-zero garbage makes a field that the initialiser skips show up, including those expected
    // to be 0.
    std::memset(&m, 0x7F, sizeof m);
    SaveGame_InitMessage(&m);
    EXPECT_EQ(m.messageId, 69);
    EXPECT_EQ(m.textKey, nullptr);
    EXPECT_EQ(m.device, 9);
    EXPECT_EQ(m.sizeKb, 0);
    EXPECT_EQ(m.numbers[0], 0);
    EXPECT_EQ(m.folderKindWord, 2);
    EXPECT_EQ(m.saveKind, 8);
}

TEST_F(SaveMessageTest, ControllerNoticeLinesAndCodes)
{
    SaveMessage r;
    SaveGame_InitMessage(&r);
    r.messageId = SAVEMESSAGE_CONTROLLER_OUT;
    r.device = 5;
    r.numbers[0] = 3;
    r.numbers[1] = -4;
    struct Case {
        int line, size;
        const char *text;
    };
    // Lines count from 0; an index past the last line or below 0 gives empty text. Size includes
    // the terminator, so 8 keeps seven characters, "Control".
    const Case cases[] = {
        {0, 64, "Controller 3 (3/-4) lost"}, {1, 64, "please reconnect"}, {2, 64, "it"},
        {3, 64, ""},                         {-1, 64, ""},                {0, 8, "Control"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(Line(r, c.line, c.size), c.text);
    }
}

// Every code of the text: _A by folder kind, _B the size, _F the kind (none
// for SaveInfo), _g/_G, _S nothing on the hard disk, _n a break.
TEST_F(SaveMessageTest, EveryCodeIsReplaced)
{
    SaveMessage r;
    SaveGame_InitMessage(&r);
    r.messageId = 5;
    r.device = SAVEGAME_DEVICE_HARD_DISK;
    r.sizeKb = 1520;
    struct Case {
        int folderKind, saveKind, device;
        const char *line0, *line1;
    };
    // Folder kind 2 and save kinds 1 and 8 have no text, which leaves the double space in "Saving
    // to ". Unlike _N, _n stays inside its line as a newline character.
    const Case cases[] = {
        {1, 3, 8, "Saving TOURNAMENT to Game Data", "Needs 1520 KBgroveGROVE\n."},
        {0, 0, 8, "Saving SETTINGS to Replay", "Needs 1520 KBgroveGROVE\n."},
        {2, 1, 8, "Saving  to ", "Needs 1520 KBgroveGROVE\n."},
        {2, 8, 3, "Saving  to ", "Needs 1520 KBgroveGROVE2B\n."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line0);
        r.folderKindWord = c.folderKind;
        r.saveKind = c.saveKind;
        r.device = c.device;
        EXPECT_EQ(Line(r, 0), c.line0);
        EXPECT_EQ(Line(r, 1), c.line1);
    }
}

TEST_F(SaveMessageTest, MessageIdsPickTheirKeys)
{
    SaveMessage r;
    SaveGame_InitMessage(&r);
    r.folderKindWord = 0;
    struct Case {
        int id;
        const char *text;
    };
    // The save kind is still the initial 8, so _F is empty here.
    const Case cases[] = {{12, "Delete squad?"}, {65, "Delete damaged Replay?"}, {67, "Delete damaged Replay?"},
                          {3, "Saving  to Replay"}, {11, "Saving  to Replay"}};
    EXPECT_EQ(Line(r, 0), "") << "direct with no key";
    for (const Case &c : cases) {
        r.messageId = c.id;
        EXPECT_EQ(Line(r, 0), c.text) << c.id;
    }
    r.messageId = 70;
    // Starting from "x" proves that the buffer is emptied even when the id yields no text and 6 is
    // returned.
    char out[8] = "x";
    EXPECT_EQ(SaveGame_FormatMessage(&r, 0, out, 8), 6);
    EXPECT_STREQ(out, "");
    r.messageId = SAVEMESSAGE_DIRECT;
    r.textKey = "DEL_CUST_SQUAD_XBHD";
    EXPECT_EQ(Line(r, 0), "Delete squad?");
}

TEST_F(SaveMessageTest, DeviceTextAndFitting)
{
    char out[64];
    EXPECT_EQ(SaveGame_FormatDeviceText(SAVEGAME_DEVICE_HARD_DISK, out, 64), 0);
    // Only the text before _N is used, and the space before the empty _S stays.
    EXPECT_STREQ(out, "Memory Unit ");
    SaveGame_FormatDeviceText(5, out, 64);
    EXPECT_STREQ(out, "Memory Unit 3B");
    char text[32] = "A very long folder name";
    SaveGame_FitText(text, 10);
    // The limit counts visible characters including the two dots: 8 + 2 = 10, with the terminator
    // on top.
    EXPECT_STREQ(text, "A very l..");
    char shortText[32] = "Short";
    SaveGame_FitText(shortText, 10);
    EXPECT_STREQ(shortText, "Short");
    EXPECT_STREQ(SaveGame_GetKindText(3), "TOURNAMENT");
    EXPECT_STREQ(SaveGame_GetKindText(8), "");
}

} // namespace
