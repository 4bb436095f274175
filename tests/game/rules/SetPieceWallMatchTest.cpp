// A free kick near goal through the real game frame: the defending team's
// wall men form up (each at his own pace) and stand, the man first in the
// wall holds his place, a kick predicted to cross the wall high makes the
// nearest man jump (or step aside when the ball passes beside the wall)
// half a second after it and the next man a tenth later, and a second after
// the kick the wall stops and lets its men go.
#include "game/actions/ActionHooks.h"
#include "game/actions/ManAction.h"
#include "game/match/Footballer.h"
#include "game/match/FootballerAnim.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchPhase.h"
#include "game/match/SetPieceState.h"
#include "game/rules/FreeKickWall.h"
#include "game/rules/Restart.h"
#include "game/rules/SetPieceSeq.h"
#include "tests/support/ForcedRestart.h"
#include "tests/support/MatchRun.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

constexpr int kAnimForm = FREEKICKWALL_MOVE_FORM;
constexpr int kAnimStand = FREEKICKWALL_MOVE_STAND;
constexpr int kAnimJump = FREEKICKWALL_MOVE_JUMP;
constexpr int kAnimStep = 1071; // what the side-step move plays
// Frames (20 ms of the test clock) by which the slowest forming (1.44 s of
// animation) is over with room to spare.
constexpr int kFormFrames = 110;

struct Member {
    int slot = -1;
    int formedAt = -1;    // first frame seen forming
    int stoodAt = -1;     // first frame seen standing after forming
    int reactedMs = -1;   // wall time when his jump or step began
    int reactedAnim = -1;
    Vector4 spot{};       // where he stood once formed
    float drift = 0.0f;   // farthest from that spot until the wall stopped
};

struct Wall {
    int team = -1;
    bool decided = false, testDrives = false, predicted = false, stopped = false;
    FreeKickWallPlan plan{};
    int nearestSlot = -1, secondSlot = -1;
    int stoppedFrame = -1, stoppedMs = -1, predictedFrame = -1;
    std::vector<Member> men;
    std::vector<int> freedAt; // per member: first frame after the stop without a wall step
};

// Where nothing in the game drives the wall yet, the test does it as the
// shape would: every tick inside the frame, after the one-shot actions of
// the frame start are dropped and before the executor runs. It rides on the
// action update's settle query, which runs once a tick.
bool s_testDrives = false;
int (*s_settleQuery)(ManRef *) = nullptr;

int DriveThenQuerySettle(ManRef *out)
{
    if (s_testDrives && FreeKickWall_IsActive()) {
        if (FreeKickWall_IsDone()) FreeKickWall_Stop();
        else FreeKickWall_Drive();
    }
    return s_settleQuery ? s_settleQuery(out) : 0;
}

void InstallWallDrive()
{
    if (ActionHooks_Get()->onBallEvalGetQueuedSettle == DriveThenQuerySettle) return;
    ActionHooks hooks = *ActionHooks_Get();
    s_settleQuery = hooks.onBallEvalGetQueuedSettle;
    hooks.onBallEvalGetQueuedSettle = DriveThenQuerySettle;
    ActionHooks_Set(&hooks);
}

} // namespace

