/*
 * Picks one duel pair per frame, the man on the ball and his nearest opponent, and turns it into
 * actions posted on those men. Shield_Update finds the pair, moves the duel roles over to it and
 * stores it in the shared state, then runs the stance, the contest and the follow-ups in that
 * order. The range test, the pair facing test and the animation choice read that stored pair
 * rather than searching again, so they answer for the last update. The animation choice turns the
 * bearing between the two men into a row of a table.
 */
#include "game/actions/Shield.h"

#include "Core/system/CRand.h"
#include "game/actions/ActionHooks.h"
#include "game/actions/AnimProp.h"
#include "game/actions/ManAction.h"
#include "game/common/Tweak.h"
#include "game/data/MatchPlayer.h"
#include "game/match/ActionPlan.h"
#include "game/match/Angle.h"
#include "game/match/Footballer.h"
#include "game/match/FootballerAnim.h"
#include "game/match/MatchEntities.h"
#include "game/match/Possession.h"

#include <cmath>

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kToDegrees = 57.29578f;

struct Row {
    int anim;
    float from, to; // degrees, [from, to)
};

// The stance rows hold whole animation ids, while the family rows hold offsets, so
// Shield_AnimForBearing adds a base of 0 here.
const Row kStance[6] = {{1260, -180.0f, -167.5f}, {1261, 167.5f, 180.0f},  {1262, -167.5f, -122.5f},
                        {1263, 122.5f, 167.5f},   {1264, -122.5f, 0.0f},   {1265, 0.0f, 122.5f}};
// The intervals of the challenger families; the family's first animation
// is added to the row's offset.
const Row kFamily[6] = {{0, -22.5f, 0.0f},   {1, 0.0f, 22.5f},    {2, -67.5f, -22.5f},
                        {3, 22.5f, 67.5f},   {4, -180.0f, -67.5f}, {5, 67.5f, 180.0f}};

// The pair is kept between frames so that the next update can take the roles off the men who held
// them.
struct State {
    Footballer *ballMan;
    Footballer *challenger;
};
State s = {nullptr, nullptr};

int AnimOf(const Footballer *f) { return f ? FootballerAnim_GetAnimId(f) : ACTION_NO_ANIM; }
bool Has(const Footballer *f, int property) { return f && AnimProp_HasFlag(AnimOf(f), property); }
bool Turned(const Footballer *f) { return Has(f, SHIELD_PROP_TURNED_A) || Has(f, SHIELD_PROP_TURNED_B); }

float Distance(const Footballer *a, const Footballer *b)
{
    return ActionHooks_Get()->challengeEvalGetDistance(a, b);
}

// Attributes are looked up by side, so the footballer's team index has to be converted first.
int Attribute(const Footballer *f, int n)
{
    return MatchPlayer_GetAttribute(MatchEntities_TeamToSide(Footballer_GetTeam(f)), Footballer_GetSlot(f), n);
}

// p / (p + q) beats a uniform draw; an empty sum is an even chance.
bool WinsDraw(int p, int q)
{
    // With p 60 and q 40 the share is 0.6, so the draw is won when the random fraction falls below
    // 0.6.
    const float share = p + q != 0 ? (float)p / (float)(p + q) : 0.5f;
    return share > (float)CRand_Next() / (float)CRAND_MAX;
}

bool IsOneOf(int code, const int *codes, int n)
{
    for (int i = 0; i < n; i++)
        if (codes[i] == code) return true;
    return false;
}

void Post(Footballer *f, int code)
{
    ManAction_ClearPending(f);
    ManAction_PostAction(f, code);
}

Footballer *NearestOpponent(const Footballer *ballMan)
{
    if (!ballMan) return nullptr;
    Footballer *best = nullptr;
    // Starting from the radius makes it the limit as well: a man at exactly 2 m is not taken, and
    // of two equally near men the first visited stays.
    float bestD = SHIELD_SEARCH_RADIUS;
    ManIterator it;
    for (Footballer *f = MatchEntities_FirstActiveMan(&it); f; f = MatchEntities_NextActiveMan(&it)) {
        if (Footballer_GetTeam(f) == Footballer_GetTeam(ballMan)) continue;
        const float d = Distance(ballMan, f);
        if (d < bestD) {
            bestD = d;
            best = f;
        }
    }
    return best;
}

