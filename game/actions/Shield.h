// Shielding duels: each frame the man on the ball and his nearest opponent
// within 2 m form the duel pair; the ball man turns his back and shields,
// the challenger tries to get round him or loses the contest. The pair is
// read by the referee's contact judgement and by the tackle choice.
#pragma once

struct Footballer;

// Duel roles on the footballers.
enum ShieldRole {
    SHIELD_ROLE_BALL_MAN = 0,
    SHIELD_ROLE_CHALLENGER = 1,
    SHIELD_ROLE_NONE = 2,
};

// Contest results: what the challenger plays.
enum ShieldContest {
    SHIELD_CONTEST_LOST = 0,     // 149
    SHIELD_CONTEST_NONE = 1,     // 150
    SHIELD_CONTEST_HELD = 2,     // 134
    SHIELD_CONTEST_ROUND = 3,    // 136
};

constexpr float SHIELD_SEARCH_RADIUS = 2.0f;
constexpr float SHIELD_STANCE_DISTANCE = 0.8f;
constexpr float SHIELD_RANGE_CLOSE = 0.8f; // ball man's animation with property 45 or 31
constexpr float SHIELD_RANGE = 1.0f;
constexpr float SHIELD_FACING_LIMIT = 50.0f; // degrees
constexpr float SHIELD_FACING_LIMIT_WIDE = 70.0f;
// Animation properties the duel reads.
constexpr int SHIELD_PROP_TURNED_A = 45;
constexpr int SHIELD_PROP_TURNED_B = 31;
constexpr int SHIELD_PROP_TURNED_C = 9;
constexpr int SHIELD_PROP_SHIELDING_A = 40;
constexpr int SHIELD_PROP_SHIELDING_B = 14;
constexpr int SHIELD_PROP_CHALLENGING = 36;
constexpr int SHIELD_PROP_HOLDER = 42;
constexpr int SHIELD_PROP_FOLLOW_HELD = 53;
constexpr int SHIELD_PROP_FOLLOW_ROUND = 54;
// Player attributes of the contest.
constexpr int SHIELD_ATTR_STRENGTH = 1;
constexpr int SHIELD_ATTR_HOLD = 12;
constexpr int SHIELD_ATTR_ROUND = 11;

// Per frame, from the per-team action update: the pair, the roles, and
// (unless "Disable AutoShielding") the stance, contest and follow-ups.
void Shield_Update();
// Forgets the pair (match start).
void Shield_Reset();

// The shielding animation for a code (134..137, 147, 149, 150) by the
// bearing of the other member of the pair; 1452 when no row holds it.
int Shield_ChooseAnim(Footballer *f, int code);
// The animation of a code's table for a bearing in degrees.
int Shield_AnimForBearing(int code, float degrees);

// The pair (null when none).
Footballer *Shield_GetBallMan();
Footballer *Shield_GetChallenger();
// The challenger exists, stands within the duel range of the ball man,
// and the ball man does not face him.
int Shield_IsInRange();
// Shield_Faces(ball man, challenger); 0 without a pair.
int Shield_PairFaces();
// |bearing of b from a| is within a's facing limit (50, or 70 degrees while
// a's animation has property 45 or 31).
int Shield_Faces(const Footballer *a, const Footballer *b);
// The bearing of a seen from b, relative to b's heading, degrees -180..180.
float Shield_BearingOf(const Footballer *a, const Footballer *b);
// The man whose ball it is for the duel (none when nobody is).
Footballer *Shield_FindBallMan();
// The contest result for the challenger (two draws at most).
int Shield_ContestResult(const Footballer *ballMan, const Footballer *c);
