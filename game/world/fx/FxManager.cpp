/*
 * Runs on one file-wide state that FxManager_Init fills and FxManager_DeInit empties.
 * FxManager_UpdateTime measures the frame and stores it raw and scaled by the replay rate;
 * FxManager_Update then spends those milliseconds on the flash, confetti and wind countdowns, so
 * the clock has to be stepped first. Tuning values feed the settings on each update, which is how
 * a change made in the editor takes hold during a match. The random, vector, colour,
 * point-thinning and detail-level helpers at the end serve the effect modules; the random ones
 * share the same state and read the tuning.
 */
#include "game/world/fx/FxManager.h"

#include "Core/file/BigFile.h"
#include "Core/file/File.h"
#include "Core/graphics/Texture.h"
#include "Core/scene/Camera.h"
#include "Core/system/CRand.h"
#include "Core/system/Timer.h"
#include "game/common/DataReport.h"
#include "game/common/DebugMenu.h"
#include "game/common/FileTable.h"
#include "game/common/MemCheck.h"
#include "game/data/MatchInfo.h"
#include "game/presentation/replay/Replay.h"
#include "game/rules/RefDecision.h"
#include "game/world/environment/Stadium.h"
#include "game/world/fx/FxEditor.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr FileId FX_ARCHIVE = 104;
constexpr float LOD_FACTOR = 0.7692308f;
// Upper limits of x for levels 0, 1 and 2 are the first three values. They must stay in ascending
// order, because FxManager_GetLodLevel walks down from the top and stops at the first band that
// does not fit.
constexpr float LOD_THRESHOLDS[4] = {10.0f, 16.0f, 27.0f, 36.0f};

const FxManagerTuning DEFAULT_TUNING = {
    0, 15000, 22000, 1.1f, 27.0f, 0, 0, {0.003f, 0.0f, 0.003f}, 0.008f, 6000, 9.81f,
};

struct State {
    // Switches the frame-time getters from the fixed idle value to the measured one.
    int setUp;
    // Guards FxManager_GetSettings, which returns null until FxManager_ResetForMatch has filled
    // the settings.
    int settingsReady;
    FxSettings settings;
    FxManagerTuning tuning;
    TimerRecord *timer;
    uint64_t lastMs;
    int16_t rawMs;
    int16_t scaledMs;
    float rawMsFloat;
    // Handle of the debug-menu row; -1 stands for no row, so tests are for 0 and above.
    int32_t debugItem;
    int editorPage;
    float randomValues[FXRANDOM_VALUES];
    int randomSteps[FXRANDOM_STEPS];
    int readIndex;
    int stepCursor;
    int fastRandom;
    TextureRecord *textures[FXMANAGER_MAX_TEXTURES];
    int textureCount;
};
State s = {0, 0, {}, DEFAULT_TUNING, nullptr, 0, 0, 0, 0.0f, -1, 0, {}, {}, 0, 0, 0, {}, 0};
MemCheckSection s_initSection;

void WriteConfettiText()
{
    if (s.debugItem < 0) return;
    char text[64];
    snprintf(text, sizeof(text), "Force confetti render: %s", s.tuning.forceConfetti ? "ON" : "OFF");
    DebugMenu_SetItemText(s.debugItem, text);
}

// Returns a number from 0 to 1, both ends possible. The fast path reads the table and moves on by
// one of the stored steps. Steps are at most 31, so a single subtraction is enough to wrap: from
// 1023, a step of 31 gives 1054, then 30.
float NextRandom()
{
    if (!s.fastRandom) return (float)CRand_Next() / (float)FXRANDOM_GENERATOR_MAX;
    float r = s.randomValues[s.readIndex];
    s.stepCursor = (s.stepCursor + 1) % FXRANDOM_STEPS;
    s.readIndex += s.randomSteps[s.stepCursor];
    if (s.readIndex > FXRANDOM_VALUES - 1) s.readIndex -= FXRANDOM_VALUES;
    return r;
}

