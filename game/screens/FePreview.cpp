#include "game/screens/FePreview.h"

#include "Core/system/CRand.h"
#include "game/characters/Kit.h"
#include "game/screens/CustPlayEd.h"

#include <cmath>
#include <cstring>

namespace {
constexpr float kTiny = 1.0f / 8388608.0f; // 2^-23

const FePreviewPreset kDefaults[FEPREVIEW_PRESETS] = {
    {{0, 1, 0}, {-0.2f, 0}, {-0.85f, 0}, 4.5f, 0, {0, 0}},
    {{0, 1, 0}, {-0.2f, 0}, {-0.44f, 0.8f}, 2, 0, {0, 0}},
    {{0, 1, 0}, {0.859f, 0}, {1.9f, 0.339f}, 6.14f, 0, {1, 0}},
    {{0, 1, 0}, {-0.859f, 0}, {-2, 0.339f}, 6.14f, 0, {1, 0}},
    {{0, 1.1f, 0}, {-0.93f, 0}, {-1.1f, 0.007f}, 5.1f, 0.22f, {1, 1}},
    {{0, 1.1f, 0}, {-1.0399f, 0}, {-1.1f, -0.0609f}, 4.43f, 0.22f, {1, 1}},
    {{0, 1.1f, 0}, {-0.94f, 0}, {-4.98f, -1.68f}, 15.86f, 0.22f, {1, 1}},
    {{0, 1.1f, 0}, {-0.94f, 0}, {-5.06f, 1.3f}, 15.86f, 0.22f, {1, 1}},
    {{0, 1.1f, 0}, {-1.0399f, 0}, {-0.5f, 0.598f}, 2, 0.22f, {1, 1}},
    {{0, 1.1f, 0}, {-1.0399f, 0}, {-0.5f, 0.465f}, 2, 0.22f, {1, 1}},
    {{0, 1.1f, 0}, {-1.0399f, 0}, {-0.5f, 0.439f}, 2, 0.22f, {1, 1}},
    {{0, 1.1f, 0}, {-1.0399f, 0}, {-0.5f, 0.38f}, 2, 0.22f, {1, 1}},
    {{0, 1.1f, 0}, {-1.0399f, 0}, {-0.5f, 0.32f}, 2, 0.22f, {1, 1}},
    {{0, 1.1f, 0}, {-0.94f, 0}, {-4.8f, -1.51f}, 15.86f, 0.22f, {1, 1}},
    {{0, 1.1f, 0}, {-0.94f, 0}, {-4.8f, -1.84f}, 15.86f, 0.22f, {1, 1}},
    {{0, 1.1f, 0}, {-0.74f, 0}, {-2.939f, -0.003f}, 5.1f, 0.22f, {1, 1}},
    {{0, 1.1f, 0}, {-1.0399f, 0}, {-3.539f, -0.0609f}, 4.43f, 0.22f, {1, 1}},
    {{0, 1.1f, 0}, {-0.94f, 0}, {-4.88f, -1.79f}, 15.86f, 0.22f, {1, 1}},
    {{0, 1.1f, 0}, {2.790097f, 0}, {-0.38f, 0.23f}, 2, 0.22f, {1, 1}},
    {{0, 1.1f, 0}, {-0.93f, 0}, {-6.11f, -2.55f}, 18.66f, 0.22f, {1, 1}},
    {{0, 1.1f, 0}, {-0.93f, 0}, {-1.07f, -0.03f}, 5.22f, 0.22f, {1, 1}},
    {{0, 1.1f, 0}, {-0.94f, 0}, {-5.02f, -1.95f}, 16.71f, 0.22f, {1, 1}},
};

// The looks' four values, in look order.
const int16_t kLooks[FEPREVIEW_LOOKS][4] = {
    {0, 10, 25, 100}, {97, 79, 5, 24},  {97, 75, 32, 24}, {3, 93, 49, 6},   {3, 74, 94, 40},
    {4, 48, 88, 100}, {3, 62, 100, 43}, {1, 85, 100, 43}, {97, 100, 80, 87},
};
// The first tint word of each of the six colour groups.
const int kLookGroups[6] = {6, 15, 20, 26, 31, 36};

struct Row {
    Man *model;
    int blinkFrames;  // frames since the last blink ended
    int blinkFrame;   // frame of the running blink, 0 none
    float blink;
    int32_t player;
    int refresh;
    int restart;
    int rebuilds;
    FePreviewCamera camera;
    int idle;         // the idle playing now
    int cycleLeft;    // 43s left before 45 in the long cycle
};

struct State {
    int running;
    int drawing;
    int faceLayerPass = 1;
    FePreviewCameraOverride override;
    int lastPreset;
    FePreviewPreset presets[FEPREVIEW_PRESETS];
    Row rows[FEPREVIEW_ROWS];
};
State s;

bool ValidRow(int row) { return row >= 0 && row < FEPREVIEW_ROWS; }

bool LongCycle()
{
    return s.lastPreset == 6 || s.lastPreset == 7 || s.lastPreset == 13 || s.lastPreset == 19;
}

float Ease(float c, float t, float k)
{
    if (std::fabs(c) < kTiny) c = 0.0f;
    return (c + t * k) / (1.0f + k);
}

// N = rand % 10 + 15: 43 plays N - 1 times (the first counted here), then 45, then 46.
void NewCycle(Row &r) { r.cycleLeft = CRand_Next() % 10 + 15 - 2; }
} // namespace

