/*
 * Keeps records, per team, of the men who should support play, and rebuilds them from nothing at
 * each Support_UpdateGrid. An update takes spots from the holder or the ball path, searches for
 * the nearest man or first interceptor, and records him unless a human controls him. The getters
 * answer from those records until the next update or clear. A separate search, which stores
 * nothing, picks a point for the computer holder's ball into space. The drawing functions show
 * these results and the formation data when their tweaks are on.
 */
#include "game/control/Support.h"

#include "Core/text/Font.h"
#include "game/ai/HolderWatch.h"
#include "game/ai/Pressure.h"
#include "game/ai/SpaceSectors.h"
#include "game/ai/TeamShape.h"
#include "game/ai/Threat.h"
#include "game/common/Tweak.h"
#include "game/control/ActiveMan.h"
#include "game/control/Selection.h"
#include "game/data/Formation.h"
#include "game/data/MatchInfo.h"
#include "game/match/Angle.h"
#include "game/match/BallPath.h"
#include "game/match/DebugDraw.h"
#include "game/match/Footballer.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchPhase.h"
#include "game/match/PitchGeom.h"
#include "game/match/Possession.h"

#include <cmath>
#include <cstdio>
#include <initializer_list>

namespace {

constexpr int kSides = 2;
constexpr int kFirstOutfieldSlot = 1;
constexpr int kSlots = 11;
constexpr float kSpotHeight = 0.2f;
constexpr float kYardsToMetres = 0.9144f;
constexpr float kPi = 3.14159265358979f;
// The 5 % and 8 % margins of the nearest-man and interceptor searches.
constexpr float kSupporterWeight = 0.95f;
constexpr float kControlledWeight = 0.92f;
// A man this close to where the ball will be takes control instead.
constexpr float kSwitchDistance = 1.0f;
constexpr int kSwitchTimerMs = 600;
// An interceptor this far down the path is no better than the nearest man.
constexpr int kInterceptLimit = 120;
// Lies far above kInterceptLimit, so a search that found nobody can't pass for a usable path
// index.
constexpr int kNoIntercept = 100000;

// The ball-into-space search.
constexpr float kIntoSpaceFarX = 27.5f; // 30 - 2.5
// In radians, about 86 degrees.
constexpr float kIntoSpaceHeading = 1.5f;
constexpr float kIntoSpaceThreatWeight = 1.3f;
constexpr float kIntoSpacePressureR2 = 60.0f;
constexpr float kIntoSpaceMateWeight = 0.2f;
constexpr float kIntoSpaceDistanceDivisor = 45.0f;
constexpr float kIntoSpaceFreeBonus = 1.5f;
constexpr float kIntoSpaceMinBall = 8.0f;
constexpr float kIntoSpaceFloor = -1.0f;
constexpr int kCompassSectors = 16;

// extraX is added to kCandidateBaseX toward the attacked goal; z is a pitch coordinate as it
// stands and is not turned with the attack.
struct Candidate {
    float extraX, z;
};
constexpr Candidate kCandidates[SUPPORT_BALL_INTO_SPACE_CANDIDATES] = {
    {6.0f, 0.0f}, {1.0f, -10.0f}, {1.0f, 10.0f}, {0.0f, -20.0f}, {0.0f, 20.0f},
};
constexpr float kCandidateBaseX = 30.0f;

// Overlays.
constexpr uint32_t kYellow = 0xFFFFFF00u;
constexpr uint32_t kCyan = 0xFF00FFFFu;
constexpr uint32_t kBlue = 0xFF0000FFu;
constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kRadarWhite = 0xFFF0F0F0u;
constexpr int kRadarFont = 5;
constexpr uint32_t kRadarFlags = 36;
constexpr float kRadarX = 55.0f, kRadarY = 200.0f, kRadarScale = 100.0f;
constexpr float kPitchLength = 104.92f, kPitchWidth = 69.605f, kHalfLength = 52.46f;
constexpr float kLineHeight = 0.15f;

// Indexed by team, then record. NearerRecord and the getters below use entries 0 and 1 by number.
SupportRecord s_records[kSides][SUPPORT_RECORDS];
SupportDrawHooks s_draw = {};

bool ValidTeam(int team) { return team == 0 || team == 1; }

// The points keep their old values, so a reader must test active first. The distance has to go
// back to SUPPORT_NO_DISTANCE, as that is how NearerRecord tells an empty record.
void ClearRecord(SupportRecord *r)
{
    r->active = 0;
    r->distance = SUPPORT_NO_DISTANCE;
    r->slot = -1;
}

Vector4 Ground(const Vector4 &p) { return Vector4{p.x, kSpotHeight, p.z, 1.0f}; }

float GroundDistSq(const Vector4 &a, const Vector4 &b)
{
    const float dx = a.x - b.x, dz = a.z - b.z;
    return dx * dx + dz * dz;
}

// The ball path point at index i, kept within the path.
Vector4 PathPoint(int i)
{
    // An index past the end gives the last point. Without a point to read, the result is the
    // centre of the pitch at spot height.
    const int length = BallPath_GetLength();
    if (i < 0) i = 0;
    if (length > 0 && i >= length) i = length - 1;
    const BallPathPoint *p = BallPath_GetPoint(i);
    return p ? Ground(p->position) : Vector4{0.0f, kSpotHeight, 0.0f, 1.0f};
}

int ManControlMode(int team, int slot) { return ActiveMan_GetControlMode(team, slot); }

// Slots 1..10 that take part and the selection would take.
Footballer *Eligible(int team, int slot)
{
    // Slot 0 is not refused here; the searches leave it out by starting at kFirstOutfieldSlot.
    if (!MatchEntities_IsManActive(team, slot)) return nullptr;
    Footballer *f = MatchEntities_GetMan(team, slot);
    if (!f || Selection_IsUnselectable(f)) return nullptr;
    return f;
}

// The side's nearer record: 1 when its distance is below record 0's, else 0
// when record 0 has one; -1 when none.
int NearerRecord(int team)
{
    // Distances 7 and 4 give record 1. A tie such as 5 and 5 gives record 0, because record 1 must
    // be strictly nearer.
    const SupportRecord *r = s_records[team];
    const float d0 = r[0].distance < SUPPORT_NO_DISTANCE ? r[0].distance : SUPPORT_NO_DISTANCE;
    if (r[1].distance < d0) return 1;
    if (r[0].distance < SUPPORT_NO_DISTANCE) return 0;
    return -1;
}

DebugColour Solid(uint32_t colour)
{
    DebugColour c;
    DebugDraw_SetSolidColour(&c, colour);
    return c;
}

void Line(const Vector4 &a, const Vector4 &b, uint32_t colour)
{
    const DebugColour c = Solid(colour);
    DebugDraw_Line(&a, &b, &c);
}

} // namespace

