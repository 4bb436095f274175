/*
 * Turns a resolved challenge into animations: it measures the angle at which one man meets the
 * other, narrows a table of reaction moves to the suitable rows and draws one at random. The main
 * entry takes both men with a request for each and handles manB first, so that manA can be kept
 * off the same animation. The narrowing runs in a fixed order: family and request, kind, angle,
 * side, animation to avoid. After the first step, a condition that would leave nothing is skipped.
 * The chosen moves stay in module statics until the next choice or a reset.
 */
#include "game/rules/ChallengeAngle.h"

#include "Core/system/CRand.h"
#include "game/actions/AnimProp.h"
#include "game/actions/Receive.h"
#include "game/characters/ManAnim.h"
#include "game/match/Footballer.h"
#include "game/match/Possession.h"
#include "game/rules/ChallengeEval.h"
#include "game/rules/ChallengeReport.h"

#include <cmath>

namespace {

// Radians to 2^24ths of a turn, 2^24 / (2 * pi). ToBinary shifts the result left by 8, so a whole
// turn spans 32 bits and angles wrap by plain integer overflow.
constexpr float kToBinary = 2670176.75f;
constexpr float kFromBinary = 1.4629181e-9f;
constexpr float kToDegrees = 57.29578f;
constexpr float kTurn = 360.0f;

// Bits of the family a row belongs to.
enum { FAMILY_GENERAL = 1, FAMILY_PROP14 = 2, FAMILY_PROP13 = 4 };

// A move and the conditions for drawing it. The angle limits are inclusive degrees and may run
// past 180, so that 120 to 240 covers the sector around 180 without a break. kindMask is tested
// against ChallengeEval_KindBit: 24 accepts the bits 8 and 16.
struct ReactionRow {
    float angleMin, angleMax;
    int families;
    int kindMask;
    int move;
    int reaction;
    int side;
};

constexpr int G = FAMILY_GENERAL, P14 = FAMILY_PROP14, P13 = FAMILY_PROP13;

// Row positions matter: candidates are passed around as indices into this table, and row 0 doubles
// as the fallback when a man has no candidates.
const ReactionRow kRows[CHALLENGE_REACTION_ROWS] = {
    {-180, 0, P14 | P13, 7, 560, 5, 1},    {0, 180, P14 | P13, 7, 561, 5, 0},     {-180, 180, P14 | P13, 7, 564, 4, 1},
    {-180, 180, P14 | P13, 7, 565, 4, 0},  {-180, 180, P14 | P13, 7, 541, 5, 0},  {-180, 180, P14 | P13, 7, 542, 5, 1},
    {-180, 180, P14, 24, 541, 5, 0},       {-180, 180, P14, 24, 542, 5, 1},       {-180, 180, P13, 24, 548, 5, 0},
    {-180, 180, P13, 24, 549, 5, 1},       {-180, 180, P14 | P13, 24, 550, 5, 0}, {-180, 180, P14 | P13, 24, 551, 5, 1},
    {-180, 180, P14 | P13, 24, 552, 5, 0}, {-180, 180, P14 | P13, 24, 553, 5, 1}, {-180, 180, P14 | P13, 24, 554, 5, 0},
    {-180, 180, P14 | P13, 24, 555, 5, 1}, {-180, 180, P14 | P13, 24, 556, 5, 0}, {-180, 180, P14 | P13, 24, 557, 5, 1},
    {-180, 180, P14 | P13, 24, 558, 5, 0}, {-180, 180, P14 | P13, 24, 559, 5, 1}, {-180, 180, P14, 8, 564, 4, 1},
    {-180, 180, P14, 8, 565, 4, 0},        {-180, 180, P13, 8, 568, 4, 1},        {-180, 180, P13, 8, 569, 4, 0},
    {-120, -60, G, 8, 536, 5, 2},          {-120, -60, G, 15, 566, 4, 2},         {-60, 60, G, 31, 543, 5, 2},
    {-60, 60, G, 31, 563, 4, 2},           {60, 120, G, 15, 537, 5, 2},           {60, 120, G, 15, 567, 4, 2},
    {120, 240, G, 8, 540, 5, 2},           {120, 240, G, 15, 564, 4, 1},          {120, 240, G, 15, 565, 4, 0},
    {120, 180, G, 8, 547, 5, 2},           {-180, -120, G, 8, 546, 5, 2},         {-180, 0, G, 8, 545, 5, 2},
    {0, 180, G, 8, 544, 5, 2},             {-180, -120, G, 16, 1266, 4, 2},       {120, 180, G, 16, 1267, 4, 2},
    {-180, -120, G, 16, 1268, 5, 2},       {120, 180, G, 16, 1269, 5, 2},         {-120, -60, G, 16, 1270, 4, 2},
    {60, 120, G, 16, 1271, 4, 2},          {-120, -60, G, 16, 1272, 5, 2},        {60, 120, G, 16, 1273, 5, 2},
    {-180, 0, P14, 16, 1298, 4, 0},        {0, 180, P14, 16, 1299, 4, 1},         {0, 180, P14, 16, 1300, 4, 0},
    {-180, 0, P14, 16, 1301, 4, 1},        {-180, 0, P14, 16, 1302, 5, 0},        {0, 180, P14, 16, 1303, 5, 1},
    {0, 180, P14, 16, 1304, 5, 0},         {-180, 0, P14, 16, 1305, 5, 1},        {-180, 0, P13, 16, 1330, 4, 0},
    {0, 180, P13, 16, 1331, 4, 1},         {0, 180, P13, 16, 1332, 4, 0},         {-180, 0, P13, 16, 1333, 4, 1},
    {-180, 0, P13, 25, 1334, 5, 0},        {0, 180, P13, 25, 1335, 5, 1},         {0, 180, P13, 25, 1336, 5, 0},
    {-180, 0, P13, 25, 1337, 5, 1},
};

// Animations of a man already down or getting up: they react as the
// general family whatever their properties say.
const int kGeneralAnims[] = {1300, 1301, 1310, 1311, 1320, 1321, 1330, 1331, 1340, 1341};

// The order decides: the list above overrides both properties, and property 14 wins over 13 when
// an animation has both.
int FamilyOf(int animId)
{
    for (int a : kGeneralAnims)
        if (a == animId) return FAMILY_GENERAL;
    if (AnimProp_Flag14(animId)) return FAMILY_PROP14;
    if (AnimProp_Flag13(animId)) return FAMILY_PROP13;
    return FAMILY_GENERAL;
}

// The shift is done unsigned because the bits above a whole turn are meant to fall off. A quarter
// turn comes out near 2^30.
int32_t ToBinary(float radians) { return (int32_t)((uint32_t)(int32_t)(radians * kToBinary) << 8); }

// Keeps the rows of `in` that pass; applied only when at least one does.
template <typename Pass> int Filter(int *rows, int n, int cap, Pass pass)
{
    int kept[2 * CHALLENGE_REACTION_ROWS];
    int m = 0;
    for (int i = 0; i < n; i++) {
        // A pass result above 1 stores the row that many times, which raises its chance in the
        // random draw.
        const int times = pass(rows[i]);
        for (int k = 0; k < times && m < 2 * CHALLENGE_REACTION_ROWS; k++) kept[m++] = rows[i];
    }
    if (m == 0) return n;
    if (m > cap) m = cap;
    for (int i = 0; i < m; i++) rows[i] = kept[i];
    return m;
}

int AnimOfMove(int move) { return AnimProp_ResolveId(move); }

int s_lastMoveB, s_lastMoveA;
Footballer *s_reactB, *s_reactA;

} // namespace

