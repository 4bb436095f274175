/*
 * Drives the crowd noise of a match from one entry point, CrowdAtmosphere_OnTrigger, which moves
 * everything on by one step per call, even for a trigger no table knows. The mood picks a target
 * for the excitement, certain triggers start a slow swell, and the two values set the volumes of
 * layer voices that are kept running; reaction clips play over them on stream channel 0.
 * CrowdAtmosphere_Init must come first, as it resets the shared state and starts the layer voices
 * silent; CrowdAtmosphere_DeInit stops them. Streamed clips also need the match stream open and
 * the chant index loaded, because their positions in the archive come from there.
 */
#include "game/presentation/audio/CrowdAtmosphere.h"

#include "Core/sound/SndStream.h"
#include "Core/sound/Stream.h"
#include "Core/system/CRand.h"
#include "game/ai/Threat.h"
#include "game/data/Competition.h"
#include "game/data/GameSettings.h"
#include "game/match/Ball.h"
#include "game/match/Footballer.h"
#include "game/match/FrameTiming.h"
#include "game/match/MatchEntities.h"
#include "game/match/Possession.h"
#include "game/match/SetPieceState.h"
#include "game/presentation/CutsceneDirector.h"
#include "game/presentation/audio/Audio.h"
#include "game/presentation/audio/AudioDirector.h"
#include "game/presentation/audio/AudioStream.h"
#include "game/presentation/cutscene/Cutscene.h"
#include "game/presentation/replay/Replay.h"

#include <cmath>

