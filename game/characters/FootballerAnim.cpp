/*
 * Moves a footballer along with his animation: FootballerAnim_Step advances the man's animation
 * and applies the matching share of its displacement and turn to position and heading.
 */
#include "game/characters/FootballerAnim.h"

#include "game/match/Footballer.h"

void FootballerAnim_BeginTick(Footballer *f) { Footballer_ClearPerTick(f); }
int FootballerAnim_GetFacingTarget(Footballer *, float *) { return 0; }
void FootballerAnim_UpdateSprintEnergy(Footballer *) {}

#include "game/characters/AnimInfo.h"
#include "game/characters/Man.h"
#include "game/characters/ManAnim.h"

#include <cmath>

float FootballerAnim_GetTicksLeft(const Footballer *f) { return ManAnim_GetTimeLeft(Footballer_GetMan(f)); }
int FootballerAnim_GetAnimId(const Footballer *f) { return ManAnim_GetAnimId(Footballer_GetMan(f)); }

void FootballerAnim_Step(Footballer *f)
{
    Man *man = Footballer_GetMan(f);
    if (!man || man->anim.animId < 0) return;
    const int before = man->anim.animId;
    const float startFrame = man->anim.frame;
    const float done = ManAnim_Advance(man);
    const AnimInfoCopy *c = ManAnim_GetCopy(man);
    if (!c) return;
    const bool fresh = man->anim.animId != before || startFrame == 0.0f;
    // Done before the heading is read below, so the displacement already follows the new facing.
    if (fresh && (c->runtimeFlags & ANIMINFO_FACING_OVERRIDE)) Footballer_SetHeading(f, -AnimInfo_GetFacingOverride(c));
    const float length = man->anim.length;
    if (length <= 0.0f || done <= 0.0f) return;
    // The share of the whole animation covered in this step: 1 of 30 moves him a thirtieth of the
    // displacement.
    const float k = done / length;
    Vector4 d;
    AnimInfo_GetDisplacement(&d, c);
    // The displacement is rotated by the heading held before this step's turn; height stays as it
    // was.
    const float h = Footballer_GetHeading(f), cs = cosf(h), sn = sinf(h);
    const Vector4 *p = Footballer_GetPosition(f);
    const Vector4 np = {p->x + (d.x * cs - d.z * sn) * k, p->y, p->z + (d.x * sn + d.z * cs) * k, p->w};
    Footballer_SetPosition(f, &np);
    // Working-copy angles are negated headings.
    Footballer_SetHeading(f, h - AnimInfo_GetTurn(c) * k);
}