void AddMainPage()
{
    uint8_t page = FxEditor_AddPage("Main");
    s.editorPage = page;
    // The rows are handed addresses inside s.tuning, which has static storage, so these pointers
    // stay valid for the whole run.
    FxManagerTuning *t = &s.tuning;
    FxEditor_AddSwitch(page, "Use fast random nums", &t->useFastRandom);
    FxEditor_AddInt(page, "Camera flashes duration", &t->flashDurationMs, 200000, 1, 1000);
    FxEditor_AddInt(page, "Confetti duration", &t->confettiDurationMs, 200000, 1, 1000);
    FxEditor_AddFloat(page, "Cam flash/sec default", &t->flashRateDefault, 100.0f, 0.0f, 0.1f);
    FxEditor_AddFloat(page, "Cam flash/sec on goal", &t->flashRateOnGoal, 100.0f, 0.0f, 0.1f);
    FxEditor_AddSwitch(page, "Force camera flashes on", &t->forceFlashes);
    FxEditor_AddSwitch(page, "Force confetti on", &t->forceConfetti);
    FxEditor_AddFloat(page, "Wind velocity Average X", &t->windAverage[0], 1.0f, -1.0f, 0.0001f);
    FxEditor_AddFloat(page, "Wind velocity Average Y", &t->windAverage[1], 1.0f, -1.0f, 0.0001f);
    FxEditor_AddFloat(page, "Wind velocity Average Z", &t->windAverage[2], 1.0f, -1.0f, 0.0001f);
    FxEditor_AddFloat(page, "Wind speed variance", &t->windVariance, 1.0f, -1.0f, 0.0001f);
    FxEditor_AddInt(page, "Wind time between change", &t->windChangeMs, 20000, 1, 100);
    FxEditor_AddFloat(page, "Gravity", &t->gravity, 20.0f, -20.0f, 0.01f);
}

} // namespace

void FxManager_Init()
{
    MemCheck_BeginSection(&s_initSection, "FxManager_Init");
    s.tuning = DEFAULT_TUNING;
    s.timer = Timer_Create();
    // Starting from the timer's present reading keeps the first FxManager_UpdateTime from counting
    // time before this point.
    s.lastMs = s.timer ? Timer_GetElapsed(s.timer, TIMER_MILLISECONDS) : 0;
    s.rawMs = s.scaledMs = 0;
    s.rawMsFloat = 0.0f;
    s.settings.wind[0] = s.settings.wind[1] = s.settings.wind[2] = 0.0f;
    // A negative countdown makes the first FxManager_Update draw a wind at once.
    s.settings.windCountdown = -1;
    FxRandom_Init();
    s.fastRandom = 0;
    // The result can be ignored: after a failure the texture count is 0 and FxManager_GetTexture
    // answers null for every index.
    FxManager_LoadTextures();
    AddMainPage();
    s.setUp = 1;
    FxManager_ResetForMatch();
    MemCheck_EndSection(&s_initSection);
}

int FxManager_LoadTextures()
{
    s.textureCount = 0;
    const char *path = FileTable_GetName(FX_ARCHIVE);
    uint32_t count = 0;
    // Starts as a failure so that the loop makes its first attempt.
    int status = 1;
    // The archive is data like any other: a few attempts, then the effects
    // carry on untextured rather than waiting for it for ever.
    for (int attempt = 0; attempt < FXMANAGER_OPEN_ATTEMPTS && status != 0; attempt++) {
        status = BigFile_Open(path, &count, 0);
        // Lets pending file work advance before the next attempt.
        if (status != 0) File_PollAsync();
    }
    if (status != 0) {
        DataReport_File("Effect textures", path, "cannot be opened: the effects are drawn without them");
        return 1;
    }
    for (uint32_t i = 0; i < count && s.textureCount < FXMANAGER_MAX_TEXTURES; i++) {
        uint32_t size = 0;
        TextureRecord *texture = nullptr;
        BigFileEntry *entry = BigFile_GetEntry((int32_t)i);
        if (entry && BigFile_GetSize((int32_t)i, &size) == 0 && size > 0) {
            std::vector<uint8_t> block(size);
            if (BigFile_Read((int32_t)i, block.data(), 0, size) == 0) {
                // The entry name is a 16-byte field that need not end in a zero, so it is copied
                // into 17 bytes and terminated here.
                char entryName[17];
                memcpy(entryName, entry->name, 16);
                entryName[16] = 0;
                char part[FILE_MAX_PATH];
                File_GetNamePart(part, entryName, sizeof(part), 1);
                char name[16];
                // At most eight characters of the file name are used, so "FX_" plus the name takes
                // 11 characters and fits the buffer.
                snprintf(name, sizeof(name), "FX_%.8s", part);
                texture = Texture_Load(block.data(), size, name, 0, 0, 0);
            }
        }
        // An entry that could not be read still takes a slot, as null. Texture indices are archive
        // positions, so skipping it would shift the later ones, such as FXTEX_GLOW at 7.
        s.textures[s.textureCount++] = texture;
    }
    BigFile_Close();
    return 0;
}

