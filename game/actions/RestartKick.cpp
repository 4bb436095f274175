/*
 * Works out three restart kicks: each picks a team-mate by direction and distance, takes a length
 * and an angle from him or from a fallback sector, and fills a kick from the mechanics tables. The
 * long kick and the throw always report to the possession code, with slot -1 when nobody fits,
 * while the pass writes its receiver through a pointer and clears the pass state when it has none.
 * The long kick reads its limits from file-wide state that is zero until RestartKick_Init has run.
 * The length of the last kick is kept in the same state.
 */
#include "game/actions/RestartKick.h"

#include "Core/math/MathFunctions.h"
#include "Core/system/CRand.h"
#include "game/actions/ActionChain.h"
#include "game/match/ActionPlan.h"
#include "game/actions/BallContact.h"
#include "game/actions/KickExec.h"
#include "game/actions/ManAction.h"
#include "game/actions/ActionHooks.h"
#include "game/actions/PowerKick.h"
#include "game/common/Tweak.h"
#include "game/match/Angle.h"
#include "game/match/Attributes.h"
#include "game/match/Footballer.h"
#include "game/match/Mechanics.h"
#include "game/match/Possession.h"

#include <cmath>

namespace {

constexpr float kThrowReach = 36.9f;
constexpr float kThrowBand = 46.9f;
constexpr int kBandValues = 3;

// Inner distance, reach and the full width of the cone; the long kick compares with half of it, so
// a mate may lie 22.5 degrees to either side.
const float kBandDefaults[kBandValues] = {52.09f, 62.09f, 45.0f * MATHFUNCTIONS_DEG};

struct State {
    float band[kBandValues];
    float length;
};
State s;

float Unit() { return (float)CRand_Next() / (float)CRAND_MAX; }

int HasVector(const Vector4 *v) { return v && (v->x != 0.0f || v->z != 0.0f); }

// The pushed direction of a pending action, else the facing, as an angle.
float PushedOrFacing(const Footballer *f)
{
    const Vector4 *d = ManAction_GetDirection(f);
    // A posted direction counts only while an action or a request is pending, and a zero vector
    // does not count because it has no angle.
    if ((ManAction_IsActionPending(f) || ManAction_IsRequestPending(f)) && HasVector(d)) return std::atan2(d->z, d->x);
    return Footballer_GetHeading(f);
}

// Even compass sector of an angle (an 8-point direction).
int Sector8(float angle) { return Angle_ToSector(angle, 8); }

} // namespace

void RestartKick_Init()
{
    for (int i = 0; i < kBandValues; i++) s.band[i] = kBandDefaults[i];
}

float RestartKick_GetLength() { return s.length; }
float RestartKick_GetBand(int i) { return i >= 0 && i < kBandValues ? s.band[i] : 0.0f; }
int RestartKick_SetBand(int i, float value)
{
    if (i < 0 || i >= kBandValues) return 1;
    s.band[i] = value;
    return 0;
}

int RestartKick_GoalThrowGroupOf(float fraction) { return fraction < 0.4336f ? 0 : fraction < 0.5962f ? 1 : 2; }

float RestartKick_ClampThrowLength(int candidate, const KickMateGeometry *g, float value, float reach)
{
    const float d = (g && candidate >= 0 && candidate < 11) ? g->distance[candidate] : value * reach;
    // The reach is applied last, so it wins if it is ever shorter than the minimum power.
    return std::fmin(std::fmax(d, g_tweak.goalThrowMinPower), reach);
}

float RestartKick_MateAngle(int candidate, const KickMateGeometry *g, int sector)
{
    return (g && candidate >= 0 && candidate < 11) ? g->angle[candidate] : Angle_FromSector(sector);
}

float RestartKick_PassTiming(float lead)
{
    ActionChain c;
    ActionChain_Clear(&c);
    if (!ActionChain_AddAnimAtRate(&c, ACTION_ANIM_REFERENCE_PASS, 1.0f) || c.count < 1) return 0.0f;
    const AnimInfo &info = c.entries[0].anim.info;
    // The lead is divided by displacement times frames: a planar displacement of 0.1 over 20
    // frames gives 2, so a lead of 5 gives 2.5.
    const float length = std::hypot(info.displacement.x, info.displacement.z) * (float)info.frameCount;
    // A missing or still animation times nothing.
    return length > 0.0f ? lead / length : 0.0f;
}

