/*
 * Decides whether a man can play the moving ball first time, with which animation and with what
 * kick. OnBallEval_ResetFrame must run first, as it turns the option rows into timings, headings
 * and windows from the animation bank. OnBallEval_EvaluateMan then builds a default kick, samples
 * the predicted ball path, tests the allowed rows at each sample, shapes the kick for the winner
 * and stores a result per man. The plan, the last candidate and the pass state are shared by all
 * men, so the next evaluation can overwrite them. The entry-point search walks the same ball path
 * on its own.
 */
#include "game/control/OnBallEval.h"

#include "Core/system/Clock.h"
#include "game/actions/ActionAnim.h"
#include "game/actions/ActionAnimData.h"
#include "game/actions/KickAction.h"
#include "game/actions/ActionRequest.h"
#include "game/actions/AnimProp.h"
#include "game/actions/KickAction.h"
#include "game/actions/KickExec.h"
#include "game/actions/ManAction.h"
#include "game/ai/Intercept.h"
#include "game/ai/PitchZone.h"
#include "game/characters/AnimInfo.h"
#include "game/characters/Man.h"
#include "game/characters/ManAnim.h"
#include "game/control/PassTarget.h"
#include "game/control/Selection.h"
#include "game/control/ShotAim.h"
#include "game/match/Angle.h"
#include "game/match/Attributes.h"
#include "game/match/Ball.h"
#include "game/match/BallPath.h"
#include "game/match/Condition.h"
#include "game/match/Footballer.h"
#include "game/match/FrameTiming.h"
#include "game/match/GameRandom.h"
#include "game/match/Mechanics.h"
#include "game/match/PitchGeom.h"
#include "game/match/PitchGrid.h"

#include <cfloat>
#include <cmath>
#include <initializer_list>

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kDeg = 0.017453292f;
constexpr float kAuthoredHeight = 1.85f;

// The option table, as runs of rows that differ only in the animation id.
struct RowRun {
    // One run unfolds to count rows with ids counting up from firstAnim, so the first, {834, 9,
    // ...}, gives 834 to 842. The values l3 to l6 become the row's level[0] to level[3].
    int firstAnim, count, kind, l3, l4, l5, l6, flags;
};
constexpr RowRun kRuns[] = {
    {834, 9, 2, 0, 2, 0, 2, 41}, {843, 5, 0, 0, 2, 0, 2, 41}, {789, 4, 2, 2, 2, 0, 2, 14},
    {793, 1, 2, 1, 2, 0, 1, 14}, {788, 1, 2, 2, 2, 0, 2, 14}, {785, 1, 2, 0, 1, 1, 2, 13},
    {786, 1, 2, 0, 0, 1, 2, 15}, {787, 1, 2, 1, 1, 1, 2, 15}, {794, 1, 2, 0, 1, 1, 2, 15},
    {795, 2, 2, 0, 0, 1, 2, 15}, {797, 1, 2, 2, 2, 0, 2, 15}, {798, 1, 2, 2, 2, 0, 2, 79},
    {799, 1, 2, 2, 2, 0, 2, 15}, {848, 7, 2, 0, 2, 0, 2, 42}, {855, 3, 0, 0, 2, 0, 2, 42},
    {858, 9, 1, 0, 2, 0, 2, 42}, {820, 8, 2, 0, 2, 0, 2, 44}, {828, 3, 0, 0, 2, 0, 2, 44},
    {831, 3, 1, 0, 2, 0, 2, 44}, {800, 1, 0, 2, 2, 0, 2, 95}, {801, 3, 0, 1, 2, 0, 2, 95},
    {805, 1, 0, 0, 0, 2, 2, 8},  {806, 3, 0, 0, 2, 0, 2, 15}, {809, 2, 0, 0, 0, 1, 2, 15},
    {811, 1, 0, 0, 2, 0, 2, 15}, {812, 2, 0, 0, 0, 0, 1, 15}, {814, 4, 0, 0, 0, 1, 2, 15},
    {818, 2, 1, 0, 0, 1, 2, 79}, {784, 1, 2, 2, 2, 2, 2, 12},
};

// Indexed by the numbers used throughout the code. Entry 3 is a placeholder: OnBallEval_ResetFrame
// replaces it with a height measured from the animations, so a value set by hand lasts until the
// next reset.
constexpr float kTuningDefaults[ONBALL_TUNING_VALUES] = {
    2.0f,  0.3f,  1.5f,  0.0f,  1.0f,  1.0f,  1.0f,  1.0f,  0.5f,  0.3f,  1.0f,  0.3f,
    500.0f, 0.85f, 1.1f, 12.0f, 20 * kDeg, 0.0f, -0.004f, 10.0f, 15.0f, 0.75f, 25.0f, 2.5f,
    0.6f,  0.9f,  0.6f,  0.9f,  1.0f,  0.85f, 20 * kDeg, 40 * kDeg, 0.5f, 0.8f, -5 * kDeg, 5 * kDeg,
    10 * kDeg, 5 * kDeg, 10 * kDeg, 20 * kDeg, 0.1f, 0.3f, 0.5f, 0.3f, 0.5f, 0.7f, 2.5f, 45 * kDeg,
};

// What the evaluation leaves for one man. The target and its counter are different: they come in
// through OnBallEval_SetTargetPoint, and an evaluation reads the target but leaves both unchanged.
struct ManResult {
    int32_t decision;
    int32_t anim;
    int32_t mirrored;
    int32_t slack;
    float time;
    float contactHeading;
    Vector4 ball;
    int32_t lowBall, fastBall;
    Vector4 target;
    int32_t counter;
};

struct State {
    float tuning[ONBALL_TUNING_VALUES];
    OnBallRow rows[ONBALL_ROWS];
    OnBallRowData data[ONBALL_ROWS];
    // The first and last path frame the search covers, one wider at each end than the rows'
    // contact frames.
    int earliest, latest;
    int trapRow;
    int sampleCount;
    ManResult men[2][11];
    uint64_t stamps[22];
    Vector4 entry;
    int entryIndex, entryFlag;
    float entryHeading;
    OnBallCandidate last;
    ActionPlan plan;
    bool rowsBuilt;
} s;

// Needed once per run, since the rows depend on constants alone. The order of the runs matters,
// because lookups by animation or flags take the first row that fits.
void BuildRows()
{
    int r = 0;
    for (const RowRun &run : kRuns)
        for (int k = 0; k < run.count && r < ONBALL_ROWS; k++, r++)
            s.rows[r] = OnBallRow{run.firstAnim + k, run.kind, 1.0f, {run.l3, run.l4, run.l5, run.l6}, run.flags};
    s.rowsBuilt = true;
}

// Checks team and slot against the table, so callers get null for a bad man and fall back on their
// defaults.
ManResult *ResultOf(const Footballer *f)
{
    if (!f) return nullptr;
    const int team = Footballer_GetTeam(f), slot = Footballer_GetSlot(f);
    if (team < 0 || team > 1 || slot < 0 || slot > 10) return nullptr;
    return &s.men[team][slot];
}

void ClearResult(ManResult *r)
{
    *r = ManResult{};
    // Set by hand because a zeroed field would read as animation 0.
    r->anim = ACTION_NO_ANIM;
    r->ball = Vector4{0.0f, 0.0f, 0.0f, 1.0f};
    r->target = Vector4{0.0f, 0.0f, 0.0f, 1.0f};
}

// Folds a sign of 0 into 1, so a product with it never loses the position.
int AttackSign(const Footballer *f)
{
    return MatchEntities_GetAttackSign(Footballer_GetTeam(f)) < 0 ? -1 : 1;
}

// Heading 0 looks along +x and a quarter turn along +z: an offset of (0, 1) gives pi / 2.
float HeadingOf(float dx, float dz) { return std::atan2(dz, dx); }