namespace {

constexpr int kFirstExcitedLayer = 3;
constexpr float kCalmLevel[CROWDATMOS_CALM_LAYERS] = {0.25f, 0.18f, 0.20f};
constexpr float kExcitedLevel[CROWDATMOS_LAYERS - CROWDATMOS_CALM_LAYERS] = {0.28f, 0.33f, 0.38f};
// Slots of the excited layers (their other variants are never filled).
constexpr int kExcitedSlot[CROWDATMOS_LAYERS - CROWDATMOS_CALM_LAYERS] = {9, 12, 15};
constexpr int kLayerEngineOption = 1;
constexpr uint64_t kVariantHoldMs = 1500;
// At 0.002 per millisecond a fade between variants lasts 500 ms. The 1500 ms hold counts from the
// start of that fade, so a variant plays alone for about a second before the next pick.
constexpr float kVariantFadePerMs = 0.002f;

// Excitement: the fall limit per second, the floor.
constexpr float kExcitementFallPerSecond = 0.025f;
constexpr float kExcitementFloor = 0.001f;
// The in-play target.
constexpr float kPitchHalfLength = 52.46f;
constexpr float kPitchHalfWidth = 34.8025f;
constexpr float kPositionPivot = 0.25f;
constexpr float kOffPitchPositionScale = 0.25f;
constexpr float kWidthDamping = 0.15f;
constexpr float kHolderDefault = 0.25f;
constexpr float kHolderThreatScale = 70.0f;
constexpr float kThreatScale = 0.02f;
constexpr float kPositionWeight = 7.0f, kCombinedDivisor = 9.0f;
constexpr float kSetPieceStep = 0.03f;
constexpr int kRestartTypes = 12;
// Indexed by restart type. A factor of 0 draws the in-play target towards 0 for as long as such a
// restart is in progress.
constexpr float kSetPieceFactor[kRestartTypes] = {1.0f, 1.0f, 0.2f, 0.5f, 0.3f, 0.4f, 0.8f, 0.3f, 0.0f, 0.0f, 0.0f, 0.0f};
// Cutscene moods: the target while a cutscene of this event plays.
constexpr int kCheeredCutsceneEvent = 11;
constexpr float kCheeredCutsceneTarget = 0.8f;

// Excited-layer bands of the excitement, calm-layer bands of the swell.
constexpr float kExcitedLow = 0.15f, kExcitedMid = 0.555f, kExcitedHigh = 0.71f;
constexpr float kCalmMid = 0.2583333f, kCalmHigh = 0.5916667f;
// This slope completes a cross-fade within 0.15 of its band. Beyond that the shares leave 0..1, so
// they must be clamped before they reach a volume.
constexpr float kBandSlope = 6.6666665f;
// The first excited layer is fully in 0.25 above the band's start, at an excitement of 0.4, and
// holds until the next band begins at 0.555.
constexpr float kFirstBandSlope = 4.0f;

constexpr float kClipMixScale = 0.55f;
// A replay in a competition of this kind is watched as a goal replay.
constexpr int kGoalReplayCompetitionKind = 1;
constexpr int kMixLevelCrowd = 0;

enum MoodTarget { TARGET_FIXED, TARGET_IN_PLAY, TARGET_CUTSCENE, TARGET_HOLD };
// The rate is the share of the remaining gap to the target that one call closes; a TARGET_HOLD row
// uses neither number.
struct MoodRow {
    MoodTarget kind;
    float target;
    float rate;
};
// Looked up by mood number, so the rows must stay in the order of the mood constants.
constexpr MoodRow kMoods[CROWDATMOS_MOODS] = {
    {TARGET_FIXED, 0.2f, 0.5f},   {TARGET_FIXED, 1.0f, 0.8f}, {TARGET_FIXED, 0.2f, 0.4f},
    {TARGET_IN_PLAY, 0.0f, 0.1f}, {TARGET_FIXED, 0.0f, 0.1f}, {TARGET_CUTSCENE, 0.0f, 0.1f},
    {TARGET_FIXED, 0.0f, 0.1f},   {TARGET_CUTSCENE, 0.0f, 0.1f}, {TARGET_FIXED, 0.0f, 0.1f},
    {TARGET_FIXED, 0.6f, 0.1f},   {TARGET_HOLD, 0.0f, 0.0f},
};

// Both times count from the trigger. The row for trigger 98 climbs to 0.6 in 5 s, carries on at
// 0.6 * (1 - 5/60) = 0.55 and reaches 0 after 60 s. The fall time must therefore exceed the rise
// time, or the swell would end right after its peak.
struct SwellRow {
    int trigger;
    uint32_t riseMs;
    float level;
    uint32_t fallMs;
    int interruptible;
};
constexpr SwellRow kSwells[CROWDATMOS_SWELL_ROWS] = {
    {83, 10000, 1.0f, 100000, 0}, {84, 10000, 1.0f, 100000, 0}, {98, 5000, 0.6f, 60000, 1},
    {99, 2000, 0.9f, 30000, 1},   {100, 2000, 0.7f, 30000, 1},  {75, 2000, 0.9f, 30000, 1},
    {76, 2000, 0.7f, 30000, 1},   {32, 2000, 0.9f, 40000, 1},   {33, 2000, 0.9f, 40000, 1},
    {34, 2000, 0.7f, 30000, 1},   {35, 2000, 0.7f, 30000, 1},   {36, 2000, 0.9f, 40000, 1},
    {37, 2000, 0.9f, 40000, 1},   {38, 2000, 0.7f, 30000, 1},   {39, 2000, 0.7f, 30000, 1},
};

// 28 bytes a row, as the table is laid out.
struct ClipRow {
    int32_t trigger;
    // Sound key for clips played as an effect voice; a streamed clip is located by its segment
    // index instead.
    int32_t key;
    // Segment index of the first of extra + 1 neighbouring clips: 5 with extra 1 plays segment 5
    // or 6.
    int32_t first;
    // 1 plays without drawing a random number. 0 never plays from a trigger, but
    // CrowdAtmosphere_PlayClipByIndex can still start such a row.
    float probability;
    // Compared with the playing clip's priority in OfferClip; only 1.0 may replace its equal.
    float priority;
    int32_t extra; // -1: the first clip only
    float volume;
};
static_assert(sizeof(ClipRow) == 28, "clip rows are 28 bytes");
constexpr ClipRow kClips[CROWDATMOS_CLIP_ROWS] = {
    {83, 55, 5, 1.0f, 1.0f, 1, 1.0f},      {84, 74, 25, 1.0f, 1.0f, 1, 1.0f},    {82, 55, 5, 1.0f, 1.0f, 1, 0.85f},
    {81, 74, 25, 1.0f, 1.0f, 1, 0.85f},    {132, 55, 5, 1.0f, 1.0f, 1, 1.0f},    {133, 74, 25, 1.0f, 1.0f, 1, 1.0f},
    {134, 57, 7, 1.0f, 1.0f, 1, 1.0f},     {135, 76, 27, 1.0f, 1.0f, 1, 1.0f},   {32, 57, 7, 1.0f, 1.0f, 1, 0.95f},
    {33, 57, 7, 1.0f, 1.0f, 1, 0.95f},     {34, 76, 27, 1.0f, 1.0f, 1, 0.95f},   {35, 76, 27, 1.0f, 1.0f, 1, 0.95f},
    {36, 59, 9, 1.0f, 1.0f, 0, 0.95f},     {37, 59, 9, 1.0f, 1.0f, 0, 0.95f},    {38, 78, 29, 1.0f, 1.0f, 0, 0.95f},
    {39, 78, 29, 1.0f, 1.0f, 0, 0.95f},    {60, 60, 10, 1.0f, 1.0f, 1, 1.0f},    {61, 79, 30, 1.0f, 1.0f, 1, 1.0f},
    {109, 54, 4, 1.0f, 0.3f, 0, 0.4f},     {73, 70, 21, 1.0f, 0.7f, 0, 0.8f},    {74, 70, 21, 1.0f, 0.7f, 0, 0.8f},
    {71, 66, 17, 1.0f, 0.29f, 0, 0.8f},    {72, 85, 37, 1.0f, 0.29f, 0, 0.8f},   {79, 50, 0, 1.0f, 0.6f, 0, 0.95f},
    {80, 69, 20, 1.0f, 0.6f, 0, 0.95f},    {55, 63, 13, 0.25f, 0.36f, 0, 0.5f},  {56, 82, 33, 0.25f, 0.36f, 0, 0.5f},
    {57, 64, 14, 1.0f, 0.37f, 0, 0.5f},    {58, 83, 34, 1.0f, 0.37f, 0, 0.5f},   {75, 52, 2, 0.0f, 0.75f, 0, 0.8f},
    {76, 71, 22, 0.0f, 0.75f, 0, 0.8f},    {77, 53, 3, 0.0f, 0.75f, 0, 0.8f},    {78, 72, 23, 0.0f, 0.75f, 0, 0.8f},
    {92, 90, 40, 1.0f, 0.95f, 0, 0.8f},    {93, 90, 41, 0.9f, 0.95f, 0, 0.8f},   {94, 90, 42, 1.0f, 0.95f, 0, 0.8f},
    {95, 90, 43, 1.0f, 0.95f, 0, 0.8f},    {96, 90, 44, 0.9f, 0.95f, 0, 0.8f},   {97, 90, 45, 1.0f, 0.95f, 0, 0.8f},
    {15, 60, 10, 0.5f, 0.2f, 1, 0.35f},    {16, 79, 30, 0.5f, 0.2f, 1, 0.35f},   {40, 65, 15, 1.0f, 0.2f, 0, 0.4f},
    {41, 84, 35, 1.0f, 0.2f, 0, 0.4f},     {17, 62, 12, 0.5f, 0.2f, 0, 0.35f},   {18, 81, 32, 0.5f, 0.2f, 0, 0.35f},
};

struct State {
    int active;
    // Layers.
    int layersActive, layersStarted;
    int voice[CROWDATMOS_SLOTS];
    // Share of each slot, already multiplied by its layer's level. CalmLayers plays from these
    // values; for the excited slots they are only reported, as ExcitedLayers reads kExcitedLevel
    // itself.
    float weight[CROWDATMOS_SLOTS];
    int fadeState, currentVariant, newVariant;
    uint64_t lastPick;
    // How much of the calm layers remains under the excited ones: written by ExcitedLayers and
    // read by CalmLayers in the same step.
    float calmFactor;
    // Excitement.
    int excitementActive;
    float excitement, setPieceFactor;
    // Swell.
    int swellActive, swellState, swellRow;
    // Runs from 0 to 1 and decides which of the calm layers is heard.
    float swell;
    uint64_t swellStart;
    // Clip player.
    int clipActive, clipPlaying;
    SoundHandle *clipHandle;
    // The crowd option last seen by RefreshClipVolume, so a clip's volume is set again only when
    // the option changes.
    int optionApplied;
    float clipPriority, clipVolume;
};
// Gives usable values before the first Init: with no voice recorded, stopping or pausing the
// layers does nothing.
State s = [] {
    State v = {};
    for (int &x : v.voice) x = CROWDATMOS_NO_VOICE;
    for (float &w : v.weight) w = CROWDATMOS_NO_WEIGHT;
    v.calmFactor = 1.0f;
    v.setPieceFactor = 1.0f;
    v.swellRow = -1;
    return v;
}();
// The mood outlives a match: the next one starts with it.
int s_mood = CROWDATMOS_MOOD_CALM;

float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }
float Cube(float v) { return v * v * v; }
int CrowdOption() { return GameSettings_GetCrowdVolume(); }
// Calm layers fill every variant slot, excited layers only the first of each group.
int UsedSlot(int slot) { return slot < CROWDATMOS_CALM_LAYERS * CROWDATMOS_VARIANTS || slot % CROWDATMOS_VARIANTS == 0; }