void Support_Init() {}
void Support_InitHook() {}

// The hooks are copied, so the caller's struct need not outlive the call. Null empties them, which
// also stops the formation radar.
void Support_SetDrawHooks(const SupportDrawHooks *hooks) { s_draw = hooks ? *hooks : SupportDrawHooks{}; }

void Support_ClearTeam(int team)
{
    if (!ValidTeam(team)) return;
    for (SupportRecord &r : s_records[team]) ClearRecord(&r);
}

const SupportRecord *Support_GetRecord(int team, int index)
{
    if (!ValidTeam(team) || index < 0 || index >= SUPPORT_RECORDS) return nullptr;
    return &s_records[team][index];
}

// The active test matters: a record's slot means something only while it is filled.
int Support_IsSupporter(int team, int slot)
{
    if (!ValidTeam(team)) return 0;
    for (const SupportRecord &r : s_records[team])
        if (r.active && r.slot == slot) return 1;
    return 0;
}

// Returns a slot, or -1 for none. Record 0 goes first whatever the distances, unlike
// Support_GetSpotForMan, which goes by the nearer record.
int Support_IsSupporterSlot(int team)
{
    if (!ValidTeam(team)) return -1;
    const SupportRecord *r = s_records[team];
    if (r[0].active) return r[0].slot;
    if (r[1].active) return r[1].slot;
    return -1;
}

// Only the man of the nearer record gets a spot. The man of the other record gets 0 even though
// Support_IsSupporter is 1 for him, and outSpot is left as it was.
int Support_GetSpotForMan(const Footballer *man, Vector4 *outSpot)
{
    if (!man) return 0;
    const int team = Footballer_GetTeam(man);
    if (!ValidTeam(team)) return 0;
    const SupportRecord *r = s_records[team];
    if (!r[0].active && !r[1].active) return 0;
    const int k = NearerRecord(team);
    if (k < 0 || r[k].slot != Footballer_GetSlot(man)) return 0;
    if (outSpot) *outSpot = r[k].spot;
    return 1;
}

