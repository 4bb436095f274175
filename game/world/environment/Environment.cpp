/*
 * Assembles the match surroundings from one stadium archive and runs them each frame.
 * Environment_Init reads two condition packs, hands their entries to the stadium, crowd, lighting
 * and effects code, and then builds each part whose switch is on. Environment_Update, then the
 * opaque, men and transparent render passes, consult the same switches in s.params. A shadow map
 * taken from the loaded stadium lets Environment_LightObject dim objects by position.
 * Environment_DeInit tears the parts down before freeing the resident pack they were given
 * pointers into.
 */
#include "game/world/environment/Environment.h"

#include "Core/file/BigFile.h"
#include "Core/graphics/RenderState.h"
#include "Core/graphics/Viewport.h"
#include "Core/scene/Camera.h"
#include "Core/system/CRand.h"
#include "Core/system/FileLog.h"
#include "Core/system/Heap.h"
#include "game/characters/Man.h"
#include "game/common/FileTable.h"
#include "game/common/MemCheck.h"
#include "game/common/MatchDevTool.h"
#include "game/match/MatchClock.h"
#include "game/match/MatchEntities.h"
#include "game/match/SetPieceState.h"
#include "game/presentation/Presentation.h"
#include "game/presentation/replay/Replay.h"
#include "game/world/environment/Crowd.h"
#include "game/world/camera/View.h"
#include "game/world/environment/GoalNets.h"
#include "game/world/environment/LightingSetup.h"
#include "game/world/environment/Pitch2.h"
#include "game/world/environment/PitchLines.h"
#include "game/world/environment/Sky.h"
#include "game/world/environment/Stadium.h"
#include "game/world/fx/FxCrowd.h"
#include "game/world/fx/FxLights.h"
#include "game/world/fx/FxMain.h"
#include "game/world/fx/FxWeather.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <strings.h>

namespace {

// Stadiums 0 to 9 take ids 50 to 59 in order; stadium 10 is the exception, one below them at 49.
constexpr FileId kFirstGenericArchive = 50; // g01: stadium 0
constexpr FileId kStadiumTenArchive = 49;   // g00
constexpr uint32_t kZFuncAlways = 8;
// Stencil functions and operations, as the device numbers them.
constexpr uint32_t kStencilNotEqual = 6, kStencilAlways = 8;
constexpr uint32_t kStencilKeep = 1, kStencilReplace = 3;
// The stencil bit the pitch base marks for the sky, cleared before anyone
// else reads the stencil.
constexpr uint32_t kSkyStencilBit = 0x80;
constexpr uint32_t kClearStencil = 4; // Viewport_Clear's flag
constexpr int kStadiumCamPreset = 28;

// One condition pack held in memory. The entries point into image, so they are valid no longer
// than it is; FreePack clears both together.
struct Pack {
    void *image;
    uint32_t size;
    EnvironmentPackEntry entries[ENVIRONMENT_PACK_ENTRIES];
};

// The stadium's shadow texture, prepared for lookups by world position. Offsets are added before
// scaling. Texels and palette are borrowed from the map handed in, and nothing else here may be
// used until ready is set.
struct ShadowLookup {
    float xScale, xOffset, zScale, zOffset;
    uint32_t width, height;
    const uint8_t *texels;
    const uint32_t *palette;
    uint32_t paletteCount;
    int32_t fourBit;
    int32_t ready;
};

// The switches in params decide what is built, updated, drawn and torn down. The set-up pack is
// filled only while Environment_Init runs; the resident pack stays until Environment_DeInit.
struct State {
    int32_t built;
    EnvironmentParams params;
    Pack resident;
    Pack setup;
    int32_t stoppageView;
    int32_t fullStadium;
    int32_t conditionStatus;
    ShadowLookup shadow;
    MemCheckSection initSection, deinitSection;
    int32_t balanced;
};

// Sections stay linked on the memory check's list: they live as long as the program.
MemCheckSection s_pitchSection;

// The parameter values are listed by position and repeat those of Environment_GetDefaultParams, so
// a field added to EnvironmentParams has to be placed in both lists.
State s = {0, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, -1, -1, 1, 1}, {}, {}, 0, 0, 0, {}, {}, {}, 1};

void Report(const char *text)
{
    if (FileLog_IsInitialised()) FileLog_Write(text);
}

