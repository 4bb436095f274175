/*
 * Keeps the user's settings as a flat little-endian byte record in the settings save and reads or
 * writes it one word at a time by offset. Nearly every access goes through Record(), which asks
 * the game data afresh, so getters fall back and setters do nothing while it is not loaded.
 * Language, speech, aspect and the dirty marker are plain variables outside the record. The
 * controller tables in use also live outside it and move in and out by the Store and Apply calls.
 * An options screen takes a snapshot first, then either restores it or ends it.
 */
#include "game/data/GameSettings.h"

#include <cstring>
#include <initializer_list>

#include "Core/file/LittleEndian.h"
#include "Core/system/Heap.h"
#include "game/common/VersionInfo.h"
#include "game/data/GameData.h"
#include "game/data/SaveGame.h"

namespace {
// Byte offsets into the record, which must stay fixed because the record is saved raw. The blocks
// adjoin: progress is 276 words, so 56 + 1104 = 1160, and the controller tables take 4 * 160
// bytes, so 1188 + 640 = 1828.
constexpr uint32_t kFourthVolume = 40, kSfxVolume = 44, kCrowdVolume = 48, kMusicVolume = 52;
constexpr uint32_t kProgress = 56, kUnlock = 1160, kControllers = 1188, kVibration = 1828;
constexpr uint32_t kPlayerArrows = 1844, kPortArrows = 1848, kScoreDisplay = 1864;
constexpr uint32_t kCamera = 32;

// Indexed by the edition value 0 to 20; edition 12, for example, gives speech index 5.
const int kSpeechByEdition[21] = {0, 0, 0, 0, 0, 4, 4, 4, 0, 2, 2, 2, 5, 3, 6, 0, 0, 1, 0, 1, 0};

// The front end's live per-port configuration tables and their built-in
// defaults; the record keeps copies of the live ones.
// Configuration n sends key k to slot k, except keys 6, 7, 5 and 4 (the
// four face buttons), which each configuration orders its own way; every
// table is 20 little-endian {key, slot} pairs.
struct ConfigTables {
    // 20 pairs of two 4-byte words make the 160 bytes of one table.
    uint8_t bytes[GAMESETTINGS_PORTS][GAMESETTINGS_CONTROLLER_BYTES];
};
// Being constexpr, the defaults are ready before any code runs, and the live tables start as a
// copy of them.
constexpr ConfigTables BuildDefaultConfigs()
{
    const int faceKeys[4] = {6, 7, 5, 4};
    // Row n gives the slots for faceKeys in the same order. Row 0 changes nothing; row 1 sends key
    // 7 to slot 5 and key 5 to slot 7.
    const int faceSlots[4][4] = {{6, 7, 5, 4}, {6, 5, 7, 4}, {5, 6, 4, 7}, {7, 4, 6, 5}};
    ConfigTables t{};
    for (int n = 0; n < (int)GAMESETTINGS_PORTS; n++)
        for (int k = 0; k < 20; k++) {
            int slot = k;
            for (int f = 0; f < 4; f++)
                if (faceKeys[f] == k) slot = faceSlots[n][f];
            // One byte per word is enough: values stay below 20 and the upper three bytes are
            // already zero from the initialiser.
            t.bytes[n][k * 8] = (uint8_t)k;
            t.bytes[n][k * 8 + 4] = (uint8_t)slot;
        }
    return t;
}
constexpr ConfigTables kDefaultConfigs = BuildDefaultConfigs();
ConfigTables s_live = kDefaultConfigs;
// A reference to the whole array, so sizeof s_liveConfig gives all 640 bytes and not the size of a
// pointer.
uint8_t (&s_liveConfig)[GAMESETTINGS_PORTS][GAMESETTINGS_CONTROLLER_BYTES] = s_live.bytes;
const uint8_t (&s_defaultConfig)[GAMESETTINGS_PORTS][GAMESETTINGS_CONTROLLER_BYTES] = kDefaultConfigs.bytes;

int s_language;
int s_speech;
int s_widescreen;
int s_dirty;
uint8_t *s_snapshot;

uint8_t *Record() { return GameData::IsLoaded() ? GameData::GetSettingsSave()->payload : nullptr; }

// The fallback stands in for a missing record only; a stored value is returned without a range
// check.
int Word(uint32_t at, int fallback)
{
    const uint8_t *r = Record();
    return r ? (int32_t)LittleEndian_U32(r + at) : fallback;
}

void SetWord(uint32_t at, int value)
{
    if (uint8_t *r = Record()) LittleEndian_Put32(r + at, (uint32_t)value);
}

// Limits to the nearest end: -5 becomes 0 and 100 becomes 79.
int Volume(int v) { return v < 0 ? 0 : v > GAMESETTINGS_VOLUME_MAX ? GAMESETTINGS_VOLUME_MAX : v; }
bool Port(int port) { return port >= 0 && port < GAMESETTINGS_PORTS; }
// Compares as signed, so a word of 0xFFFFFFFF reads as -1 and fails a lower limit of 0. The caller
// must have checked that the payload reaches at + 4 bytes.
bool InRange(const uint8_t *p, uint32_t at, int lo, int hi)
{
    int32_t v = (int32_t)LittleEndian_U32(p + at);
    return v >= lo && v <= hi;
}
} // namespace