TEST(SetPieceShapeMatchTest, ANearFreeKicksWallFormsJumpsAndLetsGo)
{
    ASSERT_FALSE(MatchRun_BuiltData().empty()) << "the default data set has not been built";
    std::vector<Wall> walls;
    Wall cur;
    bool inRestart = false;
    int forced = 0, prevState = -1;
    const int kForced = 5;
    MatchRun_Play(7u, 0, 40000, [&](int frame, int after) {
        if (!after) {
            InstallWallDrive();
            // A free kick 22 m out in front of goal, forced in open play
            // once the last one is over.
            const int state = MatchPhase_GetState();
            if (forced < kForced && frame > 600 && !inRestart && state == MATCHSTATE_IN_PLAY &&
                prevState == MATCHSTATE_IN_PLAY && !SetPieceState_IsInProgress() && !ForcedRestart_IsPending() &&
                (walls.empty() || walls.back().stoppedFrame < 0 || frame > walls.back().stoppedFrame + 250)) {
                const int team = forced % 2;
                ForcedRestart_Request(ForcedRestart{REQUEST_FREE_KICK_AT_SPOT, team, 1, MatchEntities_GetAttackSign(team),
                                                    Vector4{30.46f, 0.0f, 0.0f, 1.0f}, team});
                forced++;
            }
            prevState = state;
            return;
        }
        const int progress = SetPieceState_IsInProgress();
        if (progress && !inRestart && SetPieceState_GetRestartType() == RESTART_FREE_KICK_NEAR) {
            inRestart = true;
            cur = Wall{};
            cur.team = 1 - SetPieceState_GetTeam();
        }
        if (!inRestart) return;
        // The shape begins the wall when the men are in place; where nothing
        // in the game starts it yet, the test stands in for the shape.
        if (!cur.decided && SetPieceSeq_GetStage() == SETPIECESEQ_SET) {
            cur.decided = true;
            if (!FreeKickWall_IsActive()) {
                cur.testDrives = true;
                FreeKickWall_Setup(SetPieceState_GetTargetRecord(), cur.team);
            }
            for (int i = 0; i < FreeKickWall_GetMemberCount(); i++) {
                Member m;
                m.slot = FreeKickWall_GetMemberSlot(i);
                cur.men.push_back(m);
            }
            cur.freedAt.assign(cur.men.size(), -1);
        }
        s_testDrives = cur.testDrives;
        if (!cur.decided) return;
        if (!cur.predicted && FreeKickWall_IsPredicted()) {
            cur.predicted = true;
            cur.predictedFrame = frame;
            cur.plan = *FreeKickWall_GetPlan();
            cur.nearestSlot = FreeKickWall_GetMemberSlot(cur.plan.nearest);
            cur.secondSlot = FreeKickWall_GetMemberSlot(cur.plan.second);
        }
        const bool active = FreeKickWall_IsActive() != 0;
        for (size_t i = 0; i < cur.men.size(); i++) {
            Member &m = cur.men[i];
            const Footballer *f = MatchEntities_GetManChecked(cur.team, m.slot);
            if (!f) continue;
            const int anim = FootballerAnim_GetAnimId(f);
            const Vector4 *p = Footballer_GetPosition(f);
            if (!cur.stopped) {
                if (anim == kAnimForm && m.formedAt < 0) m.formedAt = frame;
                if (anim == kAnimStand && m.formedAt >= 0 && m.stoodAt < 0) {
                    m.stoodAt = frame;
                    m.spot = *p;
                }
                if (m.stoodAt >= 0) m.drift = std::max(m.drift, std::hypot(p->x - m.spot.x, p->z - m.spot.z));
                if (cur.predicted && m.reactedMs < 0 && (anim == kAnimJump || anim == kAnimStep)) {
                    m.reactedMs = FreeKickWall_GetElapsed();
                    m.reactedAnim = anim;
                }
            } else if (cur.freedAt[i] < 0 && ManAction_GetActionCode(f) != ACTION_WALL_MEMBER) {
                cur.freedAt[i] = frame;
            }
        }
        if (cur.decided && cur.predicted && !active && !cur.stopped) {
            cur.stopped = true;
            cur.stoppedFrame = frame;
            cur.stoppedMs = FreeKickWall_GetElapsed();
        }
        // Followed for a few seconds after the stop.
        if ((cur.stopped && frame > cur.stoppedFrame + 150) || (!progress && !cur.predicted && !active)) {
            walls.push_back(cur);
            inRestart = false;
        }
    });
    ASSERT_GE(walls.size(), 3u) << "the forced free kicks were taken";
    int reacted = 0, formedWalls = 0;
    for (size_t w = 0; w < walls.size(); w++) {
        const Wall &wall = walls[w];
        SCOPED_TRACE(testing::Message() << "free kick " << w << " against team " << wall.team);
        ASSERT_GE(wall.men.size(), 2u) << "a wall of men";
        EXPECT_LE(wall.men.size(), 6u);
        // Every man forms, then stands (unless the kick comes first: forming
        // takes at most 1.44 s of animation); they do not all finish together.
        int first = 1 << 30, last = -1, stood = 0;
        for (const Member &m : wall.men) {
            EXPECT_GE(m.formedAt, 0) << "slot " << m.slot << " formed";
            if (m.formedAt >= 0 && m.formedAt + kFormFrames < wall.predictedFrame) {
                EXPECT_GT(m.stoodAt, m.formedAt) << "slot " << m.slot << " stood after forming";
            }
            if (m.stoodAt < 0) continue;
            first = std::min(first, m.stoodAt);
            last = std::max(last, m.stoodAt);
            stood++;
        }
        formedWalls += stood >= 2;
        if (stood >= 2) {
            EXPECT_GT(last, first) << "the men finish forming at different times";
        }
        // The man first in the wall keeps his place.
        const Member &head = *std::min_element(wall.men.begin(), wall.men.end(),
                                                [](const Member &a, const Member &b) { return a.slot < b.slot; });
        EXPECT_LT(head.drift, 1.2f) << "slot " << head.slot << " held in the wall";
        ASSERT_TRUE(wall.predicted) << "the kick was predicted";
        ASSERT_TRUE(wall.stopped) << "the wall stopped";
        EXPECT_GT(wall.stoppedMs, FREEKICKWALL_DONE_MS);
        EXPECT_LE(wall.stoppedMs, FREEKICKWALL_DONE_MS + 3 * 28);
        for (size_t i = 0; i < wall.men.size(); i++)
            EXPECT_GE(wall.freedAt[i], 0) << "slot " << wall.men[i].slot << " free after the wall stopped";
        std::printf("free kick %zu: %zu men, crossing at %.2f m (%s), reacts %d\n", w, wall.men.size(),
                    wall.plan.crossY, wall.plan.inside ? "inside" : "beside", wall.plan.reacts);
        if (!wall.plan.reacts) {
            for (const Member &m : wall.men) EXPECT_LT(m.reactedMs, 0) << "slot " << m.slot << " reacted to a low kick";
            continue;
        }
        reacted++;
        for (const Member &m : wall.men) {
            if (m.slot == wall.nearestSlot) {
                EXPECT_EQ(m.reactedAnim, wall.plan.inside ? kAnimJump : kAnimStep);
                EXPECT_GE(m.reactedMs, FREEKICKWALL_NEAREST_MS);
                EXPECT_LE(m.reactedMs, FREEKICKWALL_NEAREST_MS + 3 * 28);
            } else if (m.slot == wall.secondSlot) {
                EXPECT_EQ(m.reactedAnim, kAnimJump);
                EXPECT_GE(m.reactedMs, FREEKICKWALL_SECOND_MS);
                EXPECT_LE(m.reactedMs, FREEKICKWALL_SECOND_MS + 3 * 28);
            } else {
                EXPECT_LT(m.reactedMs, 0) << "slot " << m.slot << " is neither of the two nearest";
            }
        }
    }
    EXPECT_GE(reacted, 1) << "a kick over the wall";
    EXPECT_GE(formedWalls, 1) << "a wall that stood before the kick";
}
