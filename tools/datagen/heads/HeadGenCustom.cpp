// The custom-head presets "players\head\gen\custom\custom.b64": 80 player
// records "CS2.cpr".."CS81.cpr", one for each custom player id, with head
// parameters inside the generated head set (skins, eyes, the 47 hair styles,
// the hair colour sets), face values inside the face morph groups and a
// body. Drawn from fixed seeds: every build gives the same bytes.
#include "tools/datagen/heads/HeadGen.h"

#include "Core/file/BigFile.h"
#include "Core/file/LittleEndian.h"
#include "Core/system/CRand.h"
#include "game/characters/ManBlend.h"
#include "game/data/CustomSquad.h"

#include <cstdio>
#include <cstring>

namespace {

// Face values that are shape choices (the rest are sliders 0..100).
constexpr int kChoiceValues[FACE_CHOICES] = {0, 4, 6, 10, 15, 18};
constexpr uint32_t kPresetSeed = 0x5EC7u;
constexpr int kMinHeight = 168, kHeightSpread = 28;
constexpr int kBodyLow = 30, kBodySpread = 41;
constexpr int kSliderLow = 20, kSliderSpread = 61;
constexpr int kAge = 25;

// A draw 0..n-1 of the generator's own sequence.
int Draw(int n) { return n > 0 ? (int)((unsigned)CRand_Next() % (unsigned)n) : 0; }

std::string Record(int32_t id)
{
    uint8_t r[CUSTOMSQUAD_PLAYER_BYTES] = {};
    CRand_Seed(kPresetSeed + (uint32_t)(-id));
    // Appearance codes: skin row, face layers, hair style, hair colour.
    const int a = Draw(CUSTOMSQUAD_LOOK_A), b = Draw(6), c = Draw(CUSTOMSQUAD_LOOK_C), d = Draw(CUSTOMSQUAD_LOOK_D);
    CustomSquad_BuildHeadParamsFromCodes(r + CUSTOMSQUAD_P_HEAD, a, b, c, d);
    char surname[CUSTOMSQUAD_NAME_BYTES];
    snprintf(surname, sizeof surname, "Preset %d", -id);
    CustomSquad_SetPlayerName(r, 0, "P");
    CustomSquad_SetPlayerName(r, 1, surname);
    CustomSquad_SetOptionWord(r, CUSTOMSQUAD_OPT_AGE, kAge);
    CustomSquad_SetOptionWord(r, CUSTOMSQUAD_OPT_FOOT, Draw(2));
    CustomSquad_SetOptionWord(r, CUSTOMSQUAD_OPT_LINE, CUSTOMSQUAD_LINE_MIDFIELDER);
    CustomSquad_SetOptionWord(r, CUSTOMSQUAD_OPT_FLAGS, CUSTOMSQUAD_FLAGS_CENTRE);
    CustomSquad_SetAppearanceByte(r, CUSTOMSQUAD_APP_HEIGHT, kMinHeight + Draw(kHeightSpread));
    for (int k = CUSTOMSQUAD_APP_BODY_FIRST; k <= CUSTOMSQUAD_APP_BODY_LAST; ++k)
        CustomSquad_SetAppearanceByte(r, k, kBodyLow + Draw(kBodySpread));
    for (int k = 0; k < CUSTOMSQUAD_FACE_VALUES; ++k) CustomSquad_SetFaceValue(r, k, kSliderLow + Draw(kSliderSpread));
    // A choice is a target of its group or the group's count (none).
    for (int g = 0; g < FACE_CHOICES; ++g)
        CustomSquad_SetFaceValue(r, kChoiceValues[g], Draw(ManBlend_GetChoiceCount(g) + 1));
    LittleEndian_Put32(r + CUSTOMSQUAD_P_ID, (uint32_t)id);
    LittleEndian_Put32(r + CUSTOMSQUAD_P_CATEGORY, (uint32_t)CUSTOMSQUAD_CATEGORY_NONE);
    return std::string((const char *)r, sizeof r);
}

std::string Text(const char *format, int a)
{
    char text[120];
    snprintf(text, sizeof text, format, a);
    return text;
}

} // namespace

std::vector<BigWriterEntry> HeadGen_CustomPresetArchive()
{
    std::vector<BigWriterEntry> entries;
    for (int32_t id = CUSTOMSQUAD_FIRST_PLAYER_ID; id >= CUSTOMSQUAD_LAST_PLAYER_ID; --id) {
        char name[24];
        CustomSquad_PresetName(id, name, (int)sizeof name);
        entries.push_back(BigWriterEntry{name, Record(id)});
    }
    return entries;
}

std::string HeadGen_CheckCustomPresetArchive(const std::vector<uint8_t> &image)
{
    std::vector<uint8_t> copy = image; // look-ups lowercase the names in place
    uint32_t heldSize = 0;
    uint8_t *held = const_cast<uint8_t *>(CustomSquad_GetHeadArchive(&heldSize));
    CustomSquad_SetHeadArchive(copy.data(), (uint32_t)copy.size());
    std::string wrong;
    if (BigFile_MemGetCount(copy.data(), (uint32_t)copy.size()) != CUSTOMSQUAD_PLAYERS) wrong = "not 80 presets";
    for (int32_t id = CUSTOMSQUAD_FIRST_PLAYER_ID; wrong.empty() && id >= CUSTOMSQUAD_LAST_PLAYER_ID; --id) {
        uint8_t record[CUSTOMSQUAD_PLAYER_BYTES], face[CUSTOMSQUAD_FACE_VALUES];
        if (!CustomSquad_LoadPresetRecord(id, record) || !CustomSquad_LoadPreset(id, nullptr, face)) {
            wrong = Text("the preset of player %d is not found", id);
        } else if (Record(id) != std::string((const char *)record, sizeof record)) {
            wrong = Text("the preset of player %d reads back different", id);
        } else if (memcmp(face, record + CUSTOMSQUAD_P_FACE, sizeof face) != 0) {
            wrong = Text("the face values of player %d read back different", id);
        }
    }
    CustomSquad_SetHeadArchive(held, heldSize);
    return wrong;
}