// Fills save->payload directly and not through Record(), so it does not depend on the game data
// being loaded yet. A failed allocation skips the defaults.
int GameSettings_Init(SaveBuffer *save)
{
    int result = SaveGame_AllocBuffer(save, GAMESETTINGS_BYTES);
    if (result == 0) GameSettings_SetDefaults(save->payload);
    return result;
}

void GameSettings_Free(SaveBuffer *save) { SaveGame_FreeBuffer(save); }

// Bytes 56 to 1187, the progress and unlock blocks, are not written, so a reset leaves progress as
// it was.
void GameSettings_SetDefaults(uint8_t *record)
{
    if (!record) return;
    LittleEndian_Put32(record + 28, 1);
    LittleEndian_Put32(record + 36, 1);
    // Clears the five option words at 8, 12, 16, 20 and 24.
    std::memset(record + 8, 0, 20);
    s_widescreen = 0;
    LittleEndian_Put32(record + kCamera, 0);
    int32_t edition = VersionInfo_GetSkuValue(nullptr);
    // The range test keeps the index inside the table; an edition outside it gives -1.
    s_speech = (edition >= 0 && edition <= 20) ? kSpeechByEdition[edition] : -1;
    LittleEndian_Put32(record + 0, 0);
    LittleEndian_Put32(record + 4, 0);
    for (uint32_t at : {kFourthVolume, kSfxVolume, kCrowdVolume, kMusicVolume})
        LittleEndian_Put32(record + at, GAMESETTINGS_VOLUME_MAX);
    // Takes the live tables and not the built-in defaults, so a reset keeps the mapping in use.
    std::memcpy(record + kControllers, s_liveConfig, sizeof s_liveConfig);
    for (int p = 0; p < GAMESETTINGS_PORTS; p++) LittleEndian_Put32(record + kVibration + 4 * p, 1);
    // 20 bytes cover the player arrows word and the four port arrow words after it.
    std::memset(record + kPlayerArrows, 0, 20);
    LittleEndian_Put32(record + kScoreDisplay, 1);
}

void GameSettings_Reset() { GameSettings_SetDefaults(Record()); }
uint8_t *GameSettings_Get() { return Record(); }
uint8_t *GameSettings_GetProgressBlock() { return Record() ? Record() + kProgress : nullptr; }
uint8_t *GameSettings_GetUnlockBlock() { return Record() ? Record() + kUnlock : nullptr; }