// True when entry `index` of a read pack is a "dummy.dat" placeholder.
bool IsPlaceholder(Pack &pack, int index)
{
    // A pack that was not read is not a placeholder; its entries are null already and get passed
    // on as such.
    if (!pack.image) return false;
    const char *name = BigFile_MemGetName(pack.image, pack.size, index);
    if (!name) return false;
    // One byte more than is copied, so a name filling all 16 characters is still terminated.
    char text[17] = {};
    std::memcpy(text, name, 16);
    return strcasecmp(text, "dummy.dat") == 0;
}

// One report line naming the archive it is about.
void ReportArchive(const char *what, FileId archive)
{
    const char *name = FileTable_GetName(archive);
    char text[256];
    std::snprintf(text, sizeof text, "Environment: \"%s\": %s\n", name ? name : "?", what);
    Report(text);
}

// Reads one entry of the open archive whole into a fresh block and records
// its four entries; a pack that is not a whole image of at least four
// entries is refused (freed, nothing recorded).
int ReadPack(int32_t entry, Pack *pack, int high)
{
    *pack = Pack{};
    // Needs the archive to be open. The high flag picks the end of the heap, which keeps the
    // short-lived set-up pack away from blocks that stay.
    uint32_t size = 0;
    if (FileTable_GetEntrySize(entry, &size) != 0 || size == 0) return 1;
    void *image = high ? Heap_AllocHigh(size) : Heap_Alloc(size);
    if (!image) return 1;
    if (FileTable_ReadEntry(entry, image, size) != 0 || Environment_SplitPack(image, size, pack->entries) != 0) {
        Heap_Free(image);
        *pack = Pack{};
        return 1;
    }
    // Recorded last, so a non-null image means that the whole entry was read and split.
    pack->image = image;
    pack->size = size;
    return 0;
}

// Clearing the record makes a second call harmless, which Environment_Init relies on when it frees
// a set-up pack that was not loaded.
void FreePack(Pack *pack)
{
    if (pack->image) Heap_Free(pack->image);
    *pack = Pack{};
}

// Reads the two packs for the chosen stadium and conditions and passes their entries on. Failures
// become bits in s.conditionStatus and the match is still built; each receiver then gets null and
// size 0.
void LoadConditionData()
{
    s.conditionStatus = 0;
    int32_t stadium = s.params.stadium;
    if (stadium < 0 || stadium > 10) {
        // Nothing is changed in the parameters here: Environment_GetArchiveFileId does the actual
        // fallback to stadium 0.
        s.conditionStatus |= ENVIRONMENT_STATUS_STADIUM_FALLBACK;
        Report("Environment: stadium number outside 0..10, stadium 0's archive is used\n");
    }
    FileId archive = Environment_GetArchiveFileId(stadium);
    int32_t entry = Environment_GetResidentEntry(s.params.timeOfDay, s.params.weather);
    uint32_t count = 0;
    // A missing archive builds the match without condition data rather than
    // stopping the game at the file layer's fatal report.
    if (FileTable_Exists(archive) && FileTable_OpenArchive(archive, &count) == 0) {
        // Both the resident entry and the set-up entry right after it must exist, otherwise
        // neither is read.
        if ((uint32_t)entry + 1 < count) {
            if (ReadPack(entry, &s.resident, 0) != 0) s.conditionStatus |= ENVIRONMENT_STATUS_BAD_RESIDENT;
            // The set-up pack is short-lived: take it from the top of the arena.
            if (ReadPack(entry + 1, &s.setup, 1) != 0) s.conditionStatus |= ENVIRONMENT_STATUS_BAD_SETUP;
        } else {
            s.conditionStatus |= ENVIRONMENT_STATUS_BAD_RESIDENT | ENVIRONMENT_STATUS_BAD_SETUP;
        }
        // Belongs to the successful open above; the branch without an archive has nothing to
        // close.
        FileTable_CloseArchive();
    } else {
        s.conditionStatus |= ENVIRONMENT_STATUS_NO_ARCHIVE;
    }
    // The fallback bit is masked out because it has had its own report already.
    if (s.conditionStatus & ~ENVIRONMENT_STATUS_STADIUM_FALLBACK)
        ReportArchive("the stadium's condition packs could not be read whole", archive);

    // A condition pack with no stadium pack of its own holds a placeholder
    // entry there; the stadium is told there is none rather than handed a
    // pack it would take for a damaged one.
    const bool residentStadium = !IsPlaceholder(s.resident, 0), setupStadium = !IsPlaceholder(s.setup, 0);
    Stadium_SetSources(residentStadium ? s.resident.entries[0].data : nullptr,
                       residentStadium ? s.resident.entries[0].size : 0,
                       setupStadium ? s.setup.entries[0].data : nullptr, setupStadium ? s.setup.entries[0].size : 0);
    // Pointers into the set-up pack last only until the end of Environment_Init, those into the
    // resident pack until Environment_DeInit.
    Crowd_SetSources(s.resident.entries[1].data, s.resident.entries[1].size, s.setup.entries[1].data,
                     s.setup.entries[1].size);
    LightingSetup_SetSource(static_cast<const char *>(s.resident.entries[2].data), s.resident.entries[2].size);
    FxCrowd_SetCrowdModel(s.setup.entries[3].data, s.setup.entries[3].size);
}