// Local offset (x ahead, z to the side) turned to a heading.
Vector4 Turned(const Vector4 &v, float h)
{
    // Uses the same sense as HeadingOf: (1, 0) turned by pi / 2 becomes (0, 1). Turning by the
    // negated heading brings a pitch offset back into the man's own frame.
    const float c = std::cos(h), sn = std::sin(h);
    return Vector4{v.x * c - v.z * sn, v.y, v.x * sn + v.z * c, v.w};
}

// The animations' offsets fit a man of 1.85; one of 1.665 gets 0.9. A height of zero or less
// counts as 1, so the offsets do not collapse.
float HeightScale(const Footballer *f)
{
    const float h = Man_GetHeight(Footballer_GetMan(f));
    return h > 0.0f ? h / kAuthoredHeight : 1.0f;
}

int CurrentAnim(const Footballer *f)
{
    const Man *m = Footballer_GetMan(f);
    return m ? ManAnim_GetAnimId(m) : ACTION_NO_ANIM;
}

// An empty candidate: row -1 marks that nothing was chosen and the huge cost lets a first found
// contact in.
void ResetCandidate(OnBallCandidate *c)
{
    *c = OnBallCandidate{};
    c->anim = ACTION_NO_ANIM;
    c->cost = FLT_MAX;
    c->row = -1;
    c->ballPosition = Vector4{0.0f, 0.0f, 0.0f, 1.0f};
}

bool PassOption(int option)
{
    return option == PLAYOPTION_PASS || option == PLAYOPTION_POWER_KICK || option == PLAYOPTION_FALLBACK_PASS ||
           option == PLAYOPTION_FALLBACK_POWER_KICK;
}
bool ShotOption(int option)
{
    return option == PLAYOPTION_SHOT || option == PLAYOPTION_FALLBACK_SHOT || option == PLAYOPTION_POWER_SHOT;
}

float PlanarDistance(const Vector4 &a, const Vector4 &b)
{
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

// Squared distance from p to the segment ab in the ground plane.
float SegmentDistanceSq(const Vector4 &a, const Vector4 &b, const Vector4 &p)
{
    const float ex = b.x - a.x, ez = b.z - a.z;
    const float len = ex * ex + ez * ez;
    // Clamping t keeps the nearest point on the segment itself. A segment of no length falls back
    // to its start, which avoids a division by zero.
    float t = len > 0.0f ? ((p.x - a.x) * ex + (p.z - a.z) * ez) / len : 0.0f;
    t = t < 0.0f ? 0.0f : t > 1.0f ? 1.0f : t;
    const float dx = a.x + t * ex - p.x, dz = a.z + t * ez - p.z;
    return dx * dx + dz * dz;
}

// A window runs the positive way from its low to its high end, and may
// cross the back of the circle.
bool InWindow(float a, const float w[2])
{
    // For a window from 135 to -135 degrees the span becomes 90. An angle of -170 lies 55 past the
    // start and is inside; 0 lies 225 past it and is outside.
    constexpr float kTurn = 2.0f * kPi;
    float span = w[1] - w[0];
    if (span < 0.0f) span += kTurn;
    float off = a - w[0];
    while (off < 0.0f) off += kTurn;
    while (off >= kTurn) off -= kTurn;
    return off <= span;
}

} // namespace

// ---- lifecycle and tuning ------------------------------------------------------------------

void OnBallEval_Init()
{
    // The defaults go in first, because the reset then overwrites entry 3 with its own value.
    for (int i = 0; i < ONBALL_TUNING_VALUES; i++) s.tuning[i] = kTuningDefaults[i];
    OnBallEval_ResetFrame();
}

// Drops the results, targets, entry point and pass state of all men and reads the row data again,
// so nothing of an evaluation survives it. The tuning values stay, apart from entry 3.
void OnBallEval_ResetFrame()
{
    if (!s.rowsBuilt) BuildRows();
    s.entry = Vector4{0.0f, 0.0f, 0.0f, 1.0f};
    s.entryIndex = s.entryFlag = 0;
    s.entryHeading = 0.0f;
    OnBallEval_SetPassState(0);
    for (auto &team : s.men)
        for (ManResult &r : team) ClearResult(&r);
    for (uint64_t &t : s.stamps) t = ACTION_NO_ANIM;
    ResetCandidate(&s.last);

    const float framesPerMs = FrameTiming_GetFramesPerMs();
    int lo = 0x7fffffff, hi = -1;
    s.trapRow = -1;
    float entryHeight = 0.0f;
    // The highest first contact among these animations becomes the height at which a dropping ball
    // can be met; it stays 0 if none has contacts.
    for (int anim : ONBALL_ENTRY_HEIGHT_ANIMS) {
        AnimInfo info;
        if (AnimBank_GetInfo(&info, anim) && (info.infoFlags & ANIMINFO_HAS_CONTACTS))
            entryHeight = std::fmax(entryHeight, info.contact1.y);
    }
    s.tuning[3] = entryHeight;
    for (int i = 0; i < ONBALL_ROWS; i++) {
        OnBallRowData &d = s.data[i];
        d = OnBallRowData{};
        d.anim = -1;
        d.contactOffset = Vector4{0.0f, 0.0f, 0.0f, 1.0f};
        const int anim = AnimProp_ResolveId(s.rows[i].anim);
        AnimInfoCopy copy;
        // A row whose animation the bank lacks never plays.
        if (anim < 0 || !AnimBank_CopyInfo(&copy, anim)) continue;
        // Set only once the bank has the animation. A row skipped above keeps -1, by which the
        // filter refuses it.
        d.anim = anim;
        float rate = 1.0f;
        // A rate that is absent or not positive counts as 1, so the division below is defined.
        if (!AnimProp_GetFixedRate(&rate, anim) || !(rate > 0.0f)) rate = 1.0f;
        const float t = AnimInfo_GetContactFrame(&copy);
        // Rounded up to whole frames: a contact at 410 with rate 1 and 0.06 frames per millisecond
        // gives 24.6, hence 25. The search later compares this number with the sample's frame for
        // equality.
        d.framesToContact = (int)std::ceil(t / rate * framesPerMs);
        const Vector4 &bd = copy.info.ballDirection1;
        d.contactHeading = s.rows[i].anim == ONBALL_ANIM_CONTACT_BEHIND ? kPi : HeadingOf(bd.x, bd.z);
        d.contactOffset = copy.info.contact1;
        float limits[4];
        ActionAnimData_GetAngleLimits(anim, limits);
        d.arrival[0] = limits[0];
        d.arrival[1] = limits[1];
        d.kickWindow[0] = limits[2];
        d.kickWindow[1] = limits[3];
        if (d.framesToContact < lo) lo = d.framesToContact;
        if (d.framesToContact > hi) hi = d.framesToContact;
        if (s.rows[i].anim == ONBALL_ANIM_TRAP) s.trapRow = i;
    }
    // With no usable row the span becomes 0 to 1. Otherwise it grows by a frame each way, but not
    // below 0: contacts from 6 to 30 give 5 to 31. The upper frame is needed because the samples
    // stop short of the latest frame, so frame 30 would otherwise not be reached.
    if (hi < 0) lo = hi = 0;
    s.earliest = lo - 1 < 0 ? 0 : lo - 1;
    s.latest = hi + 1;
}

float OnBallEval_GetTuning(int i) { return i >= 0 && i < ONBALL_TUNING_VALUES ? s.tuning[i] : 0.0f; }

// Returns 0 when the value was set and 1 for an index out of range. Results already stored are not
// worked out again.
int OnBallEval_SetTuning(int i, float value)
{
    if (i < 0 || i >= ONBALL_TUNING_VALUES) return 1;
    s.tuning[i] = value;
    return 0;
}

// ---- the option table ---------------------------------------------------------------------