int RestartKick_LongKick(ActionPlan *plan, BallState *, Footballer *taker)
{
    if (!plan || !taker) return -1;
    const int team = Footballer_GetTeam(taker), sign = PowerKick_AttackSign(taker);
    const ManRef id = Footballer_GetId(taker);
    const float a15 = (float)Attributes_Get(id, 15, 0);
    // Each point attribute 15 lacks of 100 takes a tenth off the reach: at 60 the default 62.09
    // becomes 58.09.
    const float reach = s.band[1] - (100.0f - a15) / 10.0f;
    const int s8 = Sector8(PushedOrFacing(taker));
    int sector;
    // Only the flank of the wish counts: sector 0 and its two neighbours lean the kick one sector
    // off the attack's own 4 or 12, sectors 4 and 12 kick straight, and 6, 8 and 10 lean it the
    // other way.
    if (s8 == 0 || s8 == 2 || s8 == 14) sector = sign > 0 ? 3 : 13;
    else if (s8 == 4 || s8 == 12) sector = sign > 0 ? 4 : 12;
    else sector = sign > 0 ? 5 : 11;
    const float sectorAngle = Angle_FromSector(sector);
    const Vector4 *p = Footballer_GetPosition(taker);
    KickMateGeometry g;
    KickExec_MateGeometry(&g, taker, p, sectorAngle);
    int receiver = -1;
    if (reach != 0.0f) {
        float best = 0.0f;
        for (int m = 0; m < 11; m++) {
            const float rel = std::fabs(g.relative[m]);
            // A mate must stand beyond the inner distance and inside half the cone. The one
            // closest to the sector's line wins, and a tie keeps the lower slot.
            if (!g.valid[m] || rel > s.band[2] / 2.0f || g.distance[m] <= s.band[0]) continue;
            if (receiver < 0 || rel < best) {
                receiver = m;
                best = rel;
            }
        }
    }
    Possession_StartPassOrClear(id, ManRef{team, receiver}, POSSESSION_PASS_POWER_KICK);
    const float length = receiver >= 0 ? g.distance[receiver] : reach;
    float direction = sectorAngle;
    if (receiver >= 0) {
        float dz = g.dz[receiver];
        // The chance of an error grows with the distance past the inner limit: 4 beyond it gives
        // 0.3 + 0.05 x 4 = 0.5, and from 14 beyond it is certain.
        if (Unit() < MathFunctions_Clamp(0.3f + 0.05f * (length - s.band[0]), 0.0f, 1.0f)) {
            // The error is at most a tenth of what attribute 15 lacks, so 60 gives up to 4. It is
            // taken off the sideways offset, and a small offset can cross to the other side.
            const float m = Unit() * (100.0f - a15) * 0.1f;
            dz = dz > 0.0f ? dz - m : dz + m;
        }
        direction = std::atan2(dz, g.dx[receiver]);
    }
    s.length = length;
    KickParams &k = plan->kick;
    k = KickParams{};
    Mechanics_GetKickByAngleFirst(&k, (int)length, PowerKick_RandomVariant());
    PowerKick_FootAndFlip(&k, taker, direction, 1, nullptr, nullptr);
    plan->kickClass = KICKCLASS_RESTART_KICK;
    return receiver;
}