// Float to a texel coordinate without the undefined conversion of NaN or
// huge values; anything that far out is clamped to an edge texel anyway.
int32_t Truncate(float v)
{
    // NaN is the one value that differs from itself.
    if (!(v == v)) return 0;
    if (v > 1.0e9f) return 1000000000;
    if (v < -1.0e9f) return -1000000000;
    return (int32_t)v;
}

// Reads the shadow strength, 0 to 255, of one texel. Coordinates outside the map take the nearest
// edge texel. It needs a ready map, since width - 1 would wrap round for a width of 0.
float Texel(int32_t x, int32_t z)
{
    const ShadowLookup &m = s.shadow;
    uint32_t col = x < 0 ? 0 : (uint32_t)x >= m.width ? m.width - 1 : (uint32_t)x;
    uint32_t row = z < 0 ? 0 : (uint32_t)z >= m.height ? m.height - 1 : (uint32_t)z;
    uint32_t index = row * m.width + col;
    // Four-bit maps pack two texels per byte, the even one in the low half. For a byte of 0xA3,
    // index 4 reads 3 and index 5 reads 10.
    uint32_t value = m.fourBit ? (m.texels[index / 2] >> (index & 1 ? 4 : 0)) & 0xF : m.texels[index];
    // An index beyond the palette counts as no shadow instead of reading past its end.
    if (value >= m.paletteCount) return 0.0f;
    // The strength is the palette colour's alpha, held in the top byte.
    return (float)(m.palette[value] >> 24);
}

void SetDepthWrites(uint32_t on) { RenderState_SetZWriteEnable(on); }

} // namespace

int Environment_SplitPack(void *image, uint32_t size, EnvironmentPackEntry entries[ENVIRONMENT_PACK_ENTRIES])
{
    // Cleared before the checks, so a refused image leaves four empty entries behind.
    for (int i = 0; i < ENVIRONMENT_PACK_ENTRIES; i++) entries[i] = EnvironmentPackEntry{nullptr, 0};
    // More than four entries are accepted; the rest are ignored.
    if (!image || BigFile_MemGetCount(image, size) < ENVIRONMENT_PACK_ENTRIES) return 1;
    for (int i = 0; i < ENVIRONMENT_PACK_ENTRIES; i++) {
        // An entry whose bytes lie outside the image has no data.
        entries[i].data = BigFile_MemGetData(image, size, i);
        entries[i].size = entries[i].data ? BigFile_MemGetSize(image, size, i) : 0;
    }
    return 0;
}

void Environment_ShuffleBoards(StadiumParams *params)
{
    params->boardSet = CRand_Next() % 7;
    // The slots start as 0 to 9 and are merely swapped afterwards, so each number stays in the
    // list exactly once. Drawing the same slot twice changes nothing.
    for (int i = 0; i < 10; i++) params->slots[i] = i;
    for (int i = 0; i < 32; i++) {
        int a = CRand_Next() % 10;
        int b = CRand_Next() % 10;
        int32_t t = params->slots[a];
        params->slots[a] = params->slots[b];
        params->slots[b] = t;
    }
}

int32_t Environment_GetArchiveFileId(int32_t stadium)
{
    // Tested before the range check, because stadium 10 is valid but lies outside the run of ids.
    if (stadium == 10) return kStadiumTenArchive;
    if (stadium < 0 || stadium > 10) stadium = 0;
    return kFirstGenericArchive + stadium;
}

// Each time of day has three weathers of two entries, resident then set-up, hence the 6 and the 2.
// Time of day 1 with weather 2 gives 6 + 4 = 10, with its set-up pack at 11.
int32_t Environment_GetResidentEntry(int32_t timeOfDay, int32_t weather) { return 6 * timeOfDay + 2 * weather; }

int Environment_GetDefaultParams(EnvironmentParams *params)
{
    if (!params) return 3;
    *params = EnvironmentParams{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, -1, -1, 1, 1};
    return 0;
}

