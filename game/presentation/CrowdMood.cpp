/*
 * Sets the reaction of both stands each frame from the latest goal, the presentation step and the
 * crowd's sound level. The scoring side persists between frames until a replay ends, and the
 * previous frame's replay state is kept to detect that moment.
 */
#include "game/presentation/CrowdMood.h"

#include "game/match/MatchStats.h"
#include "game/presentation/Presentation.h"
#include "game/presentation/audio/CrowdAtmosphere.h"
#include "game/presentation/replay/Replay.h"
#include "game/world/environment/Crowd.h"

namespace {
int s_noReplayLastFrame;
int s_scoringSide = 2;
// The crowd's excitement and swell together above this: the stands cheer.
constexpr float kRoarAbove = 0.65f;
} // namespace

void CrowdMood_Start()
{
    s_noReplayLastFrame = 0;
    s_scoringSide = 2;
}

void CrowdMood_Stop() {}

void CrowdMood_Update()
{
    const int replayNow = Replay_IsActive() != 0;
    // The first update after Start also lands here, as the flag starts at 0. No reaction is set in
    // this frame.
    if (!s_noReplayLastFrame && !replayNow) {
        // Back from a replay: the goal celebration is over.
        s_scoringSide = 2;
    } else if (s_noReplayLastFrame) {
        ManRef man{-1, -1};
        if (MatchStats_GetFrameEvent(&man) == MATCHEVENT_GOAL && (man.team == 0 || man.team == 1)) s_scoringSide = man.team;
        if (s_scoringSide == 2) {
            int mood = 0;
            if (Presentation_IsSceneRunning() && Presentation_GetStepKind() == PRESSTEP_REPLAY)
                mood = 2;
            else if (CrowdAtmosphere_GetExcitement() + CrowdAtmosphere_GetSwell() > kRoarAbove)
                mood = 1;
            // Without a scoring side both stands share one mood: 0.4 + 0.3 exceeds 0.65 and gives
            // 1.
            Crowd_SetReaction(0, mood);
            Crowd_SetReaction(1, mood);
        } else {
            // After a goal by team 1, stand 1 gets 2 and stand 0 gets 1.
            Crowd_SetReaction(s_scoringSide, 2);
            Crowd_SetReaction(1 - s_scoringSide, 1);
        }
    }
    s_noReplayLastFrame = replayNow ? 0 : 1;
}

int CrowdMood_GetScoringSide() { return s_scoringSide; }