// Leaves the tuning alone, since FxManager_Init restores the defaults. Clearing settingsReady
// makes FxManager_GetSettings return null again, so callers must not keep its pointer as a sign
// that a match is set up.
void FxManager_DeInit()
{
    if (s.debugItem >= 0) DebugMenu_RemoveItem(s.debugItem);
    s.debugItem = -1;
    for (int i = 0; i < s.textureCount; i++)
        if (s.textures[i]) Texture_Destroy(s.textures[i]);
    s.textureCount = 0;
    if (s.timer) Timer_Destroy(&s.timer);
    s.timer = nullptr;
    s.setUp = 0;
    s.settingsReady = 0;
    s.settings = FxSettings{};
}

int FxManager_IsInitialised() { return s.setUp; }

// Leaves the tuning, the wind and its countdown as they are, so forced confetti or flashes carry
// over from one match to the next until FxManager_Init runs.
void FxManager_ResetForMatch()
{
    FxSettings &f = s.settings;
    f.flashRate = s.tuning.flashRateDefault;
    f.confettiOn = 0;
    f.cameraFlashesOn = 1;
    f.rainLevel = FXRAIN_NONE;
    f.floodlit = 0;
    f.flashTimer = 0;
    f.confettiTimer = 0;
    // Removing the earlier row first keeps repeated resets from stacking rows in the debug menu.
    if (s.debugItem >= 0) DebugMenu_RemoveItem(s.debugItem);
    s.debugItem = -1;
    int32_t w = MatchInfo_GetWeather();
    int32_t stadium = MatchInfo_GetStadium();
    int32_t t = MatchInfo_GetTimeOfDay();
    // Stadium 19 plays any rain as a dry, floodlit match.
    int dryAt19 = Stadium_IsVenue19InRain(stadium, w);
    f.rainLevel = dryAt19 ? FXRAIN_NONE
                  : w == FXWEATHER_LIGHT_RAIN ? FXRAIN_LIGHT
                  : w == FXWEATHER_HEAVY_RAIN ? FXRAIN_HEAVY
                                              : FXRAIN_NONE;
    // The first matching rule wins: the venue 19 exception, then the stadium that is never lit,
    // then the time of day, and weather last. A day match in heavy rain is therefore lit, one in
    // light rain is not, and a time that is neither day nor night gives unlit.
    if (dryAt19) f.floodlit = 1;
    else if (stadium == FXSTADIUM_NEVER_FLOODLIT) f.floodlit = 0;
    else if (t != FXTIME_DAY) f.floodlit = t == FXTIME_NIGHT;
    else f.floodlit = w == FXWEATHER_HEAVY_RAIN;
    s.settingsReady = 1;
    s.debugItem = DebugMenu_AddItem(FXMANAGER_DEBUG_BANK, "");
    if (s.debugItem >= 0) {
        // Both buttons call the same handler, as flipping an on/off value is the same in either
        // direction.
        DebugMenu_BindButton(s.debugItem, 0, FxManager_OnForceConfetti);
        DebugMenu_BindButton(s.debugItem, 1, FxManager_OnForceConfetti);
        WriteConfettiText();
    }
}

void FxManager_OnForceConfetti()
{
    s.tuning.forceConfetti = !s.tuning.forceConfetti;
    WriteConfettiText();
}

int32_t FxManager_GetDebugItem() { return s.debugItem; }

void FxManager_UpdateTime()
{
    if (!s.setUp || !s.timer) return;
    uint64_t now = Timer_GetElapsed(s.timer, TIMER_MILLISECONDS);
    int64_t raw = (int64_t)(now - s.lastMs);
    // Limiting the step here also makes the narrowing to 16 bits below fit, as 2000 is well under
    // 32767.
    if (raw > FXMANAGER_MAX_FRAME_MS) raw = FXMANAGER_MAX_FRAME_MS;
    if (raw < 0) raw = 0;
    s.rawMs = (int16_t)raw;
    s.rawMsFloat = (float)raw;
    // The absolute value keeps time positive when a replay runs backwards. The fraction is cut
    // off: 33 ms at a rate of 0.5 gives 16.
    s.scaledMs = (int16_t)(std::fabs(Replay_GetAnimationRate()) * (float)raw);
    // Moves to the real time even when the step was limited, so the cut part of a long stall is
    // not paid out over later frames.
    s.lastMs = now;
}