// Returns 0 after a build and 1 when the environment stands already, in which case parameters and
// parts are left alone. Parts that fail to load do not make the call fail.
int Environment_Init(const EnvironmentParams *params)
{
    MemCheck_BeginSection(&s.initSection, "Environment_Init");
    int result = 1;
    if (!s.built) {
        if (params) s.params = *params;
        else Environment_GetDefaultParams(&s.params);
        // A reference into s, so the corrections below, such as a crowd switched off, hold for
        // later frames too.
        EnvironmentParams &p = s.params;
        // One bad condition resets the other too.
        if (p.timeOfDay < 0 || p.timeOfDay > 1 || p.weather < 0 || p.weather > 2) {
            p.timeOfDay = 0;
            p.weather = 0;
        }
        s.stoppageView = 0;
        s.fullStadium = 0;
        s.shadow = ShadowLookup{};
        // Has to run before any part is built, as it gives the stadium, crowd and lighting their
        // data.
        LoadConditionData();

        if (p.lightingOn) {
            LightingSetupInit init = {p.stadium, p.weather, p.timeOfDay, 0};
            LightingSetup_Init(&init);
        }
        if (p.pitchOn) {
            Pitch2_Reset();
            MemCheck_BeginSection(&s_pitchSection, "Pitch2_Init");
            Pitch2_Init(p.weather, p.timeOfDay, p.stadium);
            MemCheck_EndSection(&s_pitchSection);
        }
        if (p.pitchLinesOn) {
            PitchLines_Reset();
            PitchLines_Load(p.weather, p.timeOfDay, p.stadium);
        }
        if (p.stadiumOn) {
            // Stadium 10 skips the shuffle and keeps board set -1 with all slots at 0.
            StadiumParams stadium{};
            stadium.boardSet = -1;
            if (p.stadium < 10) Environment_ShuffleBoards(&stadium);
            stadium.weather = p.weather;
            stadium.timeOfDay = p.timeOfDay;
            Stadium_Reset(&stadium);
            const int loaded = Stadium_Load(p.stadium);
            // A damaged pack is left out whole; the match goes on without it.
            if (loaded == STADIUM_BAD_PACK || loaded == STADIUM_BAD_MODEL)
                ReportArchive("the stadium pack is damaged: the match goes on without the stadium",
                              Environment_GetArchiveFileId(p.stadium));
            // Comes after Stadium_Load because it reads the shadow of the stadium just loaded.
            Environment_InitShadowMap();
        }
        if (p.goalNetsOn) GoalNets_Init();
        Stadium_PrepareNodes();
        Stadium_AttachShadowTexture();
        if (p.crowdOn) {
            CrowdParams crowd = {p.stadium, p.weather != 0};
            int failed = Crowd_Init(&crowd);
            Crowd_ResetReactions();
            // The value 1 is CROWD_NOT_BUILT. Clearing the switch keeps the update, the drawing
            // and the teardown away from a crowd that does not exist.
            if (failed == 1) {
                Crowd_DeInit();
                p.crowdOn = 0;
            }
        }
        if (p.skyOn) {
            SkyParams sky = {p.weather, p.timeOfDay, p.stadium};
            Sky_Init(&sky);
        }
        if (p.effectsOn) FxMain_Init();
        // Placed after the pitch, stadium, nets, crowd and sky have been set up.
        if (p.lightingOn) LightingSetup_LightModels();
        LightingSetup_BuildShadowMatrices();
        s.built = 1;
        result = 0;
    }
    // The set-up pack lives only through the build.
    FreePack(&s.setup);
    MemCheck_EndSection(&s.initSection);
    return result;
}

// Returns 0 after a teardown and 2 when nothing was built. The switches stand in for a record of
// what was built, so they have to read as they did at the build.
int Environment_DeInit()
{
    MemCheck_BeginSection(&s.deinitSection, "Environment_DeInit");
    int result = 2;
    if (s.built) {
        const EnvironmentParams &p = s.params;
        if (p.skyOn) Sky_DeInit();
        if (p.crowdOn) {
            Crowd_StopReactions();
            Crowd_DeInit();
        }
        if (p.goalNetsOn) GoalNets_DeInit();
        if (p.stadiumOn) {
            Stadium_Unload();
            Stadium_FreeViews();
        }
        if (p.pitchOn) Pitch2_DeInit();
        if (p.pitchLinesOn) PitchLines_Free();
        if (p.effectsOn) FxMain_DeInit();
        if (p.lightingOn) {
            LightingSetup_Clear();
            LightingSetup_DeInit();
        }
        // Freed after the parts, some of which were handed pointers into this pack.
        FreePack(&s.resident);
        s.built = 0;
        result = 0;
    }
    MemCheck_EndSection(&s.deinitSection);
    if (result == 0) {
        // Both sections must be closed before they can be compared, which is why this sits below
        // MemCheck_EndSection.
        s.balanced = MemCheck_IsBalanced(&s.initSection, &s.deinitSection);
        if (!s.balanced) Report("Environment: the match environment did not free what it built\n");
    }
    return result;
}