// ---- excitement ---------------------------------------------------------------------------

float InPlayTarget()
{
    // Rates the current play from 0 to 1 out of the ball's position, the danger and the man on the
    // ball. Without a ball the position falls back to the origin.
    BallState *ball = MatchEntities_GetBall();
    const Vector4 b = ball ? *Ball_GetPosition(ball) : Vector4{};
    // 0 at one goal line and 1 at the other. The flip below turns it towards the goal that the
    // team in possession attacks.
    float p = (b.x / kPitchHalfLength + 1.0f) * 0.5f;
    const int team = Possession_GetTeam();
    if ((team == 0 || team == 1) && MatchEntities_GetAttackSign(team) < 0) p = 1.0f - p;
    // Lowest a quarter of the way up the pitch and rising towards both ends: p = 0 gives 1, 0.25
    // gives 0, 0.5 gives 0.33 and 1 gives 1. A ball close to the possessing team's own goal is
    // exciting too.
    float position = 0.0f;
    if (p < kPositionPivot)
        position = 1.0f - p / kPositionPivot;
    else if (p > kPositionPivot)
        position = (p - kPositionPivot) / (1.0f - kPositionPivot);
    position = Clamp01(position);
    if (std::fabs(b.x) >= kPitchHalfLength || std::fabs(b.z) >= kPitchHalfWidth) position *= kOffPitchPositionScale;
    // Play out wide counts a little less, down to 85% at the touchline.
    position = Clamp01(position * (1.0f - std::fabs(b.z / kPitchHalfWidth * kWidthDamping)));

    // Stays at this middling value when no team or no player has the ball.
    float holder = kHolderDefault;
    if (team == 0 || team == 1) {
        if (Footballer *f = Possession_GetHolder()) {
            const ManRef id = Footballer_GetId(f);
            holder = Clamp01(Threat_GetMan(id.team, id.slot) / kHolderThreatScale);
        }
    }
    const float threat = Clamp01(Threat_Rate(&b, b.x >= 0.0f ? 1 : -1) * kThreatScale);
    // The weights add up to the divisor (1 + 7 + 1 = 9), so full marks everywhere give exactly 1
    // and position dominates.
    const float combined = Clamp01((threat + kPositionWeight * position + holder) / kCombinedDivisor);

    float toward = 1.0f;
    if (SetPieceState_IsInProgress()) {
        const int type = SetPieceState_GetRestartType();
        toward = type >= 0 && type < kRestartTypes ? kSetPieceFactor[type] : 1.0f;
    }
    // Closes 3% of the gap per call, so a set piece dims the target gradually and open play brings
    // it back just as gradually. It moves only while the mood uses the in-play target.
    s.setPieceFactor += (toward - s.setPieceFactor) * kSetPieceStep;
    return s.setPieceFactor * combined;
}