const OnBallRow *OnBallEval_GetRow(int i)
{
    if (!s.rowsBuilt) BuildRows();
    return i >= 0 && i < ONBALL_ROWS ? &s.rows[i] : nullptr;
}
// The data has meaning only after a reset has filled it; before that its fields are plain zeros,
// not the -1 of an unusable row.
const OnBallRowData *OnBallEval_GetRowData(int i) { return i >= 0 && i < ONBALL_ROWS ? &s.data[i] : nullptr; }

void OnBallEval_GetContactSpan(int *outEarliest, int *outLatest)
{
    if (outEarliest) *outEarliest = s.earliest;
    if (outLatest) *outLatest = s.latest;
}
int OnBallEval_GetTrapRow() { return s.trapRow; }
int OnBallEval_GetSampleCount() { return s.sampleCount; }

int OnBallEval_IsOptionAnim(int animId)
{
    // Answered from the rows themselves, not from the data a reset builds:
    // the action records ask before this match's reset, and the data left
    // by an earlier match would make a second match build other records.
    if (animId < 0) return 0;
    if (!s.rowsBuilt) BuildRows();
    AnimInfo info;
    for (const OnBallRow &r : s.rows)
        if (AnimProp_ResolveId(r.anim) == animId) return AnimBank_GetInfo(&info, animId) ? 1 : 0;
    return 0;
}

int OnBallEval_GetAnimClass(int animId)
{
    if (animId < 0) return ONBALL_NO_CLASS;
    if (!s.rowsBuilt) BuildRows();
    // Takes the authored id as well as the resolved one and answers with the first row that fits.
    for (const OnBallRow &r : s.rows)
        if (r.anim == animId || AnimProp_ResolveId(r.anim) == animId) return r.kind;
    return ONBALL_NO_CLASS;
}

int OnBallEval_RowKindForFlags(int flags)
{
    // Several runs may share their flags and the first one wins: 41 gives kind 2 from the 834 run,
    // though the 843 run has the same flags and kind 0. The call to OnBallEval_GetRow also builds
    // the rows before they are read directly.
    for (int i = 0; i < ONBALL_ROWS; i++)
        if (OnBallEval_GetRow(i)->flags == flags) return s.rows[i].kind;
    return ONBALL_NO_CLASS;
}

// ---- the evaluation pieces --------------------------------------------------------------------

void OnBallEval_GetLevels(const Footballer *f, int out[4])
{
    // Stays all zero for a null man and for an option that is neither a pass nor a shot.
    out[0] = out[1] = out[2] = out[3] = 0;
    if (!f) return;
    auto set = [out](int a, int b, int c, int d) {
        out[0] = a;
        out[1] = b;
        out[2] = c;
        out[3] = d;
    };
    const int option = Footballer_GetPlayOption(f);
    if (option == PLAYOPTION_PASS || option == PLAYOPTION_FALLBACK_PASS) {
        set(0, 1, 0, 1);
    } else if (option == PLAYOPTION_POWER_KICK || option == PLAYOPTION_FALLBACK_POWER_KICK) {
        set(1, 1, 1, 2);
    } else if (ShotOption(option)) {
        // The distance to the attacked goal line. Beyond the half-way line the levels are all 2;
        // with the default tuning 8 units give 2, 2, 0, 0, then 12 give 2, 2, 1, 1, and 20 give 1,
        // 1, 2, 2.
        const float d = PITCHGEOM_GOAL_LINE_X - (float)AttackSign(f) * Footballer_GetPosition(f)->x;
        if (d > PITCHGEOM_GOAL_LINE_X) set(2, 2, 2, 2);
        else if (d < s.tuning[19]) set(2, 2, 0, 0);
        else if (d < s.tuning[20]) set(2, 2, 1, 1);
        else set(1, 1, 2, 2);
    }
}

int OnBallEval_GetSample(int earliest, int latest, int n, int i, OnBallSample *out)
{
    if (!out || n <= 0 || i < 0 || i >= n) return 0;
    const float T = (float)FrameTiming_GetMsPerFrame();
    const int length = BallPath_GetLength();
    if (!(T > 0.0f) || length < 2) return 0;
    const float t = (float)earliest * T + (float)i * (float)(latest - earliest) * T / (float)n;
    // Picks the path segment that ends at or after the sample. With a span of 5 to 31 and 52
    // samples, number 3 lies at frame 6.5: index 7, fraction 0.5, so the position is half-way
    // between points 6 and 7 and the time is 6.5.
    int index = (int)std::ceil(t / T);
    if (index < 1) index = 1;
    // A sample past the end of the path fails, and the caller stops there because later samples
    // lie further on still.
    if (index >= length) return 0;
    float fraction = (t - (float)(index - 1) * T) / T;
    fraction = fraction < 0.0f ? 0.0f : fraction > 1.0f ? 1.0f : fraction;
    const BallPathPoint *a = BallPath_GetPoint(index - 1);
    const BallPathPoint *b = BallPath_GetPoint(index);
    out->position = Vector4{a->position.x + (b->position.x - a->position.x) * fraction,
                            a->position.y + (b->position.y - a->position.y) * fraction,
                            a->position.z + (b->position.z - a->position.z) * fraction, 1.0f};
    // Taken whole from the later point, while the position is blended.
    out->velocity = b->velocity;
    out->time = (float)(index - 1) + fraction;
    out->index = index;
    return 1;
}

int OnBallEval_WedgeOccupied(const Footballer *f, const Vector4 *toward)
{
    if (!f || !toward) return 0;
    const Vector4 *p = Footballer_GetPosition(f);
    const float ax = toward->x - p->x, az = toward->z - p->z;
    const float alen = std::sqrt(ax * ax + az * az);
    // A ball at his very feet gives no direction to look in, so nobody counts as standing there.
    if (!(alen > 0.0f)) return 0;
    const float half = s.tuning[47], depth = s.tuning[46];
    const ManRef me = Footballer_GetId(f);
    for (int k = 0; k < 2; k++) {
        const ManRef n = PitchGrid_GetNeighbour(me, k);
        const Footballer *m = n.slot >= 0 ? MatchEntities_GetManChecked(n.team, n.slot) : nullptr;
        if (!m || m == f) continue;
        const Vector4 *q = Footballer_GetPosition(m);
        const float bx = q->x - p->x, bz = q->z - p->z;
        const float along = (bx * ax + bz * az) / alen;
        // Just men ahead of him and within tuning 46 count, of either team.
        if (along <= 0.0f || along > depth) continue;
        const float across = std::fabs(bx * az - bz * ax) / alen;
        // The wedge widens with the distance. At the default 45 degrees a man 2 ahead and 1.5
        // aside blocks it, one 2 ahead and 2.5 aside does not.
        if (across <= along * std::tan(half)) return 1;
    }
    return 0;
}

void OnBallEval_FilterRows(const Footballer *f, const OnBallRequest *request, int classMask, uint8_t out[ONBALL_ROWS])
{
    const int option = f ? Footballer_GetPlayOption(f) : 17;
    const bool wedge = f && OnBallEval_WedgeOccupied(f, &BallPath_GetPoint(0)->position);
    const bool prop45 = f && AnimProp_HasFlag(CurrentAnim(f), ANIMPROP_HOLDING_STANCE);
    const bool asked = request && request->allowAsked;
    for (int i = 0; i < ONBALL_ROWS; i++) {
        const OnBallRow &r = *OnBallEval_GetRow(i);
        bool ok = s.data[i].anim >= 0;
        if (wedge && (r.flags & ONBALL_FLAG_WEDGE)) ok = false;
        if (PassOption(option) && r.level[0] == 2) ok = false;
        // The class mask comes from the default kick: 1 for a pass, 4 for a far shot, 2 or 130 for
        // a near one. A mask of 0 refuses every row. Bit 128 is set in no row's flags, so 130 lets
        // the same rows through as 2.
        if (!(r.flags & classMask & ONBALL_FLAG_CLASSES)) ok = false;
        if (prop45 && (r.flags & ONBALL_FLAG_PROP45)) ok = false;
        if (!asked && (r.flags & ONBALL_FLAG_ASKED)) ok = false;
        out[i] = ok ? 1 : 0;
    }
}