int Environment_IsBuilt() { return s.built; }
// Points at the live parameters, so the setters below show through it.
const EnvironmentParams *Environment_GetParams() { return &s.params; }
int Environment_GetConditionStatus() { return s.conditionStatus; }
int Environment_IsMemoryBalanced() { return s.balanced; }

int Environment_Update()
{
    const EnvironmentParams &p = s.params;
    int32_t minutes = 0, seconds = 0;
    MatchClock_GetMinutesSeconds(&minutes, &seconds);
    if (p.pitchOn) {
        // No wear in keeper practice or on the pattern that never wears.
        if (MatchEntities_IsKeeperPractice() || Pitch2_GetPattern() == 4) minutes = 0;
        Pitch2_Update(minutes);
    }
    if (p.stadiumOn) Stadium_Update();
    if (p.crowdOn) Crowd_Update();
    if (p.effectsOn && !MatchDevTool_IsTool7()) FxMain_Update();
    // The nets are not advanced while a replay is active.
    if (p.goalNetsOn && !Replay_IsActive()) GoalNets_Update();
    return 0;
}

int Environment_WorkOutFullStadium(int replay, int setPiece, int stoppage, int preset, int flyCamera,
                                   int matchCamera)
{
    // Two conditions have to meet: a reason to show more of the ground, and a camera that is not
    // following play. A replay on the match camera gives 0, the same replay on another camera
    // gives 1, and a stoppage or the fly camera gives 1 by itself.
    int wide = replay || setPiece || stoppage || preset == kStadiumCamPreset || flyCamera;
    int offPlay = !matchCamera || flyCamera || stoppage;
    return wide && offPlay ? 1 : 0;
}

// Draws the sky after the opaque pitch base, only where the base left the
// stencil's top bit clear: the same picture as the sky drawn first and
// covered, without shading the sky under the pitch. The sky is drawn with
// the states it met before the pitch's; the bit is cleared after.
void RenderSkyAroundPitch(uint32_t alphaTest, uint32_t zFunc, uint32_t colourMask)
{
    // The arguments are the values from before the pitch changed them. What the setters return
    // here are the pitch's own states, put back once the sky is drawn.
    const uint32_t test = RenderState_SetAlphaTestEnable(alphaTest);
    const uint32_t func = RenderState_SetZFunc(zFunc);
    const uint32_t mask = RenderState_SetColorWriteEnable(colourMask);
    const uint32_t blend = RenderState_SetAlphaBlendEnable(0);
    // The caller has set reference and mask to the sky bit, so not-equal passes exactly where the
    // pitch base left that bit clear.
    const uint32_t stencilFunc = RenderState_SetStencilFunc(kStencilNotEqual);
    const uint32_t stencilPass = RenderState_SetStencilPass(kStencilKeep);
    // Together with the keep operation this stops the sky from changing the marks it is tested
    // against.
    const uint32_t writeMask = RenderState_SetStencilWriteMask(0);
    Sky_Render();
    RenderState_SetStencilWriteMask(writeMask);
    RenderState_SetStencilPass(stencilPass);
    RenderState_SetStencilFunc(stencilFunc);
    RenderState_SetAlphaBlendEnable(blend);
    RenderState_SetColorWriteEnable(mask);
    RenderState_SetZFunc(func);
    RenderState_SetAlphaTestEnable(test);
    Viewport_Clear(kClearStencil, 0);
}