void ChallengeAngle_Reset()
{
    s_lastMoveB = s_lastMoveA = 0;
    s_reactB = s_reactA = nullptr;
}

// Men are told apart by pointer. The moves outlast the frame in which they were given, so a man
// keeps his answer until another pair is resolved or the module is reset.
int ChallengeAngle_GetReactionMove(const Footballer *man)
{
    if (!man) return 0;
    if (man == s_reactB) return s_lastMoveB;
    if (man == s_reactA) return s_lastMoveA;
    return 0;
}

// Gives b's heading relative to the line from a to b, in degrees from -180 to 180. Near 0, b is
// facing away from a, so a comes from behind; near 180 or -180 they are face to face.
float ChallengeEval_GetApproachAngle(const Footballer *a, const Footballer *b)
{
    if (!a || !b) return 0.0f;
    const Vector4 *pa = Footballer_GetPosition(a), *pb = Footballer_GetPosition(b);
    const float bearing = std::atan2(pb->z - pa->z, pb->x - pa->x);
    // Unsigned subtraction wraps the difference into half a turn either way: a heading of 170 and
    // a bearing of -170 differ by 340, which comes out as -20.
    const int32_t diff = (int32_t)((uint32_t)ToBinary(Footballer_GetHeading(b)) - (uint32_t)ToBinary(bearing));
    float degrees = (float)diff * kFromBinary * kToDegrees;
    // Float rounding can carry the result slightly past half a turn, where rows ending at 180
    // would no longer match.
    if (degrees < -180.0f) degrees = -180.0f;
    if (degrees > 180.0f) degrees = 180.0f;
    return degrees;
}

int ChallengeEval_ReactionRowMove(int row) { return row >= 0 && row < CHALLENGE_REACTION_ROWS ? kRows[row].move : 0; }
int ChallengeEval_ReactionRowKind(int row)
{
    return row >= 0 && row < CHALLENGE_REACTION_ROWS ? kRows[row].reaction : 0;
}