// Gives the heading at which he meets the ball. If the ball lies more than 90 degrees off his end
// heading he turns his back to it: with end heading 0 and the ball at 170 degrees the result is
// -10.
float OnBallEval_Turn(const Footballer *f, const Vector4 *sample, int *outBehind)
{
    const Vector4 *p = Footballer_GetPosition(f);
    const float c = HeadingOf(sample->x - p->x, sample->z - p->z);
    const int behind = std::fabs(Angle_Wrap(c - Footballer_GetEndHeading(f))) > kPi / 2.0f;
    if (outBehind) *outBehind = behind;
    return behind ? Angle_Wrap(c + kPi) : c;
}

int OnBallEval_ApplyWindows(const OnBallRowData *row, float kickDirection, float contactHeading, float ballFrom,
                            int *outMirrored)
{
    if (outMirrored) *outMirrored = 0;
    if (!row) return 0;
    const OnBallRowData &d = *row;
    const float e = Angle_Wrap(kickDirection - contactHeading);
    const float b = Angle_Wrap(ballFrom - contactHeading);
    float heading = d.contactHeading;
    float arrival[2] = {d.arrival[0], d.arrival[1]};
    float kick[2] = {d.kickWindow[0], d.kickWindow[1]};
    // Rows are authored for one side. When the kick goes to the other side of the contact heading
    // than the row does, the row is mirrored; a kick or a row straight ahead never is.
    const int mirrored = (e < 0.0f && heading > 0.0f) || (e > 0.0f && heading < 0.0f);
    if (mirrored) {
        heading = -heading;
        // Negating a window also swaps its ends, since it runs from low to high: 20 to 60 degrees
        // becomes -60 to -20.
        arrival[0] = -d.arrival[1];
        arrival[1] = -d.arrival[0];
        kick[0] = -d.kickWindow[1];
        kick[1] = -d.kickWindow[0];
    }
    if (outMirrored) *outMirrored = mirrored;
    if (!InWindow(b, arrival) || !InWindow(e, kick)) return 0;
    // Even inside its window the kick must leave within 90 degrees of the way the row itself
    // strikes the ball.
    if (std::fabs(Angle_Wrap(e - heading)) > kPi / 2.0f) return 0;
    return 1;
}

int OnBallEval_TestContact(const OnBallRowData *row, const Vector4 *position, float contactHeading,
                           const Vector4 *sample, float scale, float *outCost)
{
    if (outCost) *outCost = FLT_MAX;
    if (!row || !position || !sample) return 0;
    const OnBallRowData &d = *row;
    const Vector4 off = Turned(Vector4{d.contactOffset.x * scale, d.contactOffset.y * scale,
                                       d.contactOffset.z * scale, 0.0f},
                               contactHeading);
    const Vector4 miss{sample->x - position->x - off.x, sample->y - position->y - off.y,
                       sample->z - position->z - off.z, 1.0f};
    // The squared gap between the animation's contact point and the ball, height included. It is
    // written before the reach tests, so a refused contact still has a real cost to be compared
    // by.
    if (outCost) *outCost = miss.x * miss.x + miss.y * miss.y + miss.z * miss.z;
    // The ball in his frame: sideways within the limit, ahead and up inside
    // the animation's reach box.
    Vector4 local = Turned(Vector4{sample->x - position->x, sample->y - position->y, sample->z - position->z, 0.0f},
                           -contactHeading);
    local.w = 1.0f;
    if (std::fabs(local.z) > s.tuning[10]) return 0;
    return ActionAnimData_ClampToReachScaled(d.anim, 2 | 4, scale, &local) ? 0 : 1;
}

int OnBallEval_Suitability(int row, const int levels[4])
{
    if (row < 0 || row >= ONBALL_ROWS) return 0;
    const int32_t *l = OnBallEval_GetRow(row)->level;
    // One point each for two level pairs, so the result is 0 to 2. For a pass, levels 0, 1, 0, 1,
    // a row with 0, 2, 0, 2 scores 2; one with 2, 2, 0, 2 scores 1, as the pass level 1 stays
    // below its 2.
    const int a = levels[3] >= l[2] && l[3] >= l[2];
    const int b = levels[1] >= l[0] && l[1] >= l[0];
    return a + b;
}

int OnBallEval_KeepBetter(const OnBallCandidate *best, const OnBallCandidate *c)
{
    // A lower suitability is always refused, but a higher one does not win by itself. Between two
    // found contacts the cost still decides: suitability 2 at cost 0.3 does not replace
    // suitability 1 at cost 0.2. Equal costs go to the later candidate.
    if (c->suitability < best->suitability) return 0;
    if (c->found && !best->found) return 1;
    // An empty best has row -1 and so may not stand here, which means that only a found contact
    // can replace it.
    const bool bestMayStand =
        best->found || (best->row >= 0 && (OnBallEval_GetRow(best->row)->flags & ONBALL_FLAG_NO_CONTACT));
    return c->found == best->found && bestMayStand && c->cost <= best->cost;
}

// Must run before OnBallEval_CheckFastBall, which copies this flag or looks at the row that may
// have been exchanged here.
void OnBallEval_CheckLowBall(const Footballer *f, OnBallCandidate *c)
{
    c->lowBall = 0;
    if (!c->found || c->row < 0) return;
    const bool human = ActionRequest_IsHumanControlled(f) != 0;
    const OnBallRow &row = *OnBallEval_GetRow(c->row);
    if (!human && row.kind != 0) return;
    if (human) {
        // For a human-controlled man the flag means something else: the ball at contact is more
        // than 2.5 away from him on the ground.
        c->lowBall = PlanarDistance(*Footballer_GetPosition(f), c->ballPosition) > 2.5f;
        return;
    }
    Vector4 corner{};
    ActionAnimData_GetScaledCorner(s.data[c->row].anim, 1, &corner);
    // How far the ball passes below the animation's contact. A contact at 1.4 plus a corner of 0.1
    // over a ball at 0.5 leaves 1.0, above the default 0.75, so the trap row takes over. Only row
    // and animation change; the heading, times and ball stay those of the first choice.
    const float gap = s.data[c->row].contactOffset.y * HeightScale(f) + corner.y - c->ballPosition.y;
    if (gap > s.tuning[21]) {
        c->lowBall = 1;
        if (s.trapRow >= 0) {
            c->row = s.trapRow;
            c->anim = s.data[s.trapRow].anim;
        }
    }
}

void OnBallEval_CheckFastBall(const Footballer *f, OnBallCandidate *c, int humanTeam)
{
    (void)f;
    if (humanTeam) {
        c->fastBall = c->lowBall;
        return;
    }
    const Vector4 &v = c->ballVelocity;
    // The path's velocity is per tick and the limit per second: 0.5 at 60 ticks a second makes 30,
    // above the default 25.
    const float speed = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z) * FrameTiming_GetTicksPerSecond();
    c->fastBall = c->found && c->row >= 0 && OnBallEval_GetRow(c->row)->kind == ONBALL_ROW_VOLLEY && speed > s.tuning[22];
}

// Answers 1 when the man's stored target lies within tuning 23 of him and the ball's path comes
// within tuning 1 of that target.
int OnBallEval_TargetPointFree(const Footballer *f)
{
    const ManResult *r = ResultOf(f);
    if (!r) return 0;
    const Vector4 &t = r->target;
    if (PlanarDistance(t, *Footballer_GetPosition(f)) > s.tuning[23]) return 0;
    // The first segments: as far as the path search reaches.
    const int length = BallPath_GetLength();
    const int last = s.latest < length - 1 ? s.latest : length - 1;
    const float r2 = s.tuning[1] * s.tuning[1];
    // Tests whole segments, not just points, because a quick ball can step over the small circle
    // between two frames.
    for (int i = 1; i <= last; i++)
        if (SegmentDistanceSq(BallPath_GetPoint(i - 1)->position, BallPath_GetPoint(i)->position, t) <= r2)
            return 1;
    return 0;
}