// Draws from the ground up: sky, pitch layers, lines, overlays, then the stadium's depth mask,
// backdrop and shadow. It also works out the full-stadium view and culls stadium and crowd, so it
// has to run before Environment_RenderTransparent draws them.
int Environment_RenderOpaque()
{
    const EnvironmentParams &p = s.params;
    uint32_t blend = RenderState_SetAlphaBlendEnable(0);
    if (p.lightingOn) LightingSetup_ApplyFrame();
    const int baseOpaque = p.pitchOn && Pitch2_IsLayerOn(0) && Pitch2_IsLayerOpaque(0);
    // The sky can wait only if an opaque base will cover part of it and there is a loaded sky and
    // a camera to draw it with. Otherwise it is drawn first, beneath everything.
    const int skyAfterBase = p.skyOn && baseOpaque && Sky_IsLoaded() && Camera_GetCurrent();
    if (p.skyOn && !skyAfterBase) Sky_Render();
    // The sky leaves depth writes on.
    uint32_t zWrite = RenderState_SetZWriteEnable(0);
    // The value just saved dates from before the sky, so it is replaced by what the sky would have
    // left: writes on.
    if (skyAfterBase) zWrite = 1;
    uint32_t zFunc = 0;
    if (p.pitchOn) {
        const uint32_t alphaTest = RenderState_SetAlphaTestEnable(0);
        // The pitch layers lie on one another, so drawing order decides between them instead of
        // depth.
        zFunc = RenderState_SetZFunc(kZFuncAlways);
        // A base layer that covers what lies under it blends to the same
        // picture without reading the screen back.
        RenderState_SetAlphaBlendEnable(baseOpaque ? 0 : 1);
        if (skyAfterBase) {
            const uint32_t colourMask = RenderState_SetColorWriteEnable(Pitch2_GetColourMask(0));
            const uint32_t stencil = RenderState_SetStencilEnable(1);
            // Always and replace write the reference value wherever the base is drawn, which marks
            // the pitch area with the sky bit.
            const uint32_t stencilFunc = RenderState_SetStencilFunc(kStencilAlways);
            const uint32_t stencilPass = RenderState_SetStencilPass(kStencilReplace);
            const uint32_t ref = RenderState_SetStencilRef(kSkyStencilBit);
            const uint32_t readMask = RenderState_SetStencilMask(kSkyStencilBit);
            const uint32_t writeMask = RenderState_SetStencilWriteMask(kSkyStencilBit);
            Pitch2_RenderLayer(0);
            RenderSkyAroundPitch(alphaTest, zFunc, colourMask);
            // The sky has turned depth writes on again; the remaining layers need the pitch's
            // states back.
            RenderState_SetZWriteEnable(0);
            RenderState_SetZFunc(kZFuncAlways);
            RenderState_SetAlphaTestEnable(0);
            RenderState_SetStencilWriteMask(writeMask);
            RenderState_SetStencilMask(readMask);
            RenderState_SetStencilRef(ref);
            RenderState_SetStencilPass(stencilPass);
            RenderState_SetStencilFunc(stencilFunc);
            RenderState_SetStencilEnable(stencil);
        } else {
            Pitch2_RenderLayer(0);
        }
        RenderState_SetAlphaBlendEnable(1);
        int pattern = Pitch2_GetPattern();
        // Layer 1 is left out for patterns 3 to 7.
        if (pattern < 3 || pattern > 7) Pitch2_RenderLayer(1);
    }
    // Between the layers on purpose: layers 2 and 3 are then blended over the lines as well as the
    // grass.
    if (p.pitchLinesOn) PitchLines_Render();
    if (p.pitchOn) {
        // Set again because the lines have been drawn since and may have used states of their own.
        RenderState_SetAlphaTestEnable(0);
        RenderState_SetAlphaBlendEnable(1);
        Pitch2_RenderLayer(2);
        Pitch2_RenderLayer(3);
        Presentation_RenderPitchOverlays();
        RenderState_SetAlphaBlendEnable(0);
    }
    if (p.stadiumOn) {
        int preset = 0;
        View_GetCameraIndex(&preset);
        // Worked out before the three calls below, so that crowd effects, stadium and crowd are
        // culled for the same view.
        s.fullStadium = Environment_WorkOutFullStadium(Replay_IsActive(), SetPieceState_IsInProgress(), s.stoppageView,
                                                       preset, View_IsDebugFlyOn(), View_IsMatchCamera());
        FxCrowd_SetStadiumView(s.fullStadium);
        Stadium_Cull(s.fullStadium);
        Crowd_SetStadiumView(s.fullStadium);
    }
    SetDepthWrites(1);
    if (p.stadiumOn) Stadium_RenderDepthMask();
    if (p.backdropOn) Stadium_RenderGroup(0);
    if (p.stadiumShadowOn) {
        // The shadow is blended over surfaces already drawn and must not leave depth of its own.
        SetDepthWrites(0);
        RenderState_SetAlphaBlendEnable(1);
        Stadium_RenderShadow();
    }
    SetDepthWrites(1);
    // zFunc holds a saved value only when the pitch branch has run.
    if (p.pitchOn) RenderState_SetZFunc(zFunc);
    RenderState_SetAlphaBlendEnable(blend);
    RenderState_SetZWriteEnable(zWrite);
    return 0;
}

