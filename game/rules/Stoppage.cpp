/*
 * Keeps one shared record of a request to stop play and of how play resumes. A request raises both
 * a latch, which the first Stoppage_TakeLatch consumes, and an active mark, which stays until
 * Stoppage_ClearActive. The two in-play marks set the active mark without the latch.
 */
#include "game/rules/Stoppage.h"

#include "game/match/MatchPhase.h"

namespace {
struct StoppageRecord {
    int enabled, option, latch, active, event, parameter, resumeMode;
};
StoppageRecord s = {1, 0, 0, 0, 0, 0, 0};
} // namespace

// The active mark, event and parameter keep their values here.
void Stoppage_Reset()
{
    s.enabled = 1;
    s.latch = 0;
    s.option = 0;
    s.resumeMode = STOPPAGE_RESUME_UNSET;
}

void Stoppage_Disable()
{
    s.enabled = 0;
    s.latch = 0;
}

void Stoppage_Request(int parameter)
{
    s.latch = 1;
    s.active = 1;
    s.event = 9;
    s.parameter = parameter;
    s.resumeMode = parameter ? STOPPAGE_RESUME_SET_PIECE : STOPPAGE_RESUME_NO_SET_PIECE;
}

void Stoppage_ResolveResumeMode()
{
    s.resumeMode = s.option == 0 ? STOPPAGE_RESUME_SET_PIECE : STOPPAGE_RESUME_NO_SET_PIECE;
}
void Stoppage_SetOption(int value) { s.option = value; }

void Stoppage_MarkResume2InPlay()
{
    if (MatchPhase_GetState() != MATCHSTATE_IN_PLAY) return;
    s.active = 1;
    s.resumeMode = STOPPAGE_RESUME_NO_SET_PIECE;
}

void Stoppage_MarkResume1InPlay()
{
    if (MatchPhase_GetState() != MATCHSTATE_IN_PLAY) return;
    s.active = 1;
    s.resumeMode = STOPPAGE_RESUME_SET_PIECE;
}

void Stoppage_ClearActive() { s.active = 0; }

// Copied before clearing, so a second call returns 0 until the next request.
int Stoppage_TakeLatch()
{
    const int latch = s.latch;
    s.latch = 0;
    return latch;
}

int Stoppage_GetResumeMode() { return s.resumeMode; }
int Stoppage_IsActive() { return s.active; }