void MoveExcitement(float target, float rate)
{
    // Rises follow the rate alone, while falls are also capped, so the crowd heats up quickly and
    // cools slowly. From 1.0 down to the floor takes about 40 s at the least.
    const float e = s.excitement;
    float next = e + (target - e) * rate;
    const float tps = FrameTiming_GetTicksPerSecond();
    // The cap is per call: at 50 ticks a second it is 0.0005. The fall per second therefore holds
    // only if this runs once per tick; without a tick rate the whole 0.025 is allowed in one call.
    const float limit = tps > 0.0f ? kExcitementFallPerSecond / tps : kExcitementFallPerSecond;
    if (e - next > limit) next = e - limit;
    if (next <= kExcitementFloor) next = kExcitementFloor;
    s.excitement = next;
}

void StepExcitement(int mood)
{
    // The mood indexes kMoods, so it is checked before the lookup.
    if (!s.excitementActive || mood < 0 || mood >= CROWDATMOS_MOODS) return;
    const MoodRow &row = kMoods[mood];
    switch (row.kind) {
    case TARGET_HOLD: return;
    case TARGET_FIXED: MoveExcitement(row.target, row.rate); return;
    case TARGET_IN_PLAY: MoveExcitement(InPlayTarget(), row.rate); return;
    case TARGET_CUTSCENE:
        MoveExcitement(Cutscene_IsPlaying() && Cutscene_GetEvent() == kCheeredCutsceneEvent ? kCheeredCutsceneTarget : 0.0f,
                       row.rate);
        return;
    }
}

// ---- swell --------------------------------------------------------------------------------

void StepSwell(int trigger)
{
    // Starts a swell if the trigger has a row, then moves the running one on, so it needs calls
    // without a matching trigger as well.
    if (!s.swellActive) return;
    const uint64_t now = Audio_GetTimeMs();
    for (int i = 0; i < CROWDATMOS_SWELL_ROWS; i++) {
        if (kSwells[i].trigger != trigger) continue;
        if (s.swellState != CROWDATMOS_SWELL_IDLE) {
            // A swell that may not be interrupted runs its full course; the new trigger is
            // dropped, not queued.
            if (s.swellRow >= 0 && !kSwells[s.swellRow].interruptible) break;
            // A swell already louder than the new row's level goes straight to that row's fall.
            s.swellState = s.swell > kSwells[i].level ? CROWDATMOS_SWELL_FALLING : CROWDATMOS_SWELL_RISING;
        } else {
            s.swellState = CROWDATMOS_SWELL_RISING;
        }
        s.swellRow = i;
        s.swellStart = now;
        break;
    }
    if (s.swellRow < 0) return;
    const SwellRow &row = kSwells[s.swellRow];
    const float elapsed = static_cast<float>(now - s.swellStart);
    if (s.swellState == CROWDATMOS_SWELL_RISING) {
        if (elapsed < static_cast<float>(row.riseMs)) {
            s.swell = row.level * elapsed / static_cast<float>(row.riseMs);
        } else {
            s.swell = row.level;
            s.swellState = CROWDATMOS_SWELL_FALLING;
        }
    } else if (s.swellState == CROWDATMOS_SWELL_FALLING) {
        // Timed from the swell's start, like the rise.
        if (elapsed < static_cast<float>(row.fallMs)) {
            s.swell = row.level * (1.0f - elapsed / static_cast<float>(row.fallMs));
        } else {
            s.swell = 0.0f;
            s.swellState = CROWDATMOS_SWELL_IDLE;
            // No row and the idle state go together; the early return above relies on it.
            s.swellRow = -1;
        }
    }
}