// Sets the alpha states the men need and leaves them set; the next pass chooses its own blending.
int Environment_RenderMen()
{
    RenderState_SetAlphaTestEnable(1);
    RenderState_SetAlphaBlendEnable(0);
    if (s.params.menOn) Man_RenderAll();
    return 0;
}

// The crowd comes early because its alpha test decides pixel by pixel and needs no blending.
// Stadium group 1 follows the particles, then come glow, rain and the late effects. Blending is
// left on at the end.
int Environment_RenderTransparent()
{
    const EnvironmentParams &p = s.params;
    if (p.effectsOn) FxLights_RenderMask();
    if (p.crowdOn) Crowd_Render();
    if (p.stadiumOn) Stadium_RenderGroup(2);
    RenderState_SetAlphaBlendEnable(0);
    if (p.scoreboardOn) Stadium_RenderSpecialSurfaces();
    RenderState_SetAlphaBlendEnable(1);
    if (p.effectsOn) FxMain_RenderParticles();
    if (p.stadiumOn) Stadium_RenderGroup(1);
    if (p.effectsOn) {
        FxLights_RenderGlow();
        FxWeather_RenderRain();
    }
    RenderState_SetAlphaBlendEnable(0);
    RenderState_SetAlphaBlendEnable(1);
    if (p.effectsOn) FxMain_RenderLate();
    RenderState_SetAlphaBlendEnable(0);
    RenderState_SetAlphaBlendEnable(1);
    return 0;
}

// Takes effect at the next Environment_RenderOpaque, which feeds it into the full-stadium
// decision.
void Environment_SetStoppageView(int flag) { s.stoppageView = flag; }
int Environment_GetStoppageView() { return s.stoppageView; }
int Environment_GetFullStadium() { return s.fullStadium; }

void Environment_GetConditions(int32_t *weather, int32_t *timeOfDay)
{
    if (weather) *weather = s.params.weather;
    if (timeOfDay) *timeOfDay = s.params.timeOfDay;
}

int Environment_IsStadiumOn() { return s.params.stadiumOn; }
// Like the other setters here, this flips a switch and neither loads nor frees anything.
void Environment_SetStadiumOn(int on) { s.params.stadiumOn = on; }
int Environment_IsCrowdOn() { return s.params.crowdOn; }
void Environment_SetCrowdOn(int on) { s.params.crowdOn = on; }
int Environment_IsStadiumShadowOn() { return s.params.stadiumShadowOn; }
void Environment_SetStadiumShadowOn(int on) { s.params.stadiumShadowOn = on; }
int Environment_IsPitchLinesOn() { return s.params.pitchLinesOn; }
void Environment_SetPitchLinesOn(int on) { s.params.pitchLinesOn = on; }
int Environment_IsScoreboardOn() { return s.params.scoreboardOn; }
void Environment_SetScoreboardOn(int on) { s.params.scoreboardOn = on; }
int Environment_IsSkyOn() { return s.params.skyOn; }
void Environment_SetSkyOn(int on) { s.params.skyOn = on; }
int Environment_IsEffectsOn() { return s.params.effectsOn; }
void Environment_SetEffectsOn(int on) { s.params.effectsOn = on; }
int Environment_IsSpare12On() { return s.params.spare12; }
void Environment_SetSpare12On(int on) { s.params.spare12 = on; }
int Environment_IsSpare13On() { return s.params.spare13; }
void Environment_SetSpare13On(int on) { s.params.spare13 = on; }
int Environment_IsPlayerShadowOn() { return s.params.playerShadowOn; }
int Environment_IsPitchWearOn() { return s.params.pitchWearOn; }

// Switches the scenery in one go. Pitch, pitch lines, nets, men and lighting keep their own
// settings.
void Environment_SetSceneSwitches(int on)
{
    s.params.stadiumOn = on;
    s.params.crowdOn = on;
    s.params.stadiumShadowOn = on;
    s.params.scoreboardOn = on;
    s.params.skyOn = on;
    s.params.effectsOn = on;
}