// Fills outRows with table indices and returns their number, cut to cap. Family and request are
// strict, while the later conditions are preferences that give way when no remaining row meets
// them. An index can occur twice, hence the doubled local array.
int ChallengeEval_ReactionCandidates(int animId, int request, int kindBit, float angle, int side, int avoidAnim,
                                     int *outRows, int cap)
{
    if (!outRows || cap <= 0) return 0;
    int rows[2 * CHALLENGE_REACTION_ROWS];
    int n = 0;
    const int family = FamilyOf(animId);
    for (int i = 0; i < CHALLENGE_REACTION_ROWS; i++) {
        if (!(kRows[i].families & family)) continue;
        if (request == CHALLENGE_REQUEST_STUMBLE && kRows[i].reaction != CHALLENGE_REACTION_STUMBLE) continue;
        if (request == CHALLENGE_REQUEST_FALL && kRows[i].reaction != CHALLENGE_REACTION_FALL) continue;
        rows[n++] = i;
    }
    constexpr int kCap = 2 * CHALLENGE_REACTION_ROWS;
    n = Filter(rows, n, kCap, [&](int r) { return (kRows[r].kindMask & kindBit) ? 1 : 0; });
    n = Filter(rows, n, kCap, [&](int r) {
        const ReactionRow &row = kRows[r];
        const int direct = angle >= row.angleMin && angle <= row.angleMax;
        // The second test lets negative angles reach rows that run past 180: -150 becomes 210 and
        // fits 120 to 240. At exactly -180, a row from -180 to 180 passes both tests and is kept
        // twice.
        const int turned = angle + kTurn >= row.angleMin && angle + kTurn <= row.angleMax;
        return direct + turned;
    });
    n = Filter(rows, n, kCap, [&](int r) { return kRows[r].side == side ? 1 : 0; });
    // With a single candidate left there is no alternative, so the animation to avoid is accepted.
    if (avoidAnim >= 0 && n > 1)
        n = Filter(rows, n, kCap, [&](int r) { return AnimOfMove(kRows[r].move) == avoidAnim ? 0 : 1; });
    if (n > cap) n = cap;
    for (int i = 0; i < n; i++) outRows[i] = rows[i];
    return n;
}

namespace {

// One man's reaction; returns the move given (0 none).
int React(Footballer *man, int request, float angle, int kindBit, int avoidAnim)
{
    // The two speed requests change the running animation and give no move, so they return 0 just
    // like no request.
    if (request == CHALLENGE_REQUEST_SLOW) {
        Footballer_SetAnimSpeed(man, CHALLENGE_SPEED_SLOW);
        return 0;
    }
    if (request == CHALLENGE_REQUEST_FAST) {
        Footballer_SetAnimSpeed(man, CHALLENGE_SPEED_FAST);
        return 0;
    }
    if (request < CHALLENGE_REQUEST_STUMBLE || request > CHALLENGE_REQUEST_ANY) return 0;
    const Man *body = Footballer_GetMan(man);
    const int anim = body ? ManAnim_GetAnimId(body) : -1;
    int rows[2 * CHALLENGE_REACTION_ROWS];
    const int n = ChallengeEval_ReactionCandidates(anim, request, kindBit, angle, Receive_ChooseTrapForCurrent(man),
                                                   avoidAnim, rows, 2 * CHALLENGE_REACTION_ROWS);
    // The draw is even over the entries, so a row listed twice is twice as likely.
    const int row = n > 0 ? rows[CRand_Next() % n] : 0;
    Footballer_SetReaction(man, kRows[row].reaction);
    return kRows[row].move;
}

} // namespace

void ChallengeEval_ChooseReactions(Footballer *manA, Footballer *manB, int reactionB, int reactionA, int kindBit)
{
    if (!manA || !manB) return;
    // If manA played the pass still in flight and nobody has touched it since, possession lets go
    // of its holder before the reactions are chosen.
    if (Possession_IsPassInFlight() && !Possession_IsTouchedSincePass()) {
        const ManRef passer = Possession_GetPasserRef();
        const ManRef a = Footballer_GetId(manA);
        if (passer.team == a.team && passer.slot == a.slot) Possession_ReleaseHolder();
    }
    s_reactB = manB;
    s_reactA = manA;
    // The request for manB comes before that for manA in the parameters, and each angle is
    // measured from the other man towards the one reacting. manB has to go first, because his move
    // supplies the animation manA avoids.
    s_lastMoveB = React(manB, reactionB, ChallengeEval_GetApproachAngle(manA, manB), kindBit, -1);
    const int avoid = s_lastMoveB ? AnimOfMove(s_lastMoveB) : -1;
    s_lastMoveA = React(manA, reactionA, ChallengeEval_GetApproachAngle(manB, manA), kindBit, avoid);
}