void FxManager_Update()
{
    FxSettings &f = s.settings;
    const FxManagerTuning &t = s.tuning;
    // The timers are refilled on every update while one of these decisions stands, so the
    // countdown really begins once it has passed. With the default tuning the flashes then last 15
    // seconds and the confetti 22.
    if (RefDecision_IsCode(REFCODE_GOAL) || RefDecision_IsCode(REFCODE_PERIOD_START) ||
        RefDecision_IsCode(REFCODE_FINAL_WHISTLE)) {
        f.flashTimer = t.flashDurationMs;
        f.confettiTimer = t.confettiDurationMs;
    }
    // An active replay holds both timers still, so watching one does not use up the celebration.
    int32_t dt = Replay_IsActive() ? 0 : FxManager_GetFrameMsRaw();
    if (f.flashTimer > 0 || t.forceFlashes) {
        f.flashRate = t.flashRateOnGoal;
        f.flashTimer -= dt;
    } else {
        f.flashRate = t.flashRateDefault;
    }
    if (f.confettiTimer > 0 || t.forceConfetti) {
        f.confettiOn = 1;
        f.confettiTimer -= dt;
    } else {
        f.confettiOn = 0;
    }
    // With the default average of 0.003 and variance of 0.008, the first component falls between
    // -0.005 and 0.011.
    if (f.windCountdown < 0) {
        // The second component stays level; the third is drawn around the
        // second average, as the wind has always blown.
        f.wind[0] = FxRandom_Float(t.windAverage[0] - t.windVariance, t.windAverage[0] + t.windVariance);
        f.wind[1] = 0.0f;
        f.wind[2] = FxRandom_Float(t.windAverage[1] - t.windVariance, t.windAverage[1] + t.windVariance);
        f.windCountdown = FxRandom_Int(1, t.windChangeMs);
    } else {
        // The wind counts in scaled time, unlike the two timers above, so it follows the replay
        // rate.
        f.windCountdown -= FxManager_GetFrameMs();
    }
}

const FxSettings *FxManager_GetSettings() { return s.settingsReady ? &s.settings : nullptr; }
const float *FxManager_GetWind() { return s.settings.wind; }
float FxManager_GetGravity() { return s.tuning.gravity; }
int FxManager_GetFloodlit() { return s.settings.floodlit; }
int FxManager_GetEditorPage() { return s.editorPage; }
FxManagerTuning *FxManager_GetTuning() { return &s.tuning; }
TimerRecord *FxManager_GetTimer() { return s.timer; }

int16_t FxManager_GetFrameMs() { return s.setUp ? s.scaledMs : FXMANAGER_IDLE_FRAME_MS; }
int16_t FxManager_GetFrameMsRaw() { return s.setUp ? s.rawMs : FXMANAGER_IDLE_FRAME_MS; }
// Gives milliseconds, not seconds; FxParticles_Update multiplies by 0.001 itself.
float FxManager_GetFrameSeconds() { return s.setUp ? s.rawMsFloat : (float)FXMANAGER_IDLE_FRAME_MS; }

// Null covers both an index out of range and an entry that failed to load, so callers need one
// test.
TextureRecord *FxManager_GetTexture(int index)
{
    return index >= 0 && index < s.textureCount ? s.textures[index] : nullptr;
}
int FxManager_GetTextureCount() { return s.textureCount; }

void FxManager_GetCameraPosition(Vector4 *out)
{
    CameraRecord *camera = Camera_GetCurrent();
    if (camera) Camera_GetPosition(camera, out);
    else *out = Vector4{0.0f, 0.0f, 0.0f, 1.0f};
}

// Both copies are written because FxRandom_Float and FxRandom_Int reload the flag from the tuning
// on each call.
void FxManager_SetFastRandom(int flag)
{
    s.fastRandom = flag;
    s.tuning.useFastRandom = flag;
}

// Fills the tables from the C generator whatever the fast switch says, so the switch can be turned
// on at any moment. Steps come out as 0 to 31.
void FxRandom_Init()
{
    for (float &v : s.randomValues) v = (float)CRand_Next() / (float)FXRANDOM_GENERATOR_MAX;
    for (int &step : s.randomSteps) step = (int)((float)CRand_Next() / (float)FXRANDOM_GENERATOR_MAX * 31.0f);
    s.readIndex = 0;
    s.stepCursor = 0;
}

// The bounds may come in either order. Equal bounds return that value but still use up a random
// number.
float FxRandom_Float(float a, float b)
{
    float lo = a < b ? a : b, hi = a < b ? b : a;
    s.fastRandom = s.tuning.useFastRandom;
    return lo + NextRandom() * (hi - lo);
}