int RestartKick_GoalThrow(ActionPlan *plan, Footballer *taker, const Vector4 *takerPosition)
{
    if (!plan || !taker) return -1;
    const int team = Footballer_GetTeam(taker), sign = PowerKick_AttackSign(taker);
    const ManRef id = Footballer_GetId(taker);
    const Vector4 *p = takerPosition ? takerPosition : Footballer_GetPosition(taker);
    const float a15 = (float)Attributes_Get(id, 15, 0);
    // The reach shrinks as the long kick's does: attribute 15 at 60 gives 36.9 - 4 = 32.9.
    const float reach = kThrowReach - (100.0f - a15) / 10.0f;
    const float minimum = g_tweak.goalThrowMinPower;
    // Within 45 degrees of the attack direction.
    const float attack = sign > 0 ? 0.0f : -MATHFUNCTIONS_PI;
    // The wish is measured from the attack direction, held to 45 degrees either side and turned
    // back into a world angle, so a man pushing backward still throws at the edge of that range.
    const float rel = MathFunctions_Clamp(Angle_Wrap(PushedOrFacing(taker) - attack), -MATHFUNCTIONS_PI / 4.0f, MATHFUNCTIONS_PI / 4.0f);
    const float direction0 = Angle_Wrap(attack + rel);
    const int sector = Angle_ToSector16(direction0);
    KickMateGeometry g;
    KickExec_MateGeometry(&g, taker, p, direction0);
    int mark[11] = {}; // 2 primary, 1 secondary
    for (int m = 0; m < 11; m++) {
        if (!g.valid[m] || g.distance[m] <= minimum || g.distance[m] >= kThrowBand) continue;
        (void)RestartKick_GoalThrowGroupOf(g.distance[m] / kThrowReach);
        const int d = Angle_SectorDelta(g.sector[m], sector);
        mark[m] = d == 0 ? 2 : (d == 1 || d == -1) ? 1 : 0;
    }
    int receiver = -1;
    // Mates in the aimed sector come first, and those one sector away only if none of them fits.
    // Since nobody beyond the reach is admitted, the smallest difference picks the farthest mate
    // allowed.
    for (int want = 2; want >= 1 && receiver < 0; want--) {
        float best = 0.0f;
        for (int m = 0; m < 11; m++) {
            if (mark[m] != want || g.distance[m] < minimum || g.distance[m] > reach) continue;
            const float off = std::fabs(g.distance[m] - reach);
            if (receiver < 0 || off < best) {
                receiver = m;
                best = off;
            }
        }
    }
    Possession_StartPassOrClear(id, ManRef{team, receiver}, POSSESSION_PASS_POWER_KICK);
    // Without a receiver the geometry is withheld, and the value 1 makes the length the full
    // reach.
    float length = RestartKick_ClampThrowLength(receiver, receiver >= 0 ? &g : nullptr, 1.0f, reach);
    const float direction = RestartKick_MateAngle(receiver, receiver >= 0 ? &g : nullptr, sector);
    // Throws of 20 or less keep their length; beyond that the chance of falling short rises by
    // 0.05 a unit, so a throw of 30 is cut half the time. The cut follows the clamp, so the result
    // may lie below the minimum.
    if (Unit() < MathFunctions_Clamp(0.05f * (length - 20.0f), 0.0f, 1.0f)) length -= Unit() * (100.0f - a15) * 0.1f;
    s.length = length;
    KickParams &k = plan->kick;
    k = KickParams{};
    Mechanics_GetKickByIndex(&k, (int)length, PowerKick_RandomVariant());
    PowerKick_FootAndFlip(&k, taker, direction, 0, nullptr, nullptr);
    k.sidespin = 0.0f;
    plan->kickClass = KICKCLASS_RESTART_KICK;
    return receiver;
}