// Maps the man's distance from the ball to a path index, so that a farther man aims farther ahead.
// With a radius of 20 and 41 frames, a man 10 m away gets 0.5 * 40 + 1 = 21; at 20 m or more he
// gets 41, if the path is that long.
int Support_HomeFrameIndex(const Footballer *man)
{
    const float radius = g_tweak.autoHomeRadius;
    const int frames = g_tweak.oppositionHomeFutureFrames;
    // The last usable index of the path (its points run 0..length-1).
    const int last = BallPath_GetLength() > 1 ? BallPath_GetLength() - 1 : 1;
    if (!man || radius <= 0.0f) return 1;
    float d = Footballer_GetBallDistance(man);
    // Written as a negation so that a NaN distance becomes 0 too, before it reaches the conversion
    // to int.
    if (!(d >= 0.0f)) d = 0.0f;
    if (d > radius) d = radius;
    const int index = (int)(d / radius * (float)(frames - 1) + 1.0f);
    if (index < 1) return 1;
    return index > last ? last : index;
}

// Passing a man does two things: he is left out, and so are the men under human control. With
// null, those men take part and are even favoured. The choice goes by weighted squared distance,
// but the distance handed out is the real one.
void Support_FindNearestMate(int team, const Vector4 *point, const Footballer *man, int *outFound, int *outSlot,
                             float *outDistance)
{
    int found = 0, bestSlot = -1;
    float best = 0.0f, bestRaw = 0.0f;
    if (ValidTeam(team) && point) {
        for (int slot = kFirstOutfieldSlot; slot < kSlots; slot++) {
            Footballer *f = Eligible(team, slot);
            if (!f || f == man) continue;
            const int mode = ManControlMode(team, slot);
            if (man && mode == CONTROL_HUMAN) continue;
            const float raw = GroundDistSq(*Footballer_GetPosition(f), *point);
            float measure = raw;
            // Being a supporter outranks being human-controlled; the weights never combine.
            // Support_UpdateGrid empties the records before it searches, so there this favours the
            // man just put in record 0 while record 1 is being filled.
            if (Support_IsSupporter(team, slot))
                measure *= kSupporterWeight;
            else if (mode == CONTROL_HUMAN)
                measure *= kControlledWeight;
            // The strict comparison leaves a tie with the lower slot.
            if (!found || measure < best) {
                found = 1;
                best = measure;
                bestRaw = raw;
                bestSlot = slot;
            }
        }
    }
    if (outFound) *outFound = found;
    if (outSlot) *outSlot = bestSlot;
    if (outDistance) *outDistance = found ? std::sqrt(bestRaw) : SUPPORT_NO_DISTANCE;
}

// Picks the man with the lowest weighted intercept index and returns his raw index, which callers
// can use directly on the ball path. outBallDistance is his present distance from the ball, not
// the distance to the interception point.
int Support_FindFirstInterceptor(int team, int *outFound, int *outSlot, float *outBallDistance)
{
    int found = 0, bestSlot = -1, best = 0, bestRaw = kNoIntercept;
    float ballDistance = SUPPORT_NO_DISTANCE;
    if (ValidTeam(team)) {
        const Footballer *selected = Selection_GetSelectedMan(team);
        for (int slot = kFirstOutfieldSlot; slot < kSlots; slot++) {
            Footballer *f = Eligible(team, slot);
            if (!f) continue;
            const int raw = Footballer_GetInterceptIndex(f, 1);
            int measure = raw;
            // The product is cut to a whole index: a supporter's 50 counts as 47, so he still wins
            // against a raw 48.
            if (Support_IsSupporter(team, slot))
                measure = (int)((float)raw * kSupporterWeight);
            else if (f == selected)
                measure = (int)((float)raw * kControlledWeight);
            if (!found || measure < best) {
                found = 1;
                best = measure;
                bestRaw = raw;
                bestSlot = slot;
                ballDistance = Footballer_GetBallDistance(f);
            }
        }
    }
    if (outFound) *outFound = found;
    if (outSlot) *outSlot = bestSlot;
    if (outBallDistance) *outBallDistance = ballDistance;
    return found ? bestRaw : kNoIntercept;
}

// Looks at slot 0 and at men the other searches would refuse, since it measures crowding rather
// than choosing a man. The result is squared; with nobody to measure it is 1e30.
float Support_NearestMateSq(int team, const Vector4 *point, const Footballer *except)
{
    float best = 1e30f;
    if (!ValidTeam(team) || !point) return best;
    for (int slot = 0; slot < kSlots; slot++) {
        const Footballer *f = MatchEntities_GetMan(team, slot);
        if (!f || f == except) continue;
        const float d = GroundDistSq(*Footballer_GetPosition(f), *point);
        if (d < best) best = d;
    }
    return best;
}

