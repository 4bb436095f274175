/*
 * Turns a bent working copy into the modifiers playback applies to the bank animation. The runtime
 * flags choose which values are compared with the slot's bank description, and the results are
 * ratios or differences. Each preparation starts again from neutral values and only reads the
 * working copy, so repeating it doesn't accumulate.
 */
#include "game/characters/AnimPlayParams.h"

#include "game/characters/AnimPlayer.h"
#include "game/characters/AnimQueue.h"
#include "game/characters/ManAnim.h"

#include <cstring>

namespace {

// A zero bank value can't be scaled to anything, so the factor stays at 1.
float Ratio(float num, float den) { return den != 0.0f ? num / den : 1.0f; }

} // namespace

void AnimPlayParams_Init(AnimPlayParams *params)
{
    if (!params) return;
    memset(params, 0, sizeof(*params));
    AnimInfo_Reset(&params->working.info);
    params->working.runtimeFlags = 0;
    params->xScale = params->zScale = params->timeScale = 1.0f;
}

void AnimPlayParams_Prepare(AnimQueueEntry *entry)
{
    if (!entry) return;
    AnimPlayParams &p = entry->params;
    const AnimInfo &w = p.working.info;
    const uint32_t r = p.working.runtimeFlags;
    p.xScale = p.zScale = p.timeScale = 1.0f;
    p.turnDelta = p.raise = p.contactShiftX = p.contactShiftZ = 0.0f;
    // With this flag the two fields are offsets in metres, whose neutral value is 0.
    if (r & ANIMINFO_DISPLACEMENT_SET) p.xScale = p.zScale = 0.0f;
    if (!r) return;
    AnimInfo b;
    if (!AnimInfo_GetBySlot(&b, entry->slot)) AnimInfo_Reset(&b);
    const bool mirrored = (r & ANIMINFO_MIRRORED) != 0;
    if (r & (ANIMINFO_DISTANCE_SCALED | ANIMINFO_DISPLACEMENT_SCALED)) {
        // Distance wins over displacement when both are flagged: 3 m wanted against 2 m in the
        // bank gives 1.5 on both axes.
        if (r & ANIMINFO_DISTANCE_SCALED) {
            p.xScale = p.zScale = Ratio(w.distance, b.distance);
        } else if (r & ANIMINFO_DISPLACEMENT_SET) {
            p.xScale = w.displacement.x - b.displacement.x;
            p.zScale = w.displacement.z - b.displacement.z;
            if (mirrored) p.zScale = -p.zScale;
        } else {
            p.xScale = Ratio(w.displacement.x, b.displacement.x);
            p.zScale = Ratio(w.displacement.z, b.displacement.z);
        }
    }
    if (r & ANIMINFO_RAISED) p.raise = w.raise * 100.0f;
    if (r & ANIMINFO_TURN_SET) p.turnDelta = ManAnim_WrapAngleDiff(w.turn.y, b.turn.y);
    // Comes second so that an adjustment replaces the set turn; the contact shift below uses the
    // result.
    if (r & ANIMINFO_TURN_ADJUSTED) p.turnDelta = w.turnAdjustment;
    if (r & ANIMINFO_CONTACT_ALIGNED) {
        if (w.infoFlags & ANIMINFO_ALIGNED) {
            float ox = w.contact1.x - w.ballPosition1.x, oz = w.contact1.z - w.ballPosition1.z;
            float vx = w.ballPosition1.x, vz = w.ballPosition1.z;
            float angle = 0.0f;
            // Takes back the share of the turn reached by contact: frame 10 of 40 with a turn of
            // 0.8 gives -0.2.
            if (r & ANIMINFO_TURN_SET)
                angle = w.frameCount ? -(w.contactFrame1 / (float)w.frameCount) * p.turnDelta : 0.0f;
            if (r & ANIMINFO_TURN_ADJUSTED) angle = -p.turnDelta;
            AnimPlayer_RotateXZ(&vx, &vz, angle);
            p.contactShiftX = (ox + vx) - b.contact1.x;
            p.contactShiftZ = (oz + vz) - b.contact1.z;
        } else {
            p.contactShiftX = w.contact1.x - b.contact1.x;
            p.contactShiftZ = w.contact1.z - b.contact1.z;
        }
        if (mirrored) p.contactShiftZ = -p.contactShiftZ;
    }
    // Fewer frames mean faster playback: 60 bank frames played in 30 give 2.
    if (r & ANIMINFO_FRAMES_SET) p.timeScale = w.frameCount ? (float)b.frameCount / (float)w.frameCount : 1.0f;
}