int OnBallEval_Decide(const Footballer *f, const OnBallCandidate *c, int humanTeam)
{
    (void)humanTeam;
    const bool human = ActionRequest_IsHumanControlled(f) != 0;
    // A man not under human control plays a found contact even when the ball is low or fast, with
    // the scattered kick that OnBallEval_BuildRowKick has already made. A human-controlled one
    // waits in that case.
    if (c->found && (!human || (!c->lowBall && !c->fastBall))) return ONBALL_DECISION_PLAY;
    if (human) return ONBALL_DECISION_WAIT;
    if (!OnBallEval_TargetPointFree(f) || c->anim == ACTION_NO_ANIM) return ONBALL_DECISION_NONE;
    if (PassOption(Footballer_GetPlayOption(f)))
        return c->row >= 0 && OnBallEval_GetRow(c->row)->kind == ONBALL_ROW_VOLLEY ? ONBALL_DECISION_NONE
                                                                                 : ONBALL_DECISION_WAIT;
    return ONBALL_DECISION_WAIT;
}

// ---- the evaluation -------------------------------------------------------------------------

void OnBallEval_EvaluateMan(Footballer *f, const OnBallRequest *request)
{
    ManResult *result = ResultOf(f);
    if (!result) return;
    const OnBallRequest none{0, 0, 1};
    if (!request) request = &none;
    const int humanTeam = Selection_TeamIsSelected(Footballer_GetTeam(f));
    const bool human = ActionRequest_IsHumanControlled(f) != 0;
    OnBallCandidate best;
    ResetCandidate(&best);

    const int span = s.latest - s.earliest;
    // A scale of 1 gives one sample per frame of the span, a scale of 2 one per half frame.
    const int n = (int)(FrameTiming_GetFrameScale() * (float)span);
    s.sampleCount = n;
    int levels[4];
    OnBallEval_GetLevels(f, levels);

    KickAction_ResetActionPlan(&s.plan);
    float passDistance = 0.0f;
    // Has to come before the filter and the search: the mask chooses the rows, and the kick's
    // direction is what each row's window is tested against.
    const int classMask = OnBallEval_BuildDefaultKick(f, request->mode, &s.plan, &passDistance);

    Vector4 ownVelocity{};
    if (Footballer_GetMan(f)) Man_GetVelocity(Footballer_GetMan(f), &ownVelocity);
    const Vector4 &v0 = BallPath_GetPoint(0)->velocity;
    // The way the ball comes from as the moving man meets it, hence his own velocity taken off and
    // the half turn. For a man standing still, a ball travelling along heading 0 comes from pi.
    const float ballFrom = Angle_Wrap(HeadingOf(v0.x - ownVelocity.x, v0.z - ownVelocity.z) + kPi);

    uint8_t allowed[ONBALL_ROWS];
    OnBallEval_FilterRows(f, request, classMask, allowed);
    const Vector4 *position = Footballer_GetPosition(f);
    const float scale = HeightScale(f);

    for (int i = 0; i < n; i++) {
        OnBallSample sample;
        if (!OnBallEval_GetSample(s.earliest, s.latest, n, i, &sample)) break;
        const int frame = (int)std::ceil(sample.time);
        int behind = 0;
        const float heading = OnBallEval_Turn(f, &sample.position, &behind);
        OnBallCandidate sampleBest;
        ResetCandidate(&sampleBest);
        for (int r = 0; r < ONBALL_ROWS; r++) {
            if (!allowed[r]) continue;
            // For a team that is not selected the animation has to start now, so its contact must
            // fall on the sample's very frame. A selected team skips this and the difference is
            // kept as slack: a sample at frame 20 with 24 frames to contact gives -4.
            if (!humanTeam && s.data[r].framesToContact != frame) continue;
            int mirrored = 0;
            if (!OnBallEval_ApplyWindows(&s.data[r], s.plan.kick.direction, heading, ballFrom, &mirrored)) continue;
            OnBallCandidate c;
            ResetCandidate(&c);
            c.row = r;
            c.anim = s.data[r].anim;
            c.suitability = OnBallEval_Suitability(r, levels);
            // The contact test stands first so that it fills in the cost even for a
            // human-controlled man, for whom the contact then counts as found whatever the test
            // says.
            c.found = OnBallEval_TestContact(&s.data[r], position, heading, &sample.position, scale, &c.cost) || human;
            c.mirrored = mirrored;
            c.contactHeading = heading;
            c.sampleTime = sample.time;
            c.framesSlack = frame - s.data[r].framesToContact;
            c.ballPosition = sample.position;
            c.ballVelocity = sample.velocity;
            if (OnBallEval_KeepBetter(&sampleBest, &c)) sampleBest = c;
        }
        // The winner of each sample meets the best so far under the same rules, so at equal cost
        // the later sample stays.
        if (sampleBest.row >= 0 && OnBallEval_KeepBetter(&best, &sampleBest)) best = sampleBest;
    }

    if (best.found && best.row >= 0) {
        const Vector4 &off = s.data[best.row].contactOffset;
        const float offSq = off.x * off.x + off.y * off.y + off.z * off.z;
        const Vector4 &v = best.ballVelocity;
        // Ball speed divided by the length of the contact offset, read later by the mishit test.
        // An offset shorter than about 0.019 gives 0 in place of a huge ratio.
        best.speedRatio = offSq < 0.000345f ? 0.0f : std::sqrt((v.x * v.x + v.y * v.y + v.z * v.z) / offSq);
    }
    // The order counts: the low-ball check may change the row, the fast-ball check looks at that
    // row, and the kick needs both flags.
    OnBallEval_CheckLowBall(f, &best);
    OnBallEval_CheckFastBall(f, &best, humanTeam);
    OnBallEval_BuildRowKick(f, classMask, &best);
    s.last = best;

    result->decision = OnBallEval_Decide(f, &best, humanTeam);
    result->anim = best.anim;
    result->mirrored = best.mirrored;
    result->slack = best.framesSlack;
    result->time = best.sampleTime;
    result->contactHeading = best.contactHeading;
    result->ball = best.ballPosition;
    result->lowBall = best.lowBall;
    result->fastBall = best.fastBall;
}

// Points at the shared record, which the next evaluation of any man overwrites.
const OnBallCandidate *OnBallEval_GetLastCandidate() { return &s.last; }

// ---- per-man results ----------------------------------------------------------------------------