// Both teams are cleared before the phase test, so once play stops no supporter remains from the
// last update.
void Support_UpdateGrid()
{
    for (int team = 0; team < kSides; team++) Support_ClearTeam(team);
    if (MatchPhase_GetState() != MATCHSTATE_IN_PLAY) return;

    const bool holderMode = Possession_HasTeamPossession() && Possession_HasHolder();
    const int possessing = holderMode ? Possession_GetTeam() : -1;
    Footballer *holder = holderMode ? Possession_GetHolder() : nullptr;
    // Adding pi puts the spots behind the holder. A tweak of 90 gives 45 + 180 = 225 degrees;
    // heading - 225 and heading + 225 are then 135 degrees to either side of where he faces.
    const float halfAngle = g_tweak.turfoSupportRadius * 0.5f * kPi / 180.0f + kPi;
    const float spread = g_tweak.turfoSupportDistance * kYardsToMetres;

    for (int side = 0; side < kSides; side++) {
        const int ports = MatchInfo_CountPortsOnSide(side);
        // A side with no port or with two gets no supporters; its records stay cleared.
        if (ports == 0 || ports == 2) continue;

        // The reference man and the base point.
        const bool holdersSide = holderMode && side == possessing;
        const Footballer *reference = nullptr;
        Vector4 base;
        if (holdersSide) {
            reference = holder;
            if (!holder) continue;
            base = Ground(*Footballer_GetPosition(holder));
        } else {
            // Without the ball, the base is a point further along the ball path. The selected man
            // matters only for the slot 0 test below.
            if (holderMode) reference = Selection_GetSelectedMan(side);
            base = PathPoint(SUPPORT_BALL_AHEAD_FRAMES);
        }
        // While a side's slot 0 man is its holder or its selected man, the side gets no records.
        if (reference && Footballer_GetTeam(reference) == side && Footballer_GetSlot(reference) == 0) continue;

        for (int k = 0; k < SUPPORT_RECORDS; k++) {
            SupportRecord &rec = s_records[side][k];
            // Only the holder's side spreads its two spots; for the other cases both records
            // search around the same base point.
            Vector4 spot = base;
            if (holdersSide) {
                const float heading = Footballer_GetHeading(holder);
                const float a = k == 0 ? heading - halfAngle : heading + halfAngle;
                spot.x += spread * std::cos(a);
                spot.z += spread * std::sin(a);
            }
            // These two are written even when the record then stays inactive, for instance because
            // the spot lies outside the pitch.
            rec.basePoint = base;
            rec.aimPoint = spot;
            if (!PitchGeom_IsInsidePitch(&spot)) continue;

            int found = 0, slot = -1;
            float distance = SUPPORT_NO_DISTANCE;
            if (holdersSide) {
                Support_FindNearestMate(side, &spot, holder, &found, &slot, &distance);
            } else if (holderMode) {
                // Null lets the human's own man compete. If he comes out nearest, the control test
                // further down drops the record, as nobody else needs to be sent.
                Support_FindNearestMate(side, &spot, nullptr, &found, &slot, &distance);
                if (found) {
                    Footballer *him = MatchEntities_GetMan(side, slot);
                    rec.aimPoint = PathPoint(Support_HomeFrameIndex(him));
                    // Here the man found is at most 1 m from the spot, so selection moves to him
                    // and no supporter record is made.
                    if (distance <= kSwitchDistance) {
                        Selection_SwitchTo(side, Selection_FindRecordOfMan(him), slot, kSwitchTimerMs);
                        continue;
                    }
                }
            } else {
                float ballDistance = SUPPORT_NO_DISTANCE;
                // With a loose ball, the first interceptor is used if his index is below 120;
                // otherwise the man nearest the spot is taken. The recorded distance is then from
                // the ball in the first case and from the spot in the second.
                const int index = Support_FindFirstInterceptor(side, &found, &slot, &ballDistance);
                if (found && index < kInterceptLimit) {
                    rec.aimPoint = PathPoint(index);
                    distance = ballDistance;
                } else {
                    Support_FindNearestMate(side, &spot, nullptr, &found, &slot, &distance);
                }
            }
            if (!found || ManControlMode(side, slot) == CONTROL_HUMAN) continue;
            const Footballer *him = MatchEntities_GetMan(side, slot);
            if (!him) continue;
            // The stored spot is the point searched around, not aimPoint, which may have been
            // moved along the path. Setting active makes the man a supporter for the search of the
            // next record.
            rec.manPosition = Ground(*Footballer_GetPosition(him));
            rec.spot = Ground(spot);
            rec.slot = slot;
            rec.distance = distance;
            rec.active = 1;
        }
    }
}