// A payload longer than the record passes the size test; the bytes beyond it are ignored. After
// the first bad value the later words are no longer read.
int GameSettings_CheckPayload(const uint8_t *payload, uint32_t size)
{
    if (!payload || size < GAMESETTINGS_BYTES) return GAMESETTINGS_PAYLOAD_SHORT;
    bool ok = true;
    for (uint32_t at : {kFourthVolume, kSfxVolume, kCrowdVolume, kMusicVolume})
        ok = ok && InRange(payload, at, 0, GAMESETTINGS_VOLUME_MAX);
    ok = ok && InRange(payload, kPlayerArrows, 0, 2);
    for (int p = 0; p < GAMESETTINGS_PORTS; p++) {
        ok = ok && InRange(payload, kPortArrows + 4 * p, 0, 2);
    }
    ok = ok && InRange(payload, kScoreDisplay, 0, 1);
    return ok ? GAMESETTINGS_PAYLOAD_OK : GAMESETTINGS_PAYLOAD_BAD_VALUE;
}

// Checks before copying, so a refused payload leaves both the record and the live tables
// untouched. The result speaks for the payload alone: with no record it can be OK although nothing
// was copied.
int GameSettings_LoadPayload(const uint8_t *payload, uint32_t size)
{
    int result = GameSettings_CheckPayload(payload, size);
    uint8_t *r = Record();
    if (result != GAMESETTINGS_PAYLOAD_OK || !r) return result;
    std::memcpy(r, payload, GAMESETTINGS_BYTES);
    // Without this the live tables would keep the old mapping, and the next store would write it
    // over the one just loaded.
    GameSettings_ApplyControllerConfigs();
    return result;
}

int GameSettings_GetSfxVolume() { return Word(kSfxVolume, GAMESETTINGS_VOLUME_MAX); }
int GameSettings_GetCrowdVolume() { return Word(kCrowdVolume, GAMESETTINGS_VOLUME_MAX); }
int GameSettings_GetMusicVolume() { return Word(kMusicVolume, GAMESETTINGS_VOLUME_MAX); }
int GameSettings_GetFourthVolume() { return Word(kFourthVolume, GAMESETTINGS_VOLUME_MAX); }
void GameSettings_SetSfxVolume(int volume) { SetWord(kSfxVolume, Volume(volume)); }
void GameSettings_SetCrowdVolume(int volume) { SetWord(kCrowdVolume, Volume(volume)); }
// The front-end music takes the new volume when it next starts.
void GameSettings_SetMusicVolume(int volume) { SetWord(kMusicVolume, Volume(volume)); }
void GameSettings_SetFourthVolume(int volume) { SetWord(kFourthVolume, Volume(volume)); }

int GameSettings_GetOptionAt8() { return Word(8, 0); }
void GameSettings_SetOptionAt8(int value) { SetWord(8, value); }
int GameSettings_GetOptionAt12() { return Word(12, 0); }
void GameSettings_SetOptionAt12(int value) { SetWord(12, value); }
int GameSettings_GetOptionAt16() { return Word(16, 0); }
void GameSettings_SetOptionAt16(int value) { SetWord(16, value); }
int GameSettings_GetOptionAt20() { return Word(20, 0); }
void GameSettings_SetOptionAt20(int value) { SetWord(20, value); }
int GameSettings_GetOptionAt24() { return Word(24, 0); }
void GameSettings_SetOptionAt24(int value) { SetWord(24, value); }
int GameSettings_GetOptionAt28() { return Word(28, 0); }
void GameSettings_SetOptionAt28(int value) { SetWord(28, value); }
int GameSettings_GetOptionAt36() { return Word(36, 1); }
void GameSettings_SetOptionAt36(int value) { SetWord(36, value); }
int GameSettings_GetCameraOption() { return Word(kCamera, 0); }
void GameSettings_SetCameraOption(int flag) { SetWord(kCamera, flag); }
int GameSettings_GetPlayerArrows() { return Word(kPlayerArrows, 0); }
// The mode is stored unchanged; callers keep it within 0 to 2, since CheckPayload refuses a saved
// record with another value.
void GameSettings_SetPlayerArrows(int mode) { SetWord(kPlayerArrows, mode); }
// The port is tested before it enters the offset; port 2 reads the word at 1848 + 8 = 1856.
int GameSettings_GetPortArrows(int port) { return Port(port) ? Word(kPortArrows + 4 * port, 0) : 0; }