void FePreview_Init()
{
    s.running = 1;
    s.drawing = 1;
    for (Row &r : s.rows) {
        r = Row{};
        r.player = FEPREVIEW_NO_PLAYER;
        r.camera.easing = FEPREVIEW_EASING;
    }
    FePreview_Reset();
    for (int row = 0; row < FEPREVIEW_ROWS; row++) FePreview_SetCameraPreset(row, 0, 0, FEPREVIEW_EASING);
}

void FePreview_Shutdown()
{
    s.running = 0;
    s.drawing = 0;
    for (Row &r : s.rows) r.model = nullptr;
}

int FePreview_IsRunning() { return s.running; }

void FePreview_Reset()
{
    std::memcpy(s.presets, kDefaults, sizeof s.presets);
    for (int row = 0; row < FEPREVIEW_ROWS; row++) FePreview_UpdateCamera(row);
    CustPlayEd_ResetTurn();
    for (Row &r : s.rows) r.refresh = 1, r.restart = 1;
}

Man *FePreview_GetModel(int row) { return ValidRow(row) ? s.rows[row].model : nullptr; }

void FePreview_SetHomeKit(Man *man, int32_t)
{
    // The footballers are not built yet: there is no kit to dress.
    (void)man;
}

void FePreview_SetPlayer(int row, int32_t playerId)
{
    if (!ValidRow(row)) return;
    Row &r = s.rows[row];
    if (r.player == playerId && !r.refresh) return;
    r.player = playerId;
    r.refresh = 0;
    r.rebuilds++;
}

int32_t FePreview_GetPlayer(int row) { return ValidRow(row) ? s.rows[row].player : FEPREVIEW_NO_PLAYER; }
int FePreview_GetRebuildCount(int row) { return ValidRow(row) ? s.rows[row].rebuilds : 0; }

void FePreview_SetCameraPreset(int row, int preset, int ease, float easing)
{
    if (!ValidRow(row) || preset < 0 || preset >= FEPREVIEW_PRESETS) return;
    FePreviewCamera &c = s.rows[row].camera;
    const FePreviewPreset &p = s.presets[preset];
    std::memcpy(c.targetLookAt, p.lookAt, sizeof c.targetLookAt);
    std::memcpy(c.targetAngles, p.angles, sizeof c.targetAngles);
    std::memcpy(c.targetOffsets, p.offsets, sizeof c.targetOffsets);
    c.targetDistance = p.distance;
    c.easing = easing;
    if (ease == 0) {
        std::memcpy(c.lookAt, c.targetLookAt, sizeof c.lookAt);
        std::memcpy(c.angles, c.targetAngles, sizeof c.angles);
        std::memcpy(c.offsets, c.targetOffsets, sizeof c.offsets);
        c.distance = c.targetDistance;
    }
    s.lastPreset = preset;
    s.drawing = s.running;
}

int FePreview_GetLastPreset() { return s.lastPreset; }
const FePreviewCamera *FePreview_GetCamera(int row) { return ValidRow(row) ? &s.rows[row].camera : nullptr; }
const FePreviewPreset *FePreview_GetPreset(int preset)
{
    return preset >= 0 && preset < FEPREVIEW_PRESETS ? &s.presets[preset] : nullptr;
}