// Both bounds can come out, because the half added before truncation rounds to nearest. For 0 to
// 2, a draw below 0.25 gives 0, one from 0.25 up to 0.75 gives 1, and the rest give 2, so the end
// values are half as likely as an inner one.
int FxRandom_Int(int a, int b)
{
    int lo = a < b ? a : b, hi = a < b ? b : a;
    s.fastRandom = s.tuning.useFastRandom;
    return lo + (int)(NextRandom() * (float)(hi - lo) + 0.5f);
}

// Leaves w untouched and does not limit t, so values outside 0 to 1 extrapolate. The output may be
// one of the inputs, as each component is read before it is written.
void FxVec3_Lerp(Vector4 *out, const Vector4 *a, const Vector4 *b, float t)
{
    out->x = a->x + (b->x - a->x) * t;
    out->y = a->y + (b->y - a->y) * t;
    out->z = a->z + (b->z - a->z) * t;
}

void FxVec4_Lerp(Vector4 *out, const Vector4 *a, const Vector4 *b, float t)
{
    FxVec3_Lerp(out, a, b, t);
    out->w = a->w + (b->w - a->w) * t;
}

float FxVec3_Distance(const Vector4 *a, const Vector4 *b)
{
    float dx = a->x - b->x, dy = a->y - b->y, dz = a->z - b->z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Blends the four bytes separately, without needing to know which channel is which. Limiting t
// keeps each result within 0 to 255 so nothing spills into the next byte; halfway between 0 and
// 255 gives 127, as the fraction is dropped.
uint32_t FxColour_Lerp(uint32_t a, uint32_t b, float t)
{
    if (t < 0.0f) t = 0.0f;
    if (t > 1.0f) t = 1.0f;
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        float ca = (float)((a >> shift) & 0xFF), cb = (float)((b >> shift) & 0xFF);
        uint32_t c = (uint32_t)(int)(ca + (cb - ca) * t);
        out |= (c & 0xFF) << shift;
    }
    return out;
}

// Takes the upper-left part of a matrix with four values per row, leaving out the fourth row and
// column.
void FxMatrix_To3x3(float out[9], const Matrix *matrix)
{
    for (int r = 0; r < 3; r++)
        for (int c = 0; c < 3; c++) out[r * 3 + c] = matrix->m[r * 4 + c];
}

Vector4 *FxPoints_Thin(const Vector4 *points, int count, float minDistance, int *outCount)
{
    // At least one element is allocated, so the caller can delete[] the result even for an empty
    // input.
    Vector4 *kept = new Vector4[count > 0 ? count : 1];
    int n = 0;
    for (int i = 0; i < count; i++) {
        int close = 0;
        // Measured against kept points only, so order matters. With a minimum of 1 and points at
        // 0, 0.5 and 1.2 on a line, 0.5 is dropped and 1.2 stays, as it is compared with 0 alone.
        // A point exactly at the minimum distance stays.
        for (int k = 0; k < n && !close; k++) close = FxVec3_Distance(&points[i], &kept[k]) < minDistance;
        if (!close) kept[n++] = points[i];
    }
    if (outCount) *outCount = n;
    return kept;
}

int FxPoints_ThinWithData(Vector4 *points, uint32_t *wordsA, uint32_t *wordsB, int count, float minDistance)
{
    int n = 0;
    for (int i = 0; i < count; i++) {
        int close = 0;
        for (int k = 0; k < n && !close; k++) close = FxVec3_Distance(&points[i], &points[k]) < minDistance;
        if (close) continue;
        // Writing in place is possible because n never passes i, so no unread point is
        // overwritten.
        points[n] = points[i];
        if (wordsA) wordsA[n] = wordsA[i];
        if (wordsB) wordsB[n] = wordsB[i];
        n++;
    }
    return n;
}

int FxManager_GetLodLevel(const Vector4 *point, float size)
{
    CameraRecord *camera = Camera_GetCurrent();
    Vector4 eye;
    FxManager_GetCameraPosition(&eye);
    float fov = camera ? Camera_GetFov(camera) : 1.0f;
    float d = FxVec3_Distance(point, &eye);
    // Grows with distance and field of view and shrinks with size. At field of view 1, distance 26
    // and size 1 it is about 20, which gives level 2. A size of 0 skips the division and yields
    // level 0.
    float x = size != 0.0f ? fov * d * LOD_FACTOR / size : 0.0f;
    // Walks down from the coarsest level: x up to 10 ends at 0, up to 16 at 1, up to 27 at 2, and
    // anything larger stays at 3.
    int level = 3;
    while (level > 0 && LOD_THRESHOLDS[level] > x && LOD_THRESHOLDS[level - 1] >= x) level--;
    return level;
}