void Environment_InitShadowMapFrom(const StadiumShadowMap *map)
{
    // Cleared first, so each early return below leaves no map and Environment_SampleShadowMap
    // reports no shadow.
    s.shadow = ShadowLookup{};
    if (!map || !map->texels || !map->palette || map->paletteCount == 0) return;
    // The size limit keeps Texel's index within 32 bits: at 65536 by 65536 the last texel is
    // 4294967295, the largest value that fits.
    if (map->width == 0 || map->height == 0 || map->width > 65536 || map->height > 65536) return;
    float dx = map->maximum.x - map->minimum.x;
    float dz = map->maximum.z - map->minimum.z;
    // A box without extent gives no map rather than an infinite scale.
    if (!(dx > 0.0f) || !(dz > 0.0f) || !std::isfinite(dx) || !std::isfinite(dz)) return;
    ShadowLookup &m = s.shadow;
    // Maps minimum x to column 0 and maximum x to the width. For 256 columns over -64 to 64 the
    // scale is 2 and the offset 64, so x = 0 lands on column 128.
    m.xScale = (float)map->width / dx;
    m.xOffset = -map->minimum.x;
    // Negative because rows run against z: maximum z is row 0 and minimum z the last edge. With
    // 256 rows over -100 to 100, z = -100 gives (-100 - 100) * -1.28 = 256.
    m.zScale = -((float)map->height / dz);
    m.zOffset = -map->maximum.z;
    m.width = map->width;
    m.height = map->height;
    m.texels = map->texels;
    m.palette = map->palette;
    m.fourBit = map->fourBit ? 1 : 0;
    // Four bits can name 16 colours at most, so a longer palette is cut to that.
    m.paletteCount = m.fourBit && map->paletteCount > 16 ? 16 : map->paletteCount;
    m.ready = 1;
}

void Environment_InitShadowMap()
{
    s.shadow = ShadowLookup{};
    // With stadium shadows off the lookup stays empty and objects are lit in full.
    if (!s.params.stadiumShadowOn) return;
    StadiumShadowMap map{};
    if (Stadium_GetShadow(&map)) Environment_InitShadowMapFrom(&map);
}

// Blends the four texels around a position into a shadow amount, where 0 is none and 1 is full.
// Without a ready map or a position the answer is 0.
float Environment_SampleShadowMap(const Vector4 *position)
{
    const ShadowLookup &m = s.shadow;
    if (!m.ready || !position) return 0.0f;
    float fx = (position->x + m.xOffset) * m.xScale;
    float fz = (position->z + m.zOffset) * m.zScale;
    int32_t gx = Truncate(fx), gz = Truncate(fz);
    int32_t gx1 = Truncate((float)gx + 1.0f), gz1 = Truncate((float)gz + 1.0f);
    // The fractions weigh the neighbours: column 10.25 takes three quarters of texel 10 and one
    // quarter of texel 11.
    float tx = fx - (float)gx, tz = fz - (float)gz;
    // A position so far out that the subtraction is not finite uses the clamped texel alone, which
    // keeps NaN out of the result.
    if (!std::isfinite(tx)) tx = 0.0f;
    if (!std::isfinite(tz)) tz = 0.0f;
    // Blends along x in both rows and then between the rows by tz. Texels of 0 and 128 with tx =
    // 0.25 and tz = 0 give 32, which comes out as 0.25.
    float v = ((1.0f - tx) * Texel(gx, gz) + tx * Texel(gx1, gz)) * (1.0f - tz) +
              (tx * Texel(gx1, gz1) + (1.0f - tx) * Texel(gx, gz1)) * tz;
    // Alpha 128 or more counts as full shadow.
    return (v < 128.0f ? v : 128.0f) / 128.0f;
}

// Turns shadow into light and applies it: a sample of 0.25 leaves an intensity of 0.75. The null
// object goes straight through to the lighting set-up.
float Environment_LightObject(const Vector4 *position)
{
    float intensity = 1.0f - Environment_SampleShadowMap(position);
    Environment_ApplyObjectLight(nullptr, intensity);
    return intensity;
}

void Environment_ApplyObjectLight(void *object, float intensity)
{
    // One intensity serves both cases; the floodlit flag decides whether it scales the floodlights
    // or the sun.
    if (LightingSetup_IsFloodlit()) LightingSetup_SetFloodIntensity(object, intensity);
    else LightingSetup_SetSunIntensity(object, intensity);
}

int Environment_GetShadowDetail() { return 0; }

void Environment_GetLightingIndices(int32_t *a, int32_t *b)
{
    if (a) *a = 0;
    if (b) *b = 0;
}

void Environment_RenderToViewport(ViewportRecord *viewport)
{
    if (!viewport || !Viewport_IsInitialised()) return;
    // Remembered so that the caller's viewport is selected again at the end. The drawing in
    // between is reduced to the pitch base and stadium group 2.
    ViewportRecord *previous = Viewport_GetCurrent();
    Viewport_Select(viewport);
    Viewport_Clear(3, 0);
    if (s.params.pitchOn) Pitch2_RenderLayer(0);
    if (s.params.stadiumOn) Stadium_RenderGroup(2);
    // The men's plain draw comes with their renderer.
    Viewport_Select(previous);
}
