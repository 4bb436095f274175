// Frame profiler overlay: a bar of the frame's time split into coloured
// sections between markers set during the frame, measured against the frame
// budget, with the share used, the frame rate and the monitor refresh rate
// as text, and named counters drawn as bars. Positions are fractions of the
// back buffer.
#pragma once
#include <cstdint>

struct FontRecord;

struct ProfileParams {
    int32_t tag;
    int32_t targetRate; // frames per second, 50
    FontRecord *font;   // none
};

constexpr int PROFILE_MARKERS = 128;
constexpr int PROFILE_QUADS = 194;
constexpr int PROFILE_COUNTERS = 31;

struct ProfileMarker {
    uint64_t time;
    uint32_t colour;
};

struct ProfileCounter {
    char name[32];
    int32_t value;
    int32_t highest;
    float scale;
    uint32_t colour;
};

int32_t Profile_GetDefaults(ProfileParams *params);
// 0, or 1 when the device will not make the vertex buffer. Pushes Profile_DeInit.
int Profile_Init(ProfileParams *params);
void Profile_DeInit();
int Profile_IsInitialised();
void Profile_SetFont(FontRecord *font);

// Marker 0 at now; the frame's markers start again.
void Profile_BeginFrame(uint32_t colour);
// A marker at now while fewer than 128 exist.
void Profile_Mark(uint32_t colour);
void Profile_EndMark();
// The next Profile_EndFrame only closes the frame.
void Profile_SkipNextFrame();
// Closes the frame and draws its bar and texts.
void Profile_EndFrame();

// 0 with the counter's index, or 1 when all 31 are taken.
int Profile_AddCounter(int32_t *outIndex, const char *name, float scale, uint32_t colour);
// Adds to the counter; its name (null for an index out of range).
const char *Profile_AddToCounter(int32_t index, int32_t amount);
void Profile_ResetCounters();
// Draws every counter's row; then all values are 0.
void Profile_DrawCounters();

// (end - start) / frequency x 1000, the counts given as 32-bit halves.
float Profile_GetMilliseconds(uint32_t startLow, uint32_t startHigh, uint32_t endLow, uint32_t endHigh);

// What the last frame showed: the share of the budget used (percent), the
// right end of the bar (screen fraction) and the frame budget in ms.
float Profile_GetPercentUsed();
float Profile_GetBarEnd();
float Profile_GetBudgetMs();
const ProfileCounter *Profile_GetCounter(int32_t index);