// An index out of range falls back to candidate 0. Attacking toward +x the points are (36, 0),
// (31, -10), (31, 10), (30, -20) and (30, 20); the other way x changes sign and z stays.
Vector4 Support_BallIntoSpaceCandidate(int c, int attackSign)
{
    if (c < 0 || c >= SUPPORT_BALL_INTO_SPACE_CANDIDATES) c = 0;
    const float s = attackSign < 0 ? -1.0f : 1.0f;
    return Vector4{s * (kCandidateBaseX + kCandidates[c].extraX), kSpotHeight, kCandidates[c].z, 1.0f};
}

// Returns false, leaving outPoint alone, unless a computer-controlled holder is in the attacked
// half, within the allowed band of x and with an accepted heading, and some candidate scores above
// the floor.
bool Support_BallIntoSpaceTarget(Vector4 *outPoint)
{
    if (!HolderWatch_IsCpuHolder() || !Possession_HasHolder() || !Possession_HasTeamPossession()) return false;
    const Footballer *holder = Possession_GetHolder();
    if (!holder) return false;
    const int team = Footballer_GetTeam(holder);
    if (!ValidTeam(team) || team != Possession_GetTeam()) return false;
    const BallState *ball = MatchEntities_GetBall();
    if (!ball) return false;
    const int s = MatchEntities_GetAttackSign(team) < 0 ? -1 : 1;
    if (s > 0 ? ball->position.x < 0.0f : !(ball->position.x < 0.0f)) return false;

    const Vector4 p = Ground(*Footballer_GetPosition(holder));
    const float h = Footballer_GetHeading(holder);
    // The tweak is the least distance from halfway, while kIntoSpaceFarX is the greatest. The
    // holder thus stays at least 2.5 m short of the nearest candidates in x.
    const float m = g_tweak.maxBallIntoSpaceDistance;
    if (s > 0) {
        if (p.x < m || p.x > kIntoSpaceFarX || h < -kIntoSpaceHeading || h > kIntoSpaceHeading) return false;
    } else {
        if (p.x < -kIntoSpaceFarX || p.x > -m) return false;
        if ((h > -kIntoSpaceHeading && h < 0.0f) || (h > 0.0f && h < kIntoSpaceHeading)) return false;
    }

    const SpaceSectorTable *sectors = SpaceSectors_Get();
    const Vector4 ballGround{ball->position.x, 0.0f, ball->position.z, 1.0f};
    int best = -1;
    float bestScore = 0.0f;
    for (int c = 0; c < SUPPORT_BALL_INTO_SPACE_CANDIDATES; c++) {
        const Vector4 point = Support_BallIntoSpaceCandidate(c, s);
        const Vector4 toPoint{point.x - ballGround.x, point.y - ballGround.y, point.z - ballGround.z, 0.0f};
        const float b = std::sqrt(toPoint.x * toPoint.x + toPoint.y * toPoint.y + toPoint.z * toPoint.z);
        // A point 8 m or less from the ball is no pass into space; the negated test drops a NaN
        // length too.
        if (!(b > kIntoSpaceMinBall)) continue;
        const float dx = point.x - p.x, dz = point.z - p.z;
        // Threat adds to the score; opposing terms are pressure, the squared distance from the
        // nearest other teammate, and the holder's own squared distance. A teammate 5 m from the
        // point costs 0.2 * 25 = 5, and a holder 15 m away costs 225 / 45 = 5. With no teammate
        // the 1e30 sinks the candidate.
        float score = kIntoSpaceThreatWeight * Threat_Rate(&point, s) -
                      (float)Pressure_SumWithin(&point, kIntoSpacePressureR2, team) -
                      kIntoSpaceMateWeight * Support_NearestMateSq(team, &point, holder) -
                      (dx * dx + dz * dz) / kIntoSpaceDistanceDivisor;
        const int g = Angle_VectorToSector(&toPoint, kCompassSectors);
        if (sectors && g >= 0 && g < SPACESECTORS_COUNT && sectors->freeDistance[g] > b) score *= kIntoSpaceFreeBonus;
        // The first candidate above -1 is taken whatever bestScore holds; after that a strictly
        // higher score is needed, so ties stay with the lower index.
        if (score > kIntoSpaceFloor && (best < 0 || score > bestScore)) {
            best = c;
            bestScore = score;
        }
    }
    if (best < 0) return false;
    if (outPoint) *outPoint = Support_BallIntoSpaceCandidate(best, s);
    return true;
}