// The stance starts only from an idle code or from standing with the ball without the holder
// property, and a pending request is left alone.
void Shield_StartStance(Footballer *ballMan, Footballer *c)
{
    if (!ballMan || !c || ManAction_IsRequestPending(ballMan)) return;
    const int code = Footballer_GetActionCode(ballMan);
    const bool idle = code == 0 || (code == ACTION_STAND_WITH_BALL && !Has(ballMan, SHIELD_PROP_HOLDER));
    if (!idle || !Turned(ballMan)) return;
    if (!(Distance(ballMan, c) < SHIELD_STANCE_DISTANCE)) return;
    Post(ballMan, ACTION_SHIELD_STANCE);
}

// True when both men point roughly the same way with the challenger behind: his movement must aim
// within 45 degrees of the ball man and the two headings must differ by less than 45 degrees.
bool Shield_BackTurned(const Footballer *ballMan, const Footballer *c)
{
    if (!Turned(ballMan) && !Has(ballMan, SHIELD_PROP_TURNED_C)) return false;
    const Vector4 *dir = ManAction_GetDirection(c);
    // A challenger without a direction has no angle to compare, so he skips this test and is
    // judged by the headings alone.
    if (dir->x != 0.0f || dir->z != 0.0f) {
        const Vector4 *p = Footballer_GetPosition(ballMan), *q = Footballer_GetPosition(c);
        const float toBallMan = atan2f(p->z - q->z, p->x - q->x);
        if (!(fabsf(Angle_Wrap(atan2f(dir->z, dir->x) - toBallMan)) < kPi / 4.0f)) return false;
    }
    if (!(fabsf(Angle_Wrap(Footballer_GetHeading(ballMan) - Footballer_GetHeading(c))) < kPi / 4.0f)) return false;
    return !Shield_Faces(ballMan, c);
}

// The range test reads the stored pair and not the arguments, so the pair must be stored before
// this runs. A ball man already in a shielding animation only slows the challenger down; no
// contest is drawn then.
void Shield_Contest(Footballer *ballMan, Footballer *c)
{
    if (!c || !Shield_IsInRange()) return;
    const int a = Footballer_GetActionCode(c);
    if (Has(ballMan, SHIELD_PROP_SHIELDING_A) || Has(ballMan, SHIELD_PROP_SHIELDING_B)) {
        int to = 0;
        if (a == ACTION_SPRINT_REQUEST || a == ACTION_SPRINT_SUPPORT_REQUEST || a == ACTION_DEFENDER_SPRINT)
            to = ACTION_DEFENDER_RUN;
        else if (a == ACTION_SUPPORT_SPRINT_BUTTON_REQUEST) to = ACTION_SUPPORT_REQUEST;
        else if (a == ACTION_SPRINT) to = ACTION_RUN;
        else if (a == ACTION_DEFENDER_SPRINT_TURN) to = ACTION_DEFENDER_RUN_TURN;
        // Zero means the challenger's code has no slower counterpart here, and he carries on as he
        // is.
        if (to) {
            Post(c, to);
            if (to == ACTION_DEFENDER_RUN || to == ACTION_DEFENDER_RUN_TURN) Footballer_SetActionForced(c, 1);
        }
        return;
    }
    if (Shield_BackTurned(ballMan, c)) {
        static const int kRequests[] = {65, 66, 67, 68, 69, 70, 71, 72, 74, 75, 79, 83, 85};
        static const int kActions[] = {0, 74, 75, 128, 129, 131, 132};
        // A pending request is judged instead of the current action. The counts passed must follow
        // the arrays when codes are added.
        const bool ok = ManAction_IsRequestPending(c) ? IsOneOf(ManAction_GetRequestCode(c), kRequests, 13)
                                                      : IsOneOf(a, kActions, 7);
        if (!ok) return;
        // Indexed by the ShieldContest values, so the order of the two must stay the same.
        static const int kPosted[4] = {ACTION_SHIELD_CONTEST_LOST, ACTION_SHIELD_NO_CONTEST,
                                       ACTION_SHIELD_CONTEST_HELD, ACTION_SHIELD_CONTEST_ROUND};
        Post(c, kPosted[Shield_ContestResult(ballMan, c)]);
        return;
    }
    if (Has(c, SHIELD_PROP_CHALLENGING)) {
        if (a == ACTION_RUN) ManAction_PostAction(c, ACTION_RUN_SHIELDED);
        else if (a == ACTION_SPRINT) ManAction_PostAction(c, ACTION_SPRINT_SHIELDED);
    }
}