int OnBallEval_GetDecision(const Footballer *f)
{
    const ManResult *r = ResultOf(f);
    return r ? r->decision : ONBALL_DECISION_NONE;
}
int OnBallEval_GetPlannedAnim(const Footballer *f)
{
    const ManResult *r = ResultOf(f);
    return r ? r->anim : ACTION_NO_ANIM;
}
void OnBallEval_ClearPlannedAnim(const Footballer *f)
{
    if (ManResult *r = ResultOf(f)) r->anim = ACTION_NO_ANIM;
}
float OnBallEval_GetPlannedRate(const Footballer *f)
{
    const ManResult *r = ResultOf(f);
    if (r)
        for (int i = 0; i < ONBALL_ROWS; i++)
            if (s.data[i].anim >= 0 && s.data[i].anim == r->anim) return s.rows[i].rate;
    return 1.0f;
}
int OnBallEval_GetMirrored(const Footballer *f)
{
    const ManResult *r = ResultOf(f);
    return r ? r->mirrored : 0;
}
float OnBallEval_GetContactHeading(const Footballer *f)
{
    const ManResult *r = ResultOf(f);
    return r ? r->contactHeading : 0.0f;
}
void OnBallEval_GetBallAtContact(const Footballer *f, Vector4 *out)
{
    const ManResult *r = ResultOf(f);
    if (out) *out = r ? r->ball : Vector4{0.0f, 0.0f, 0.0f, 1.0f};
}
float OnBallEval_GetSampleTime(const Footballer *f)
{
    const ManResult *r = ResultOf(f);
    return r ? r->time : 0.0f;
}
int OnBallEval_GetFramesSlack(const Footballer *f)
{
    const ManResult *r = ResultOf(f);
    return r ? r->slack : 0;
}
int OnBallEval_GetLowBall(const Footballer *f)
{
    const ManResult *r = ResultOf(f);
    return r ? r->lowBall : 0;
}
int OnBallEval_GetFastBall(const Footballer *f)
{
    const ManResult *r = ResultOf(f);
    return r ? r->fastBall : 0;
}
void OnBallEval_GetTargetPoint(const Footballer *f, Vector4 *out)
{
    const ManResult *r = ResultOf(f);
    if (out) *out = r ? r->target : Vector4{0.0f, 0.0f, 0.0f, 1.0f};
}
int OnBallEval_GetManCounter(const Footballer *f)
{
    const ManResult *r = ResultOf(f);
    return r ? r->counter : 0;
}
void OnBallEval_DecrementManCounter(const Footballer *f)
{
    // Has no floor, so the counter can go below zero, unlike the entry index, which stops at 0.
    if (ManResult *r = ResultOf(f)) r->counter--;
}
void OnBallEval_SetTargetPoint(const Footballer *f, const Vector4 *point, int counter)
{
    ManResult *r = ResultOf(f);
    if (!r || !point) return;
    r->target = *point;
    r->counter = counter;
}
// Copies the stored entry whatever the entry flag says. After a failed search that is an older
// point, or the origin since the reset.
void OnBallEval_SetTargetToEntry(const Footballer *f) { OnBallEval_SetTargetPoint(f, &s.entry, s.entryIndex); }

void OnBallEval_Stamp(int index)
{
    if (index >= 0 && index < 22) s.stamps[index] = Clock_GetMilliseconds();
}
uint64_t OnBallEval_GetStamp(int index) { return index >= 0 && index < 22 ? s.stamps[index] : 0; }

// ---- the entry point ----------------------------------------------------------------------------

int OnBallEval_FindEntryPoint()
{
    // A failed search clears the flag but leaves the last entry point, index and heading in place.
    s.entryFlag = 0;
    const int length = BallPath_GetLength();
    const bool intercept = Intercept_IsInPath() != 0;
    const int interceptIndex = intercept ? Intercept_GetBestStep() : -1;
    bool inAir = false;
    int found = -1;
    for (int i = 0; i < length; i++) {
        const Vector4 &q = BallPath_GetPoint(i)->position;
        // The ball must first rise above tuning 2. Until then low points are passed over, so a
        // ball that rolls along the ground yields no entry.
        if (!inAir) {
            if (q.y > s.tuning[2]) inAir = true;
            continue;
        }
        // After that the first point below the entry height ends the search, or the interception
        // step if it comes sooner.
        if (i > 0 && (q.y < s.tuning[3] || i == interceptIndex)) {
            found = i;
            break;
        }
    }
    if (found < 1) return 0;
    const Vector4 &a = BallPath_GetPoint(found - 1)->position;
    const Vector4 &b = BallPath_GetPoint(found)->position;
    float fraction = 1.0f;
    const float h = s.tuning[3];
    // Finds where the drop crosses the entry height: from 1.8 to 1.4 with a height of 1.6 the
    // fraction is 0.5. An interception higher up keeps 1 and so uses the later point.
    if (b.y < h && a.y > b.y) fraction = (a.y - h) / (a.y - b.y);
    fraction = fraction < 0.0f ? 0.0f : fraction > 1.0f ? 1.0f : fraction;
    Vector4 p{a.x + (b.x - a.x) * fraction, a.y + (b.y - a.y) * fraction, a.z + (b.z - a.z) * fraction, 1.0f};
    const float heading = HeadingOf(b.x - a.x, b.z - a.z);
    AnimInfo info;
    const float back = AnimBank_GetInfo(&info, ONBALL_ANIM_ENTRY_SPACING) ? info.distance : 0.0f;
    // Pulls the point back against the ball's travel by the distance the animation covers.
    p.x -= std::cos(heading) * back;
    p.z -= std::sin(heading) * back;
    s.entryHeading = heading;
    s.entryIndex = found + 1;
    // Off the pitch the entry becomes the last path point, going back, that lies inside, or point
    // 0 if none does. The pull-back is not applied again.
    if (!PitchGeom_IsInsidePitch(&p)) {
        int i = found;
        while (i > 0 && !PitchGeom_IsInsidePitch(&BallPath_GetPoint(i)->position)) i--;
        p = BallPath_GetPoint(i)->position;
        p.w = 1.0f;
        s.entryIndex = 1;
    }
    s.entry = p;
    s.entryFlag = 1;
    return 1;
}

void OnBallEval_GetEntryPoint(Vector4 *out)
{
    if (out) *out = s.entry;
}
int OnBallEval_HasEntryPoint() { return s.entryFlag; }
int OnBallEval_GetEntryIndex() { return s.entryIndex; }
float OnBallEval_GetEntryHeading() { return s.entryHeading; }
void OnBallEval_ClearEntryFlag() { s.entryFlag = 0; }
void OnBallEval_DecrementEntryIndex()
{
    if (s.entryIndex > 0) s.entryIndex--;
}

int OnBallEval_GetLandingPoint(Vector4 *out)
{
    // Runs the whole search anew, so the shared entry point changes with each call.
    if (!OnBallEval_FindEntryPoint()) return 0;
    if (out) *out = s.entry;
    return 1;
}
void OnBallEval_ResetLanding() { OnBallEval_ClearEntryFlag(); }

int OnBallEval_PathPassesNear(const Vector4 *point)
{
    if (!point) return 0;
    float previous = FLT_MAX;
    for (int i = 0; i < BallPath_GetLength(); i++) {
        const float d = PlanarDistance(BallPath_GetPoint(i)->position, *point);
        // Gives up as soon as the distance grows. Distances of 6, 4, 1.5 give 1 with the default
        // limit of 2, but 6, 7, 1 give 0.
        if (d > previous) return 0;
        if (d < s.tuning[0]) return 1;
        previous = d;
    }
    return 0;
}
int OnBallEval_TargetPathNear() { return OnBallEval_PathPassesNear(&s.entry); }
int OnBallEval_ManPathNear(const Footballer *f)
{
    const ManResult *r = ResultOf(f);
    return r ? OnBallEval_PathPassesNear(&r->target) : 0;
}

// Hands out the live plan that evaluations write into; OnBallEval_CopyPlan gives a copy that
// lasts.
ActionPlan *OnBallEval_GetPlan() { return &s.plan; }
void OnBallEval_CopyPlan(ActionPlan *out)
{
    if (out) *out = s.plan;
}