// ---- layers -------------------------------------------------------------------------------

void CrossFade()
{
    // Swaps the variant heard in all calm layers at once, so a short loop does not wear thin, and
    // leaves the result in the slot weights for CalmLayers.
    const uint64_t now = Audio_GetTimeMs();
    if (s.fadeState == CROWDATMOS_FADE_STEADY && now - s.lastPick > kVariantHoldMs) {
        // The result is thrown away, but the call still advances the random sequence that the
        // later picks draw from.
        CRand_Next();
        int next;
        do {
            // Drawn again until it differs, since fading a variant into itself would write the
            // same slot twice, the second time with the falling share.
            next = CRand_Next() % CROWDATMOS_VARIANTS;
        } while (next == s.currentVariant);
        s.newVariant = next;
        s.fadeState = CROWDATMOS_FADE_FADING;
        s.lastPick = now;
    }
    if (s.fadeState != CROWDATMOS_FADE_FADING) return;
    const float t = Clamp01(static_cast<float>(now - s.lastPick) * kVariantFadePerMs);
    // Eases out: halfway through the fade the new variant already has 1 - 0.5^3 = 0.875 of its
    // share.
    const float w = 1.0f - Cube(1.0f - t);
    for (int layer = 0; layer < CROWDATMOS_CALM_LAYERS; layer++) {
        const int base = layer * CROWDATMOS_VARIANTS;
        s.weight[base + s.newVariant] = Clamp01(w * CROWDATMOS_LAYER_GAIN) * kCalmLevel[layer];
        s.weight[base + s.currentVariant] = Clamp01((1.0f - w) * CROWDATMOS_LAYER_GAIN) * kCalmLevel[layer];
    }
    if (t >= 1.0f) {
        s.fadeState = CROWDATMOS_FADE_STEADY;
        // The new variant becomes current only once the old one has reached 0.
        s.currentVariant = s.newVariant;
    }
}

float MoodFactor(int mood) { return mood == CROWDATMOS_MOOD_FROZEN ? 0.0f : 1.0f; }

void SetVolume(int slot, float volume)
{
    // Slots without a voice are skipped, so callers may pass unused ones or ones whose voice
    // failed to start.
    if (s.voice[slot] != CROWDATMOS_NO_VOICE) Audio_SetVoiceVolume(s.voice[slot], volume);
}

void ExcitedLayers(int mood)
{
    // Maps the excitement to at most two neighbouring layers. Below 0.15 none of them sounds and
    // the calm layers keep their full factor.
    const float e = s.excitement;
    float w[3] = {0.0f, 0.0f, 0.0f};
    s.calmFactor = 1.0f;
    if (e >= kExcitedLow && e < kExcitedMid) {
        // At an excitement of 0.25, b is 0.4: the first excited layer enters with 0.4 and the calm
        // layers keep 0.6, each before the layer gain.
        const float b = (e - kExcitedLow) * kFirstBandSlope;
        w[0] = Clamp01(b * CROWDATMOS_LAYER_GAIN);
        s.calmFactor = Clamp01((1.0f - b) * CROWDATMOS_LAYER_GAIN);
    } else if (e >= kExcitedMid && e < kExcitedHigh) {
        const float c = 1.0f - (e - kExcitedMid) * kBandSlope;
        // Both curves bulge upwards, so the sound does not dip mid-fade: at 0.63, c is 0.5 and
        // both layers stand at 0.875.
        w[0] = 1.0f - Cube(1.0f - c);
        w[1] = 1.0f - Cube(c);
        s.calmFactor = 0.0f;
    } else if (e >= kExcitedHigh && e <= 1.0f) {
        const float d = 1.0f - (e - kExcitedHigh) * kBandSlope;
        w[1] = 1.0f - Cube(1.0f - d);
        w[2] = 1.0f - Cube(d);
        s.calmFactor = 0.0f;
    }
    const float option = static_cast<float>(CrowdOption()) / CROWDATMOS_EXCITED_OPTION_SCALE;
    for (int i = 0; i < 3; i++)
        SetVolume(kExcitedSlot[i], option * Clamp01(w[i] * MoodFactor(mood)) * kExcitedLevel[i]);
}

