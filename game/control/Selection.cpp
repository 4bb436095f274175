#include "game/control/Selection.h"

#include "game/common/Tweak.h"
#include "game/control/ActiveMan.h"
#include "game/control/Equations.h"
#include "game/match/Footballer.h"

namespace {

constexpr int kDisallowEntries = 22;

struct DisallowEntry {
    const Footballer *man;
    int reason;
    float time; // seconds left
};

// The disallow list counts down 0.02 s per frame.
constexpr float kDisallowStep = 0.02f;

DisallowEntry s_disallow[kDisallowEntries];

DisallowEntry *EntryOf(const Footballer *f)
{
    for (DisallowEntry &e : s_disallow)
        if (e.man == f) return &e;
    return nullptr;
}

} // namespace

void Selection_Init()
{
    for (DisallowEntry &e : s_disallow) e = DisallowEntry{nullptr, -1, 0.0f};
}

int Selection_GetFlag1(int, const Footballer *) { return 0; }

float Selection_GetDisallowBaseTime(int reason)
{
    switch (reason > 8 || reason < 0 ? 4 : reason) {
    case 0: return g_tweak.justBeenSlideTackled;
    case 1: return g_tweak.justDoneSlideTackle;
    case 2: return g_tweak.justKickedBall;
    case 4: return g_tweak.justBeenTackled;
    case 5: return g_tweak.justDoneHeadOrVolley;
    case 6: case 7: return 0.9f;
    case 8: return 20.0f;
    default: return 0.0f;
    }
}

float Selection_DisallowMan(const Footballer *f, int reason)
{
    if (!f) return 0.0f;
    reason = reason > 8 || reason < 0 ? 4 : reason;
    DisallowEntry *e = EntryOf(f);
    if (!e) e = EntryOf(nullptr);
    if (!e) return 0.0f;
    const float p = g_tweak.v33BasePercentOfRecoveryTime / 100.0f;
    const float a = Equations_GetAttribute(f, 7);
    const float time = Selection_GetDisallowBaseTime(reason) * (p + a * 0.01f * (1.0f - p));
    if (time > 0.01f) *e = DisallowEntry{f, reason, time};
    return time;
}

void Selection_UpdateDisallowed()
{
    for (DisallowEntry &e : s_disallow) {
        if (!e.man) continue;
        e.time -= kDisallowStep;
        if (e.time <= 0.0f) e = DisallowEntry{nullptr, -1, 0.0f};
    }
}

int Selection_IsUnselectable(const Footballer *f) { return f && EntryOf(f) ? 1 : 0; }

int Selection_IsControlled(const Footballer *f)
{
    return f ? ActiveMan_IsHumanControlled(Footballer_GetTeam(f), Footballer_GetSlot(f)) : 0;
}

int Selection_GetDisallowReason(const Footballer *f)
{
    const DisallowEntry *e = f ? EntryOf(f) : nullptr;
    return e ? e->reason : -1;
}

void Selection_NoteEvent(int) {}

void Selection_UpdateArrows() { Selection_UpdateDisallowed(); }
void Selection_RenderMarkers() {}

int Selection_GetTargetPoint(const Footballer *, Vector4 *) { return 0; }

int Selection_GetDisallowFrames(float seconds)
{
    // Counted the way the list runs down, so a lockout and anything timed
    // by it end on the same frame.
    int frames = 0;
    for (float t = seconds; t > 0.0f && frames < 100000; t -= kDisallowStep) frames++;
    return seconds > 0.01f ? frames : 0;
}

void Selection_NextCandidate(const Footballer *) {}