// The on-ball evaluation's kicks: the default kick made before the path
// search (its class decides which rows may play, its direction the kick
// window of every row) and the kick of the row the search chose.
namespace {

constexpr float kMaxRowPassPower = 30.0f;
constexpr float kVolleyPowerLow = 10.0f, kVolleyPowerHigh = 30.0f;
constexpr float kFarShotLine = 20.0f;
constexpr int kAngleTableSwitch = 20;
constexpr float kPostAimFactor = 0.7f;
constexpr int kPostAimCap = 90;
constexpr float kDirectionClamp = 2.356194f;
constexpr float kMishitChance[5] = {0.2f, 0.15f, 0.1f, 0.08f, 0.05f};

// The pass state is 0 for none, 1 once a default pass has a receiver and 2 once a row kick was
// made for it. State and receiver last beyond the evaluation, until OnBallEval_SetPassState(0).
struct KickState {
    int passState;
    ManRef receiver{-1, -1};
    float passDistance;
    int far;
} k;

float T(int i) { return OnBallEval_GetTuning(i); }

float GoalLineDistance(const Footballer *f)
{
    return PITCHGEOM_GOAL_LINE_X - (float)AttackSign(f) * Footballer_GetPosition(f)->x;
}

void DefaultPassKick(KickParams *kick, float direction)
{
    kick->power = T(15);
    kick->elevation = T(16);
    kick->sidespin = T(17);
    kick->topspin = T(18);
    kick->direction = direction;
}

int PassKick(Footballer *f, int mode, ActionPlan *plan, float *outDistance)
{
    const int option = Footballer_GetPlayOption(f);
    const int kind =
        (option == PLAYOPTION_PASS || option == PLAYOPTION_FALLBACK_PASS) ? PASSDISTANCE_SHORT : PASSDISTANCE_LONG;
    float h0 = Footballer_GetHeading(f);
    int useStick = 1;
    const Vector4 *p = Footballer_GetPosition(f);
    if (kind == PASSDISTANCE_LONG && PitchZone_IsIn(PITCHZONE_ATTACKING_WIDE_30, p, AttackSign(f))) {
        useStick = 0;
        // A long ball from the wide attacking zone is aimed straight across the pitch toward the
        // middle, whatever his heading, and the stick is left out.
        h0 = p->z >= 0.0f ? -kPi / 2.0f : kPi / 2.0f;
    }
    PassResult pass;
    ActionAnim_ResetPassResult(&pass);
    KickMateGeometry mates{};
    PassTarget_ComputeForOption(f, h0, Footballer_GetHeading(f), mode, kind, &pass, &mates, useStick);
    if (pass.receiver.slot >= 0) {
        const int d = pass.distance;
        k.passDistance = (float)d;
        k.passState = 1;
        k.receiver = pass.receiver;
        const float direction = pass.kick.direction;
        KickParams entry{};
        bool table = false;
        // The kick tables serve distances 1 to 59 for short passes and 5 to 64 for long ones.
        // Outside these the default kick goes toward the receiver with its fixed power.
        if (kind == PASSDISTANCE_SHORT && d >= 1 && d < 60) {
            Mechanics_GetKickEntry4(&entry, d, 0, 2, Mechanics_RandomVariant(2));
            entry.power *= T(13);
            table = true;
        } else if (kind == PASSDISTANCE_LONG && d >= 5 && d < 65) {
            Mechanics_GetKickByAngle(&entry, d < kAngleTableSwitch ? 0 : 1, d, Mechanics_RandomVariant(3));
            entry.power *= T(14);
            table = true;
        }
        if (table) {
            int32_t cross = 0;
            const int foot = Attributes_ChooseKickFoot(direction, entry.power, Footballer_GetId(f), &cross);
            KickExec_FlipByFoot(&entry, foot, cross);
            // The table's direction is an offset from the pass line, so the flip for the foot must
            // be done before the line is added.
            entry.direction = KickAction_AddAngles(direction, entry.direction);
            // The whole kick is replaced on the next line, so the ground setting has to be carried
            // over.
            entry.ground = plan->kick.ground;
            plan->kick = entry;
        } else {
            DefaultPassKick(&plan->kick, direction);
        }
    } else {
        // Along the way he faces (the model yaw is the negated heading).
        DefaultPassKick(&plan->kick, Footballer_GetHeading(f));
    }
    if (outDistance) *outDistance = k.passDistance;
    plan->kickClass = KICKCLASS_PASS;
    Footballer_SetTouchKind(f, TOUCHKIND_KICK);
    return 1;
}

int ShotKick(Footballer *f, int mode, ActionPlan *plan)
{
    int mask;
    const int human = ActionRequest_IsHumanControlled(f) != 0;
    // Human-controlled men always count as far. For others x is measured toward the attacked goal:
    // 18 is far and 30 is near.
    k.far = human || (float)AttackSign(f) * Footballer_GetPosition(f)->x < kFarShotLine;
    if (k.far) {
        KickAction_Header(plan, f);
        mask = 4;
    } else {
        mask = 2;
        const float d = GoalLineDistance(f);
        const float elevation = d < T(19) ? T(34) : d < T(20) ? T(35) : T(36);
        ShotAimTarget aim;
        ShotAim_ComputeTarget(f, &aim, 16);
        const int attribute = Attributes_Get(Footballer_GetId(f), 10, 1);
        ShotAim_AimShot(plan, MatchEntities_GetBall(), f, attribute, KickAction_GetTuning(2), mode, elevation, &aim,
                        SHOTAIM_MODE_NORMAL);
        plan->actionKind = KICKKIND_VOLLEY_SHOT;
        plan->kick.direction = aim.direction;
        const Vector4 *stick = ManAction_GetDirection(f);
        if (stick && (stick->x != 0.0f || stick->z != 0.0f) && std::fabs(stick->z) > 0.5f) {
            // A weaker attribute sends more shots to the post target: 50 gives 65, so draws of 0
            // to 64 do so; 10 gives 93, cut to 90.
            const int a = (int)((float)attribute * kPostAimFactor);
            int b = 100 - a;
            b = b < 0 ? 0 : b > kPostAimCap ? kPostAimCap : b;
            if (KickAction_RandomRange(0, 99) < b) {
                ShotAimTarget post;
                OnBallEval_PostTarget(&post, f);
                plan->kick.direction = post.direction;
                // Near-shot bit 2 plus 128, which tells OnBallEval_RowKick to aim at the post
                // target again.
                mask = 130;
            }
        }
    }
    plan->kickClass = KICKCLASS_SHOT;
    Footballer_SetTouchKind(f, TOUCHKIND_SHOT);
    OnBallEval_ClampShotDirection(f, plan);
    return mask;
}

} // namespace

void OnBallEval_SetPassState(int state)
{
    k.passState = state;
    // Only state 0 forgets the receiver and the distance; other states keep them.
    if (state == 0) {
        k.receiver = ManRef{-1, -1};
        k.passDistance = 0.0f;
    }
}
int OnBallEval_GetPassState() { return k.passState; }
ManRef OnBallEval_GetPassReceiver() { return k.receiver; }

int OnBallEval_GetQueuedSettle(ManRef *out)
{
    // A receiver is reported only after the row kick has moved the state on to 2.
    if (k.passState != 2 || k.receiver.slot < 0) return 0;
    if (out) *out = k.receiver;
    return 1;
}
void OnBallEval_ClearQueuedSettle() { OnBallEval_SetPassState(0); }

// Returns the class mask for the filter. It also sets the man's touch kind, which happens before
// the search knows whether he can reach the ball.
int OnBallEval_BuildDefaultKick(Footballer *f, int mode, ActionPlan *plan, float *outDistance)
{
    if (outDistance) *outDistance = 0.0f;
    if (!f || !plan) return 0;
    plan->kick.ground = 0;
    k.far = 0;
    k.passDistance = 0.0f;
    const int option = Footballer_GetPlayOption(f);
    if (PassOption(option)) return PassKick(f, mode, plan, outDistance);
    if (ShotOption(option)) return ShotKick(f, mode, plan);
    return 0;
}

int OnBallEval_ActionKindForRow(int rowKind, int playOption)
{
    if (PassOption(playOption)) return rowKind == ONBALL_ROW_VOLLEY ? KICKKIND_VOLLEY_PASS : KICKKIND_ONBALL_PASS;
    if (ShotOption(playOption)) return rowKind == ONBALL_ROW_VOLLEY ? KICKKIND_VOLLEY_SHOT : KICKKIND_ONBALL_SHOT;
    return KICKKIND_VOLLEY_PASS;
}

