// The custom squads against arbitrary bytes. The first byte picks the road:
// 0 takes the rest as a saved-squads payload (18960 bytes, cut or padded
// with zeros), 1 as one team image from a replay (3792 bytes likewise);
// the load check decides, a refused image must leave the working squads
// untouched, and a taken one is read back through every view (club records,
// player views, listed records, names, attributes). Anything else takes the
// rest as a custom-head archive: every preset id is looked up, a random
// preset picked and a default team built from whatever the archive holds.
#include "game/data/CustomSquad.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

void ReadEveryView()
{
    for (int t = 0; t < CUSTOMSQUAD_TEAMS; ++t) {
        const int32_t club = CUSTOMSQUAD_FIRST_TEAM_ID - t;
        for (int v = 0; v < CUSTOMSQUAD_VARIANTS; ++v) CustomSquad_PrepareTeamViews(club, v);
        if (std::strlen(CustomSquad_GetTeamName(t)) > CUSTOMSQUAD_TEAM_NAME_CHARS) abort();
        const uint8_t *record = CustomSquad_GetClubRecord(club);
        if (!record || (int16_t)(record[0] | record[1] << 8) != club) abort();
        for (int i = 0; i < CUSTOMSQUAD_TEAM_PLAYERS; ++i) {
            const int32_t id = CustomSquad_MakePlayerId(t, i);
            const uint8_t *p = CustomSquad_GetPlayerRecord(id);
            const uint8_t *view = CustomSquad_GetPlayerDbView(id);
            if (!p || !view || !CustomSquad_GetListedRecord(id)) abort();
            if (std::strlen(CustomSquad_GetPlayerName(p, 0)) > CUSTOMSQUAD_NAME_CHARS) abort();
            if (std::strlen(CustomSquad_GetPlayerName(p, 1)) > CUSTOMSQUAD_NAME_CHARS) abort();
            // Positions and specialities stay inside their codes.
            if (view[20] > CUSTOMSQUAD_LINE_FORWARD || view[28] > 3 || view[29] > 3) abort();
            for (int a = 0; a < 20; ++a) CustomSquad_GetAttribute(p, a);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static std::vector<uint8_t> s_zero(CUSTOMSQUAD_SAVED_BYTES, 0);
    CustomSquad_Enable(1);
    CustomSquad_SetWorking(s_zero.data());
    const int road = size > 0 ? data[0] : 0;
    const uint8_t *rest = size > 0 ? data + 1 : data;
    const size_t n = size > 0 ? size - 1 : 0;
    if (road == 0 || road == 1) {
        const uint32_t bytes = road == 0 ? CUSTOMSQUAD_SAVED_BYTES : CUSTOMSQUAD_TEAM_BYTES;
        std::vector<uint8_t> image(rest, rest + n);
        // The exact size read as it came; padded or cut to the size after.
        if (road == 0) CustomSquad_CheckImage(image.data(), (uint32_t)image.size());
        else CustomSquad_CheckTeamImage(image.data(), (uint32_t)image.size());
        image.resize(bytes, 0);
        const int r = road == 0 ? CustomSquad_LoadImage(image.data(), bytes)
                                : CustomSquad_LoadTeamImage(image.data(), bytes, CUSTOMSQUAD_LAST_TEAM_ID);
        if (r != CUSTOMSQUAD_CHECK_OK) {
            if (r != CUSTOMSQUAD_CHECK_UNUSABLE) abort();
            if (std::memcmp(CustomSquad_GetTeamByIndex(0), s_zero.data(), CUSTOMSQUAD_SAVED_BYTES) != 0) abort();
        }
        ReadEveryView();
        return 0;
    }
    std::vector<uint8_t> archive(rest, rest + n);
    CustomSquad_SetHeadArchive(archive.data(), (uint32_t)archive.size());
    uint8_t face[CUSTOMSQUAD_FACE_VALUES];
    uint8_t record[CUSTOMSQUAD_PLAYER_BYTES];
    for (int32_t id = 3; id >= CUSTOMSQUAD_LAST_PLAYER_ID - 1; --id) {
        CustomSquad_LoadPreset(id, nullptr, face);
        CustomSquad_LoadPresetRecord(id, record);
    }
    CustomSquad_PickRandomPreset(road, nullptr, face);
    CustomSquad_CreateDefaultTeam(road % CUSTOMSQUAD_TEAMS);
    ReadEveryView();
    CustomSquad_SetHeadArchive(nullptr, 0);
    return 0;
}