void CalmLayers(int mood)
{
    // Chooses among the calm layers by the swell, as ExcitedLayers does by the excitement. It must
    // run after CrossFade and ExcitedLayers, whose weights and calm factor it multiplies in.
    const float sw = s.swell;
    const float k = static_cast<float>(CrowdOption()) / CROWDATMOS_OPTION_MAX;
    float w[CROWDATMOS_CALM_LAYERS] = {0.0f, 0.0f, 0.0f};
    if (sw >= 0.0f && sw < kCalmMid) {
        w[0] = k;
    } else if (sw >= kCalmMid && sw < kCalmHigh) {
        // At a swell of 0.333, c is 0.5 and the first two layers both stand at 0.875; from about
        // 0.41 the second is alone.
        const float c = 1.0f - (sw - kCalmMid) * kBandSlope;
        w[0] = 1.0f - Cube(1.0f - c);
        w[1] = 1.0f - Cube(c);
    } else if (sw >= kCalmHigh && sw <= 1.0f) {
        const float d = 1.0f - (sw - kCalmHigh) * kBandSlope;
        w[1] = 1.0f - Cube(1.0f - d);
        w[2] = 1.0f - Cube(d);
    }
    for (int layer = 0; layer < CROWDATMOS_CALM_LAYERS; layer++) {
        const float gain = Clamp01(w[layer]) * MoodFactor(mood) * s.calmFactor * k;
        for (int v = 0; v < CROWDATMOS_VARIANTS; v++) {
            const int slot = layer * CROWDATMOS_VARIANTS + v;
            // The unset marker must not reach a volume, so any weight that is not positive counts
            // as silence.
            SetVolume(slot, gain * (s.weight[slot] > 0.0f ? s.weight[slot] : 0.0f));
        }
    }
}

// ---- clips --------------------------------------------------------------------------------

float OptionLevel(float volume)
{
    return static_cast<float>(CrowdOption()) * (1.0f / CROWDATMOS_OPTION_MAX) * volume * Audio_GetMixLevel(kMixLevelCrowd) *
           static_cast<float>(AUDIO_LEVEL_FULL);
}

void ClipEnded(int32_t)
{
    // The end callback handed to the channel. Whether the clip was stopped or ran out makes no
    // difference; the player is free for any priority again.
    s.clipPlaying = 0;
    s.clipHandle = nullptr;
    s.clipPriority = 0.0f;
    s.clipVolume = 0.0f;
}

void RefreshClipVolume()
{
    const int option = CrowdOption();
    if (option == s.optionApplied) return;
    // Noted even when nothing plays, because StartRow reads the current option for the next clip
    // itself.
    s.optionApplied = option;
    if (s.clipPlaying && s.clipHandle)
        SndStream_SetVolume(s.clipHandle, static_cast<int>(kClipMixScale * static_cast<float>(option) * s.clipVolume *
                                                           static_cast<float>(AUDIO_LEVEL_FULL) / CROWDATMOS_OPTION_MAX));
}

int StartRow(const ClipRow &row)
{
    // With extra 1 the remainder is 0 or 1. With -1 no random number is drawn.
    const int clip = row.extra == -1 ? row.first : row.first + CRand_Next() % (row.extra + 1);
    int level = static_cast<int>(OptionLevel(row.volume));
    if (CrowdOption() != 0 && (row.trigger == AUDIOTRIG_GOAL_0 || row.trigger == AUDIOTRIG_GOAL_1)) {
        // Goal clips play at twice the usual level, capped at full.
        level *= 2;
        if (level > AUDIO_LEVEL_FULL) level = AUDIO_LEVEL_FULL;
    }
    SoundHandle *handle = nullptr;
    // Clips are streamed from the chant archive unless the row has a key and names the effect
    // clip.
    if (row.key == CROWDATMOS_NO_KEY || row.first != CROWDATMOS_EFFECT_CLIP) {
        Stream *stream = Audio_GetStreamRecord(0);
        // Without an open stream on the crowd channel nothing starts, and the clip record stays as
        // it was.
        if (!Audio_ChannelHasSource(0) || stream == STREAM_NONE) return 0;
        const StreamSegment segment = {Audio_GetSegmentStart(AUDIO_CHANT_SLOT, clip),
                                       Audio_GetSegmentLength(AUDIO_CHANT_SLOT, clip)};
        handle = Stream_Restart(stream, level, CROWDATMOS_CLIP_PAN, CROWDATMOS_CLIP_RATE, nullptr, 0, &segment, 1, 0);
    } else {
        SoundPlayParams params;
        Audio_GetSoundParams(row.key, &params);
        params.volume = kClipMixScale * row.volume;
        handle = Audio_GetVoiceHandle(Audio_PlayVoice(row.key, &params));
    }
    if (!handle) return 0;
    // Binding the handle to channel 0 makes the channel report busy for this clip and call
    // ClipEnded when it is stopped.
    Audio_AttachChannel(0, ClipEnded, handle, nullptr);
    s.clipHandle = handle;
    s.clipPlaying = 1;
    s.clipPriority = row.priority;
    s.clipVolume = row.volume;
    return 1;
}