void OnBallEval_PostTarget(ShotAimTarget *out, const Footballer *f)
{
    if (!out || !f) return;
    *out = ShotAimTarget{};
    const Vector4 *stick = ManAction_GetDirection(f);
    const float side = stick && stick->z < 0.0f ? -1.0f : 1.0f;
    // Five ball radii past the post, on the side the stick points to; without a stick the positive
    // side is used.
    out->point = Vector4{(float)AttackSign(f) * PITCHGEOM_GOAL_LINE_X, 0.0f,
                         (PITCHGEOM_POST_Z + 5.0f * Ball_GetRadius()) * side, 1.0f};
    const Vector4 *p = Footballer_GetPosition(f);
    out->direction = std::atan2(out->point.z - p->z, out->point.x - p->x);
}

float OnBallEval_DirectionFromContact(int row, const Footballer *f, const Vector4 *target)
{
    const OnBallRowData *d = OnBallEval_GetRowData(row);
    if (!f || !target) return 0.0f;
    const Vector4 *p = Footballer_GetPosition(f);
    float cx = p->x, cz = p->z;
    if (d) {
        // Measures from the point where the foot or head meets the ball, not from the man's
        // middle. At the origin with heading 0 and a contact 0.5 to the side, a target at (10,
        // 0.5) gives direction 0, not about 3 degrees.
        const float h = Footballer_GetHeading(f), c = std::cos(h), sn = std::sin(h);
        cx += d->contactOffset.x * c - d->contactOffset.z * sn;
        cz += d->contactOffset.x * sn + d->contactOffset.z * c;
    }
    return std::atan2(target->z - cz, target->x - cx);
}

void OnBallEval_ClampShotDirection(const Footballer *f, ActionPlan *plan)
{
    if (!f || !plan) return;
    if (AnimProp_HasFlag(CurrentAnim(f), ANIMPROP_HOLDING_STANCE) || PitchGeom_IsInPenaltyArea(Footballer_GetPosition(f)))
        return;
    const float heading = Footballer_GetHeading(f);
    // Wrapped before the clamp so that the offset is the short way round: with heading 0 a shot at
    // 170 degrees is held to 135.
    float off = Angle_Wrap(plan->kick.direction - heading);
    if (off > kDirectionClamp) off = kDirectionClamp;
    if (off < -kDirectionClamp) off = -kDirectionClamp;
    plan->kick.direction = Angle_Wrap(heading + off);
}

// Reshapes the shared plan, so it relies on OnBallEval_BuildDefaultKick having run for the same
// man and left its distance and far mark.
void OnBallEval_RowKick(Footballer *f, int row, int classMask)
{
    const OnBallRow *r = OnBallEval_GetRow(row);
    ActionPlan *plan = OnBallEval_GetPlan();
    if (!f || !r) return;
    const int option = Footballer_GetPlayOption(f);
    if (PassOption(option)) {
        if (k.passDistance > PassTarget_GetTuning(7)) {
            const int attribute = r->kind == ONBALL_ROW_VOLLEY ? 7 : 10;
            plan->kick.power *= PassTarget_JitterPowerFactor(f, attribute, k.passDistance, 1.0f);
        }
        if (k.passState == 1) k.passState = 2;
        // The limit comes after the jitter, which could otherwise lift the power above it.
        if (r->kind != ONBALL_ROW_VOLLEY && plan->kick.power > kMaxRowPassPower) plan->kick.power = kMaxRowPassPower;
        return;
    }
    if (!ShotOption(option)) return;
    if (k.far) {
        if (r->kind == ONBALL_ROW_VOLLEY) KickAction_Volley(plan, f);
        float &power = plan->kick.power;
        power = power < kVolleyPowerLow ? kVolleyPowerLow : power > kVolleyPowerHigh ? kVolleyPowerHigh : power;
        return;
    }
    // Held to 0 to 2 so that the lookups stay within tunings 40 to 42, or 43 to 45 for a volley.
    // Level 1 gives 0.3, or 0.5 for a volley.
    const int level = r->level[1] < 0 ? 0 : r->level[1] > 2 ? 2 : r->level[1];
    float elevation, bar;
    int shotKind;
    if (r->kind == ONBALL_ROW_VOLLEY) {
        const float d = GoalLineDistance(f);
        elevation = d < 10.0f ? T(37) : d < 15.0f ? T(38) : T(39);
        bar = T(43 + level);
        shotKind = 3;
    } else {
        elevation = plan->kick.elevation;
        bar = T(40 + level);
        shotKind = r->kind == 1 ? 2 : 1;
    }
    ShotAimTarget aim;
    ShotAim_ComputeTarget(f, &aim, 16);
    const int attribute = Attributes_Get(Footballer_GetId(f), 7, 1);
    ShotAim_AimShot(plan, MatchEntities_GetBall(), f, attribute, bar, shotKind, elevation, &aim, SHOTAIM_MODE_NORMAL);
    // The aimed shot writes its own kind; a kind-2 row stays a volley shot.
    if (r->kind == ONBALL_ROW_VOLLEY) plan->actionKind = KICKKIND_VOLLEY_SHOT;
    if (classMask == 130) OnBallEval_PostTarget(&aim, f);
    // Done after the aimed shot, since it replaces the direction with one from the contact point,
    // toward the post target if that was chosen above.
    plan->kick.direction = OnBallEval_DirectionFromContact(row, f, &aim.point);
    OnBallEval_ClampShotDirection(f, plan);
}

void OnBallEval_BuildRowKick(Footballer *f, int classMask, const OnBallCandidate *c)
{
    ActionPlan *plan = OnBallEval_GetPlan();
    if (!f || !c) return;
    const OnBallRow *row = OnBallEval_GetRow(c->row);
    const OnBallRowData *data = OnBallEval_GetRowData(c->row);
    if (c->lowBall || c->fastBall) {
        const float rowHeading = data ? data->contactHeading : 0.0f;
        // Starts 45 degrees to one side of the row's contact heading; the draw of 0 to 90 degrees
        // below then spreads the kick evenly about it.
        float direction = KickAction_AddAngles(Footballer_GetHeading(f), rowHeading - kPi / 4.0f);
        direction = KickAction_AddAngles(direction, GameRandom_Float(0.0f, kPi / 2.0f));
        plan->kick.direction = direction;
        plan->kick.power *= c->lowBall ? GameRandom_Float(T(24), T(25)) : GameRandom_Float(T(26), T(27));
    } else if (c->found && row) {
        OnBallEval_RowKick(f, c->row, classMask);
        if (!ActionRequest_IsHumanControlled(f) && T(28) == 1.0f && c->speedRatio >= T(29)) {
            const ManRef id = Footballer_GetId(f);
            int a;
            if (row->kind == ONBALL_ROW_VOLLEY) {
                const int stamina = Condition_GetStaminaPercent(id.team, id.slot);
                a = (Attributes_Get(id, 7, 1) + Attributes_GetWithStamina(id, 6, 1, stamina)) / 2 - 1;
            } else {
                a = Attributes_Get(id, 10, 1) - 1;
            }
            // The attribute less one is split into bands of 20: 20 gives 19 and band 0 with chance
            // 0.2, 21 gives band 1, and 100 gives 99 and band 4 with chance 0.05.
            if (a < 1) a = 0;
            int band = a / 20;
            band = band < 0 ? 0 : band > 4 ? 4 : band;
            if (kMishitChance[band] >= GameRandom_SequenceUnit()) {
                (void)GameRandom_Float(T(30), T(31));
                (void)GameRandom_SequenceUnit();
                // The two values drawn just before are dropped but still advance the random
                // numbers, so taking them out would change later draws.
                plan->kick.power *= GameRandom_Float(T(32), T(33));
            }
        }
    }
    if (c->found && row) {
        // Set last, for low and fast balls too, so the row's kind and the man's option decide over
        // whatever the aiming steps wrote.
        plan->actionKind = OnBallEval_ActionKindForRow(row->kind, Footballer_GetPlayOption(f));
        plan->kick.power *= row->rate;
    }
}