int RestartKick_Pass(KickParams *out, ManRef *receiver, Footballer *taker)
{
    if (!out || !taker) return -1;
    const int sign = PowerKick_AttackSign(taker), team = Footballer_GetTeam(taker);
    *out = KickParams{};
    int sector = Sector8(PushedOrFacing(taker));
    // Kept in the forward half.
    if (sign > 0) {
        // Sectors 2, 4 and 6 pass unchanged; a sideways push moves one step toward the attack, and
        // a backward one becomes 4, straight ahead. The other side of attack does the same around
        // 12.
        if (sector == 0) sector = 2;
        else if (sector == 8) sector = 6;
        else if (sector == 10 || sector == 12 || sector == 14) sector = 4;
    } else {
        if (sector == 0) sector = 14;
        else if (sector == 2 || sector == 4 || sector == 6) sector = 12;
        else if (sector == 8) sector = 10;
    }
    const float sectorAngle = Angle_FromSector(sector);
    const Vector4 *p = Footballer_GetPosition(taker);
    KickMateGeometry g;
    KickExec_MateGeometry(&g, taker, p, sectorAngle);
    // Mates straight along the sector within reach first, then those one
    // sector either side.
    PassFan fan{};
    fan.lastPrimary = fan.lastSecondary = -1;
    const int own = Footballer_GetSlot(taker);
    // The eight directions are the even sectors, so a neighbour is 2 away. Adding 14 steps back
    // without going negative: from 0 it gives 14.
    const int left = (sector + 14) % 16, right = (sector + 2) % 16;
    for (int m = 0; m < 11; m++) {
        if (m == own || !g.valid[m]) continue;
        // The distance limit of tuning 1 holds only for mates in the sector itself, not for those
        // in the side sectors.
        if (g.sector8[m] == sector && g.distance[m] < ActionHooks_Get()->passTargetGetTuning(1)) {
            fan.primary[m] = 1;
            fan.primaryCount++;
            fan.lastPrimary = m;
        }
        if (g.sector8[m] == left || g.sector8[m] == right) {
            fan.secondary[m] = 1;
            fan.secondaryCount++;
            fan.lastSecondary = m;
        }
    }
    const int chosen = ActionHooks_Get()->passTargetChooseReceiver(&fan, &g, sector, taker);
    // The hook's answer is checked again: a slot outside 0 to 10, the taker himself or an invalid
    // mate counts as no receiver, and the pass then follows the sector.
    const int valid = chosen >= 0 && chosen < 11 && chosen != own && g.valid[chosen];
    const int kind = valid ? ActionHooks_Get()->passTargetClassifyReceiver(taker, chosen) : 0;
    PassAim aim{sectorAngle, 0.0f, 0};
    if (valid) {
        // Aimed ahead of the receiver by the kind's lead.
        const float lead = kind >= 0 && kind <= 2 ? ActionHooks_Get()->passTargetGetTuning(13 - kind) : 0.0f;
        const float x = (float)sign * lead + g.dx[chosen], z = g.dz[chosen];
        aim = PassAim{std::atan2(z, x), x * x + z * z, 1};
    }
    PassLine line;
    ActionHooks_Get()->passTargetMakePassLine(&line, &aim, p);
    // Without a receiver these values stand: a length of 10 along the sector, with no search for a
    // gap.
    float direction = aim.direction, length = 10.0f;
    if (aim.hasReceiver) {
        ObstacleList list;
        ActionHooks_Get()->passTargetCollectObstacles(&list, taker, ActionHooks_Get()->passTargetGetTuning(23),
                                                      ActionHooks_Get()->passTargetGetTuning(24), &line);
        direction = ActionHooks_Get()->passTargetFindGap(&list, &line, ActionHooks_Get()->passTargetGetTuning(24));
        length = std::fmin(std::fmax(line.length, 1.0f), 60.0f);
    }
    if (receiver) *receiver = ManRef{team, valid ? chosen : -1};
    if (!valid) Possession_ClearPassState();
    const float wanted = RestartKick_PassTiming(ActionHooks_Get()->passTargetGetTuning(13));
    // With the clamp above, this keeps the whole number handed to the kick tables at 59 or less.
    if (length > 59.0f) length = 58.0f;
    s.length = length;
    // Level 1 is kept if a power drawn for it, times 80, reaches the wanted timing; otherwise
    // level 0 overwrites the kick and stands whatever its power.
    for (int level = 1; level >= 0; level--) {
        Mechanics_GetKickEntry(out, (int)length, level);
        BallContact_RandomFlip(out);
        if ((float)Mechanics_GetRandomKickPower((int)length, level) * 80.0f >= wanted) break;
    }
    const int turn = KickExec_ClassifyTurn(Footballer_GetEndHeading(taker), direction, 0);
    // The spread comes last, so it bends the kick but not the stored length or the choice of
    // receiver.
    out->direction = Angle_Wrap(direction + ActionHooks_Get()->passTargetRandomSpread(turn));
    return valid ? chosen : -1;
}