const ClipRow *FindClipRow(int trigger)
{
    for (const ClipRow &row : kClips)
        if (row.trigger == trigger) return &row;
    return nullptr;
}

// The channel reports a finished clip only as long as it is asked, and only
// a stop calls its end callback: a clip that has played out is stopped here,
// so the player does not hold its priority for the rest of the match.
void ReapClip()
{
    // The handle comparison keeps this from stopping something else that has since taken the
    // channel.
    if (s.clipPlaying && s.clipHandle && !SndStream_IsPlaying(s.clipHandle) && Audio_GetChannelHandle(0) == s.clipHandle)
        Audio_StopChannel(0);
}

void OfferClip(int trigger)
{
    if (!s.clipActive) return;
    RefreshClipVolume();
    const ClipRow *row = FindClipRow(trigger);
    if (!row) return;
    // A clip gets in when nothing plays, when it outranks the current one, or when both have the
    // top priority 1.0, so a goal can cut off an earlier goal's clip. Other ties leave the playing
    // clip alone.
    const int accept = !s.clipPlaying || s.clipPriority < row->priority || (s.clipPriority == 1.0f && row->priority == 1.0f);
    if (!accept) return;
    // With a probability of 0.25 the remainders 0 to 24 pass, 25 in 100. The draw comes after the
    // priority test, so a rejected clip uses no random number.
    if (row->probability != 1.0f && !(static_cast<float>(CRand_Next() % 100) * 0.01f < row->probability)) return;
    if (Audio_IsChannelBusy(0) && s.clipHandle) SndStream_Stop(&s.clipHandle);
    StartRow(*row);
}

} // namespace

void CrowdAtmosphere_Init()
{
    const int mood = s_mood;
    s = State{};
    s_mood = mood;
    // The reset leaves zeros, which would read as voice number 0, so the empty markers have to be
    // written before any layer starts. Voices from an earlier run must already be stopped, because
    // their numbers are forgotten here.
    for (int &v : s.voice) v = CROWDATMOS_NO_VOICE;
    for (float &w : s.weight) w = CROWDATMOS_NO_WEIGHT;
    s.calmFactor = 1.0f;
    s.layersActive = 1;
    s.excitementActive = 1;
    s.setPieceFactor = 1.0f;
    s.swellActive = 1;
    s.swellRow = -1;
    s.clipActive = 1;
    s.optionApplied = CrowdOption();
    s.active = 1;
    CrowdAtmosphere_StartLayers();
}

void CrowdAtmosphere_DeInit()
{
    // Stops the layers while their voice numbers are still known. The other values stay in place
    // until the next Init, though excitement and swell read as 0 once inactive.
    CrowdAtmosphere_StopLayers();
    s.layersActive = 0;
    s.excitementActive = 0;
    s.swellActive = 0;
    s.clipActive = 0;
    s.active = 0;
}

int CrowdAtmosphere_IsActive() { return s.active; }

void CrowdAtmosphere_OnTrigger(int trigger, int)
{
    if (!s.active) return;
    // Has to come before OfferClip, or a clip that has played out would still turn away those of
    // lower priority.
    ReapClip();
    // Set ahead of the switch, so a trigger that chooses a mood of its own still wins.
    if (SetPieceState_IsInProgress() && SetPieceState_GetRestartType() == RESTART_KICKOFF_PERIOD) s_mood = CROWDATMOS_MOOD_IN_PLAY;
    switch (trigger) {
    case AUDIOTRIG_REPLAY_WATCH_STARTS:
        s_mood = Replay_IsGoalReplay() || Competition_GetKind() == kGoalReplayCompetitionKind ? CROWDATMOS_MOOD_GOAL_REPLAY
                                                                                             : CROWDATMOS_MOOD_REPLAY;
        break;
    case AUDIOTRIG_REPLAY_WATCH_ENDS:
    case AUDIOTRIG_KICKOFF_AFTER_GOAL: s_mood = CROWDATMOS_MOOD_IN_PLAY; break;
    case AUDIOTRIG_PERIOD_END: s_mood = CROWDATMOS_MOOD_HUSH; break;
    case AUDIOTRIG_SHOOTOUT_OVER_0: s_mood = CROWDATMOS_MOOD_CUTSCENE; break;
    default: break;
    }
    // The order matters: excitement and swell are updated first, then the layers turn this step's
    // values into volumes.
    StepExcitement(s_mood);
    StepSwell(trigger);
    if (s.layersActive && s.layersStarted) {
        CrossFade();
        ExcitedLayers(s_mood);
        CalmLayers(s_mood);
    }
    // Clips are offered only in these moods; during replays, for example, a trigger still moves
    // the layers but starts no clip.
    if (s_mood == CROWDATMOS_MOOD_IN_PLAY || s_mood == CROWDATMOS_MOOD_HUSH || s_mood == CROWDATMOS_MOOD_CUTSCENE)
        OfferClip(trigger);
}