void GameSettings_SetPortArrows(int port, int mode)
{
    if (Port(port)) SetWord(kPortArrows + 4 * port, mode);
}

int GameSettings_GetPortVibration(int port) { return Port(port) ? Word(kVibration + 4 * port, 0) : 0; }

// An invalid port also answers 0.
int GameSettings_SetPortVibration(int port, int value)
{
    if (!Record() || !Port(port)) return 0;
    SetWord(kVibration + 4 * port, value);
    return 1;
}

int GameSettings_GetScoreDisplay() { return Word(kScoreDisplay, 1); }
void GameSettings_SetScoreDisplay(int mode) { SetWord(kScoreDisplay, mode); }

int GameSettings_GetLanguage() { return s_language; }

int GameSettings_SetLanguage(int index)
{
    s_language = (index >= 0 && index <= 4) ? index : 0;
    return 1;
}

int GameSettings_GetEditionValue() { return s_speech; }
void GameSettings_SetEditionValue(int index) { s_speech = index; }
int GameSettings_IsWidescreen() { return s_widescreen; }
int GameSettings_GetReservedWord() { return 0; }
int GameSettings_IsDirty() { return s_dirty; }
void GameSettings_SetDirty(int marker) { s_dirty = marker; }

// Returns writable memory. Kind 4 points at the start of all four stored tables, 640 bytes, while
// a port's kind covers 160.
uint8_t *GameSettings_GetControllerConfig(int kind)
{
    if (Port(kind)) return s_liveConfig[kind];
    if (kind == 4) return Record() ? Record() + kControllers : nullptr;
    return nullptr;
}

// Kind 4 has no built-in table, so it answers the record's own copy.
const uint8_t *GameSettings_GetDefaultControllerConfig(int kind)
{
    if (Port(kind)) return s_defaultConfig[kind];
    return kind == 4 ? GameSettings_GetControllerConfig(4) : nullptr;
}

// Live tables to record; edits to a live table are not part of the saved settings until this runs.
void GameSettings_StoreControllerConfigs()
{
    if (uint8_t *r = Record()) std::memcpy(r + kControllers, s_liveConfig, sizeof s_liveConfig);
}

void GameSettings_ApplyControllerConfigs()
{
    if (const uint8_t *r = Record()) std::memcpy(s_liveConfig, r + kControllers, sizeof s_liveConfig);
}

// A second call without an end or restore reuses the buffer and replaces the earlier snapshot. If
// the allocation fails no snapshot exists, and the other snapshot calls do nothing.
void GameSettings_TakeSnapshot()
{
    const uint8_t *r = Record();
    if (!r) return;
    if (!s_snapshot) s_snapshot = (uint8_t *)Heap_Alloc(GAMESETTINGS_BYTES);
    if (s_snapshot) std::memcpy(s_snapshot, r, GAMESETTINGS_BYTES);
}

// Puts back the record alone; the live controller tables stay as they are until
// ApplyControllerConfigs. The buffer is freed even when there is no record to restore.
void GameSettings_RestoreSnapshot()
{
    if (!s_snapshot) return;
    if (uint8_t *r = Record()) std::memcpy(r, s_snapshot, GAMESETTINGS_BYTES);
    Heap_Free(s_snapshot);
    s_snapshot = nullptr;
}

int GameSettings_DiffersFromSnapshot()
{
    const uint8_t *r = Record();
    if (!r || !s_snapshot) return 0;
    return std::memcmp(r, s_snapshot, GAMESETTINGS_BYTES) != 0 ? 1 : 0;
}

void GameSettings_EndSnapshot()
{
    if (!s_snapshot) return;
    // The comparison reads the snapshot, so it must come before the free. An equal record leaves
    // an earlier dirty marker set.
    if (GameSettings_DiffersFromSnapshot()) s_dirty = 1;
    Heap_Free(s_snapshot);
    s_snapshot = nullptr;
}