// Yellow runs from base to aim point for the active records, cyan from the nearer record's man to
// his spot.
void Support_DrawDebug()
{
    if (!g_tweak.enableSupportDebug) return;
    for (int side = 0; side < kSides; side++) {
        bool any = false;
        for (const SupportRecord &r : s_records[side]) {
            if (!r.active) continue;
            any = true;
            Line(r.basePoint, r.aimPoint, kYellow);
        }
        const int k = NearerRecord(side);
        if (any && k >= 0 && s_records[side][k].active)
            Line(s_records[side][k].manPosition, s_records[side][k].spot, kCyan);
    }
}

// Runs the search afresh on each call, so the line shows the present choice rather than a stored
// one.
void Support_DrawBallIntoSpace()
{
    if (!g_tweak.ballIntoSpaceDebug) return;
    Vector4 target;
    if (!Support_BallIntoSpaceTarget(&target)) return;
    const Footballer *holder = Possession_GetHolder();
    if (!holder) return;
    Line(Ground(*Footballer_GetPosition(holder)), target, kYellow);
}

// Needs the font hook as well as the tweak; without either nothing is drawn. Depending on
// radarFormation the stars show the team shape's places or the men's real positions.
void Support_DrawFormationRadar()
{
    if (!g_tweak.formationRadarDebug || !s_draw.font) return;
    const FontRecord *font = s_draw.font(kRadarFont);
    if (!font) return;
    const Vector4 origin{0.0f, 0.0f, 0.0f, 1.0f};
    for (int side = 0; side < kSides; side++) {
        for (int slot = 0; slot < kSlots; slot++) {
            const Footballer *f = MatchEntities_GetMan(side, slot);
            if (!f) continue;
            float depth, w;
            if (g_tweak.radarFormation) {
                const int group = TeamShape_GetPositionGroup(side, slot);
                const int out = g_tweak.radarWithBall ? 0 : 1;
                depth = TeamShape_GetDepth(&origin, group, out, side, slot, 0, 0);
                w = TeamShape_GetWidth(&origin, group, out, 0.0f, 1, side, slot, 0, 0);
            } else {
                const Vector4 *p = Footballer_GetPosition(f);
                // Positions become fractions of the pitch: z from touchline to touchline spans
                // about -0.5 to 0.5, which puts the stars between x 5 and 105 on the screen.
                depth = -p->x / kPitchLength;
                w = p->z / kPitchWidth;
            }
            const float x = kRadarX + kRadarScale * w;
            const float y = side == 1 ? kRadarY + kRadarScale * depth : kRadarY + kRadarScale * (0.5f - depth);
            Font_Print(font, "*", x, y, kRadarFlags, side == 1 ? kBlack : kRadarWhite);
        }
    }
}

// Draws the zone limits along the middle of the pitch in both directions: blue from halfway to
// attackPos, yellow on to defendPos, red on to the goal line.
void Support_DrawAttackDefendLines()
{
    if (!g_tweak.halvekFormationsDebug) return;
    const float attack = g_tweak.attackPos, defend = g_tweak.defendPos;
    for (const float sign : {1.0f, -1.0f}) {
        auto at = [sign](float x) { return Vector4{sign * x, kLineHeight, 0.0f, 1.0f}; };
        Line(at(0.0f), at(attack), kBlue);
        Line(at(attack), at(defend), kYellow);
        Line(at(defend), at(kHalfLength), kRed);
    }
    if (!g_tweak.halvekFormations) return;
    for (int side = 0; side < kSides; side++) {
        for (int slot = 0; slot < kSlots; slot++) {
            const Footballer *f = MatchEntities_GetMan(side, slot);
            Vector4 target;
            if (!f || !Formation_GetSlotTarget(&target, side, slot)) continue;
            // A target of exactly zero in x and z draws nothing, as the line would have no length.
            if (target.x == 0.0f && target.z == 0.0f) continue;
            const Vector4 *p = Footballer_GetPosition(f);
            const Vector4 from{p->x, kLineHeight, p->z, 1.0f};
            const Vector4 to{p->x - kHalfLength * target.x, kLineHeight, p->z - kHalfLength * target.z, 1.0f};
            Line(from, to, kBlack);
        }
    }
}