void CrowdAtmosphere_Pause()
{
    // Only fades the voices. They stay recorded, and the layers still count as started.
    for (int slot = 0; slot < CROWDATMOS_SLOTS; slot++)
        if (s.voice[slot] != CROWDATMOS_NO_VOICE) Audio_SetVoiceFade(s.voice[slot], AUDIO_FADE_OUT_4);
}

void CrowdAtmosphere_StartLayers()
{
    for (int slot = 0; slot < CROWDATMOS_SLOTS; slot++) {
        if (!UsedSlot(slot)) continue;
        const int layer = slot / CROWDATMOS_VARIANTS, variant = slot % CROWDATMOS_VARIANTS;
        // Keys are packed more tightly than slots, with one key per excited layer. With three
        // variants a layer, layer 4 sits in slot 12 but uses the first key + 9 + 1.
        const int key = CROWDATMOS_FIRST_LAYER_KEY + (layer < CROWDATMOS_CALM_LAYERS ? slot : kFirstExcitedLayer * CROWDATMOS_VARIANTS + (layer - kFirstExcitedLayer));
        SoundPlayParams params;
        Audio_GetSoundParams(key, &params);
        params.engineOption = kLayerEngineOption;
        // Every layer starts silent; the next trigger step sets the real volume.
        params.volume = 0.0f;
        const int voice = Audio_PlayVoice(key, &params);
        // A voice that failed to start is stored as the empty marker, and its slot simply stays
        // quiet.
        s.voice[slot] = voice >= 0 ? voice : CROWDATMOS_NO_VOICE;
        if (layer < CROWDATMOS_CALM_LAYERS)
            s.weight[slot] = variant == 0 ? kCalmLevel[layer] : 0.0f;
        else
            s.weight[slot] = kExcitedLevel[layer - kFirstExcitedLayer];
    }
    s.layersStarted = 1;
    s.fadeState = CROWDATMOS_FADE_STEADY;
    // Matches the weights above, where variant 0 alone is audible.
    s.currentVariant = 0;
}

void CrowdAtmosphere_StopLayers()
{
    for (int &voice : s.voice) {
        if (voice != CROWDATMOS_NO_VOICE) Audio_StopVoice(voice);
        // Clearing the number makes a second call harmless and keeps later volume changes off a
        // voice that is no longer ours.
        voice = CROWDATMOS_NO_VOICE;
    }
    s.layersStarted = 0;
}

int CrowdAtmosphere_AreLayersStarted() { return s.layersStarted; }

int CrowdAtmosphere_PlayClipByIndex(int clip)
{
    // Plays on request, without regard to mood, priority or probability. The number must be the
    // first clip of a row: 5 starts that row and may play 5 or 6, while 6 matches none and returns
    // 0.
    if (clip < 0 || clip >= CROWDATMOS_CLIPS) return 0;
    for (const ClipRow &row : kClips) {
        if (row.first != clip) continue;
        if (s.clipPlaying && s.clipHandle) SndStream_Stop(&s.clipHandle);
        return StartRow(row);
    }
    return 0;
}

float CrowdAtmosphere_GetExcitement() { return s.active && s.excitementActive ? s.excitement : 0.0f; }
float CrowdAtmosphere_GetSwell() { return s.active && s.swellActive ? s.swell : 0.0f; }

int CrowdAtmosphere_GetMood() { return s_mood; }
void CrowdAtmosphere_SetMood(int mood)
{
    // A number outside the mood table is ignored and the current mood stays.
    if (mood >= 0 && mood < CROWDATMOS_MOODS) s_mood = mood;
}

int CrowdAtmosphere_GetLayerVoice(int slot) { return slot >= 0 && slot < CROWDATMOS_SLOTS ? s.voice[slot] : CROWDATMOS_NO_VOICE; }
float CrowdAtmosphere_GetSlotWeight(int slot) { return slot >= 0 && slot < CROWDATMOS_SLOTS ? s.weight[slot] : CROWDATMOS_NO_WEIGHT; }
float CrowdAtmosphere_GetCalmFactor() { return s.calmFactor; }
float CrowdAtmosphere_GetSetPieceFactor() { return s.setPieceFactor; }
int CrowdAtmosphere_GetCurrentVariant() { return s.currentVariant; }
int CrowdAtmosphere_GetFadeState() { return s.fadeState; }
int CrowdAtmosphere_GetSwellState() { return s.swellState; }
// 0 means that no swell is running.
int CrowdAtmosphere_GetSwellTrigger() { return s.swellRow >= 0 ? kSwells[s.swellRow].trigger : 0; }
int CrowdAtmosphere_IsClipPlaying() { return s.clipPlaying; }
float CrowdAtmosphere_GetClipPriority() { return s.clipPriority; }
float CrowdAtmosphere_GetClipVolume() { return s.clipVolume; }