void FePreview_UpdateCamera(int row)
{
    if (!ValidRow(row)) return;
    FePreviewCamera &c = s.rows[row].camera;
    const float k = c.easing;
    for (int i = 0; i < 3; i++) c.lookAt[i] = Ease(c.lookAt[i], c.targetLookAt[i], k);
    for (int i = 0; i < 2; i++) c.offsets[i] = Ease(c.offsets[i], c.targetOffsets[i], k);
    // The orientation turns half as fast as the other values.
    for (int i = 0; i < 2; i++) c.angles[i] += (c.targetAngles[i] - c.angles[i]) * (k * 0.5f);
    c.distance = Ease(c.distance, c.targetDistance, k);
}

int FePreview_NextIdle(int row)
{
    if (!ValidRow(row)) return FEPREVIEW_ANIM_IDLE;
    Row &r = s.rows[row];
    if (!LongCycle()) {
        r.restart = 0;
        return r.idle = FEPREVIEW_ANIM_IDLE;
    }
    if (r.restart) {
        r.restart = 0;
        NewCycle(r);
        return r.idle = FEPREVIEW_ANIM_IDLE;
    }
    if (r.idle == FEPREVIEW_ANIM_IDLE && r.cycleLeft > 0) {
        r.cycleLeft--;
        return r.idle = FEPREVIEW_ANIM_IDLE;
    }
    if (r.idle == FEPREVIEW_ANIM_IDLE) return r.idle = FEPREVIEW_ANIM_IDLE_LOOK;
    if (r.idle == FEPREVIEW_ANIM_IDLE_LOOK) return r.idle = FEPREVIEW_ANIM_IDLE_END;
    NewCycle(r);
    return r.idle = FEPREVIEW_ANIM_IDLE;
}

void FePreview_Draw(int row, int)
{
    if (!ValidRow(row) || !s.drawing) return;
    FePreview_UpdateCamera(row);
    if (row == 0) CustPlayEd_ApplyTurn();
}

void FePreview_ApplyLook(int16_t *headParams, int look)
{
    if (!headParams || look < 0 || look >= FEPREVIEW_LOOKS) return;
    for (int group : kLookGroups)
        for (int k = 0; k < 4; k++) headParams[group + k] = kLooks[look][k];
}

void FePreview_BlinkStep(int row)
{
    if (!ValidRow(row)) return;
    Row &r = s.rows[row];
    if (r.blinkFrame == 0) {
        if (++r.blinkFrames > FEPREVIEW_BLINK_WAIT && CRand_Next() <= FEPREVIEW_BLINK_CHANCE) r.blinkFrame = 1;
        else return;
    } else {
        r.blinkFrame++;
    }
    // Up by 0.1 to 1 at the middle frame, then down to 0 at the last.
    const int half = FEPREVIEW_BLINK_FRAMES / 2;
    r.blink = r.blinkFrame <= half ? 0.1f * (float)r.blinkFrame : 0.1f * (float)(FEPREVIEW_BLINK_FRAMES - r.blinkFrame);
    if (r.blinkFrame >= FEPREVIEW_BLINK_FRAMES) {
        r.blink = 0.0f;
        r.blinkFrame = 0;
        r.blinkFrames = 0;
    }
}

float FePreview_GetBlinkWeight(int row) { return ValidRow(row) ? s.rows[row].blink : 0.0f; }

void FePreview_SetFaceLayerPass(int on) { s.faceLayerPass = on; }
int FePreview_GetFaceLayerPass() { return s.faceLayerPass; }

void FePreview_SetScreenOffsets(float x, float y)
{
    for (Row &r : s.rows) {
        r.camera.offsets[0] = r.camera.targetOffsets[0] = x;
        r.camera.offsets[1] = r.camera.targetOffsets[1] = y;
    }
}

void FePreview_ResetScreenOffsets() { FePreview_SetScreenOffsets(FEPREVIEW_OFFSET_RESET_X, FEPREVIEW_OFFSET_RESET_Y); }

void FePreview_SetCameraOverride(const FePreviewCameraOverride *values)
{
    if (values) s.override = *values;
}

void FePreview_GetCameraOverride(FePreviewCameraOverride *out)
{
    if (out) *out = s.override;
}

void FePreview_SetCameraOverrideFlag(int on) { s.override.flag = on; }
int FePreview_GetCameraOverrideFlag() { return s.override.flag; }