// Goes through the active men and not just the pair, so a man who has left the duel still gets his
// ending action once his animation is finishing. Held goes before round if an animation has both
// properties.
void Shield_FollowUps()
{
    ManIterator it;
    for (Footballer *f = MatchEntities_FirstActiveMan(&it); f; f = MatchEntities_NextActiveMan(&it)) {
        const bool held = Has(f, SHIELD_PROP_FOLLOW_HELD), round = Has(f, SHIELD_PROP_FOLLOW_ROUND);
        if (!held && !round) continue;
        if (!AnimProp_IsCurrentFinishing(Footballer_GetMan(f))) continue;
        Post(f, held ? ACTION_SHIELD_CONTEST_HELD_END : ACTION_SHIELD_CONTEST_ROUND_END);
    }
}

bool BrainIs(const Footballer *f, int mask) { return (Footballer_GetBrainState(f) & mask) != 0; }

} // namespace

// Falls through weaker and weaker evidence: holder, contact man, receiver or race winner, then the
// lowest reach index among the listed men, their lowest intercept index, and at last the lowest
// intercept index among the active men. On equal indices the man found first stays.
Footballer *Shield_FindBallMan()
{
    if (Possession_HasHolder() && Possession_GetHolder()) return Possession_GetHolder();
    if (Possession_HasContactMan() && Possession_GetContactMan()) return Possession_GetContactMan();
    Footballer *listed[22];
    int n = 0;
    ManIterator it;
    for (Footballer *f = MatchEntities_FirstActiveMan(&it); f; f = MatchEntities_NextActiveMan(&it)) {
        if (BrainIs(f, BRAIN_RECEIVER | BRAIN_AFTER_TOUCH)) return f;
        // The race winner is returned as soon as one such man is met, before later men are checked
        // for the receiver states.
        if (BrainIs(f, BRAIN_AIR | BRAIN_CHASER)) {
            if (Footballer *w = ActionHooks_Get()->playerAIGetBallRaceWinner()) return w;
        }
        if (BrainIs(f, BRAIN_LOOSE | BRAIN_LOOSE_ASSIST | BRAIN_AIR | BRAIN_CHASER | BRAIN_HUMAN_CHASER) && n < 22)
            listed[n++] = f;
    }
    Footballer *best = nullptr;
    int bestStep = 0;
    for (int i = 0; i < n; i++) {
        if (!ActionHooks_Get()->playerAIIsReachable(listed[i])) continue;
        const int step = ActionHooks_Get()->playerAIGetReachIndex(listed[i]);
        if (!best || step < bestStep) best = listed[i], bestStep = step;
    }
    if (best) return best;
    for (int i = 0; i < n; i++) {
        const int step = Footballer_GetInterceptIndex(listed[i], 1);
        if (!best || step < bestStep) best = listed[i], bestStep = step;
    }
    if (best) return best;
    for (Footballer *f = MatchEntities_FirstActiveMan(&it); f; f = MatchEntities_NextActiveMan(&it)) {
        const int step = Footballer_GetInterceptIndex(f, 1);
        if (!best || step < bestStep) best = f, bestStep = step;
    }
    return best;
}

void Shield_Update()
{
    Footballer *ballMan = Shield_FindBallMan();
    Footballer *challenger = NearestOpponent(ballMan);
    // The old roles go before the new ones are given; the other way round, a man who stays in the
    // pair would lose his role.
    if (s.ballMan) Footballer_SetDuelRole(s.ballMan, SHIELD_ROLE_NONE);
    if (s.challenger) Footballer_SetDuelRole(s.challenger, SHIELD_ROLE_NONE);
    s.ballMan = ballMan;
    s.challenger = challenger;
    if (ballMan) Footballer_SetDuelRole(ballMan, SHIELD_ROLE_BALL_MAN);
    if (challenger) Footballer_SetDuelRole(challenger, SHIELD_ROLE_CHALLENGER);
    // The pair and roles are already up to date here, so their readers still work with auto
    // shielding disabled.
    if (g_tweak.disableAutoShielding) return;
    Shield_StartStance(ballMan, challenger);
    Shield_Contest(ballMan, challenger);
    Shield_FollowUps();
}

// Only the pointers are dropped; roles already set on the footballers are not touched.
void Shield_Reset() { s = State{nullptr, nullptr}; }

Footballer *Shield_GetBallMan() { return s.ballMan; }
Footballer *Shield_GetChallenger() { return s.challenger; }

float Shield_BearingOf(const Footballer *a, const Footballer *b)
{
    if (!a || !b) return 0.0f;
    const Vector4 *p = Footballer_GetPosition(a), *q = Footballer_GetPosition(b);
    float d = Angle_Wrap(atan2f(p->z - q->z, p->x - q->x) - Footballer_GetHeading(b)) * kToDegrees;
    // Rounding in the conversion to degrees can pass 180 slightly, so the result is held to the
    // range.
    if (d < -180.0f) d = -180.0f;
    if (d > 180.0f) d = 180.0f;
    return d;
}

// The arguments are swapped for the bearing call, because it measures its first man as seen from
// its second. At 60 degrees a turned man still faces the other (limit 70), while one not turned
// does not (limit 50).
int Shield_Faces(const Footballer *a, const Footballer *b)
{
    if (!a || !b) return 0;
    const float limit = Turned(a) ? SHIELD_FACING_LIMIT_WIDE : SHIELD_FACING_LIMIT;
    return fabsf(Shield_BearingOf(b, a)) <= limit ? 1 : 0;
}

int Shield_PairFaces() { return Shield_Faces(s.ballMan, s.challenger); }

// A turned ball man has both the shorter range and the wider facing limit: at 0.9 m he is out of
// range, while one not turned is within it if he does not face the challenger.
int Shield_IsInRange()
{
    if (!s.challenger || !s.ballMan) return 0;
    const float range = Turned(s.ballMan) ? SHIELD_RANGE_CLOSE : SHIELD_RANGE;
    return Distance(s.ballMan, s.challenger) < range && !Shield_Faces(s.ballMan, s.challenger) ? 1 : 0;
}

// Strength is drawn first, and only a challenger who wins it draws again, his round attribute
// against the ball man's hold. With equal strengths and 60 against 40, about half the contests are
// lost, 30 percent go round and 20 percent are held. Each call draws afresh, so asking twice can
// give two answers.
int Shield_ContestResult(const Footballer *ballMan, const Footballer *c)
{
    if (!ballMan || !c || !Has(c, SHIELD_PROP_CHALLENGING)) return SHIELD_CONTEST_NONE;
    if (!WinsDraw(Attribute(c, SHIELD_ATTR_STRENGTH), Attribute(ballMan, SHIELD_ATTR_STRENGTH)))
        return SHIELD_CONTEST_LOST;
    return WinsDraw(Attribute(c, SHIELD_ATTR_ROUND), Attribute(ballMan, SHIELD_ATTR_HOLD)) ? SHIELD_CONTEST_ROUND
                                                                                          : SHIELD_CONTEST_HELD;
}

// For the held contest at 30 degrees, the row from 22.5 to 67.5 has offset 3, which gives 1236 + 3
// = 1239. A bearing on a boundary belongs to the row that starts there.
int Shield_AnimForBearing(int code, float degrees)
{
    const Row *rows = kFamily;
    int base = 0;
    switch (code) {
    case ACTION_SHIELD_STANCE: rows = kStance; break;
    case ACTION_SHIELD_CONTEST_LOST:
    case ACTION_SHIELD_NO_CONTEST: base = 1230; break;
    case ACTION_SHIELD_CONTEST_HELD: base = 1236; break;
    case ACTION_SHIELD_CONTEST_HELD_END: base = 1242; break;
    case ACTION_SHIELD_CONTEST_ROUND: base = 1248; break;
    case ACTION_SHIELD_CONTEST_ROUND_END: base = 1254; break;
    default: return ACTION_NO_ANIM;
    }
    for (int i = 0; i < 6; i++)
        if (rows[i].from <= degrees && degrees < rows[i].to) return base + rows[i].anim;
    return ACTION_NO_ANIM;
}

int Shield_ChooseAnim(Footballer *f, int code)
{
    // A man outside the pair, or one without a partner, keeps bearing 0 and gets the row starting
    // at 0, for example 1265 for the stance.
    float bearing = 0.0f;
    if (f && f == s.ballMan) bearing = Shield_BearingOf(s.challenger, f);
    else if (f && f == s.challenger) bearing = Shield_BearingOf(s.ballMan, f);
    return Shield_AnimForBearing(code, bearing);
}
