/*
 * Mirrors a pose in place: rotations are first reflected where they stand, then left and right
 * partners trade places. Bones 0 and 1 are reflected between two rotations from the anim bank,
 * while the others only need sign changes.
 */
#include "game/characters/AnimPose.h"

#include "Core/math/Quaternion.h"
#include "game/characters/AnimBank.h"

void AnimPose_Mirror(Pose *pose, int n, const int32_t *map)
{
    if (!pose || n < 1) return;
    if (n > BANKANIM_BONES) n = BANKANIM_BONES;
    const Quat *yPos = AnimBank_GetMirrorRotation(ANIMBANK_MIRROR_Y_POS);
    const Quat *yNeg = AnimBank_GetMirrorRotation(ANIMBANK_MIRROR_Y_NEG);
    const Quat *qa = AnimBank_GetMirrorRotation(ANIMBANK_MIRROR_A);
    const Quat *qb = AnimBank_GetMirrorRotation(ANIMBANK_MIRROR_B);
    Quat t;
    Quat &r0 = pose->rotations[0];
    if (yPos && yNeg) {
        Quaternion_Multiply(&t, &r0, yPos);
        t.y = -t.y;
        t.z = -t.z;
        Quaternion_Multiply(&r0, &t, yNeg);
    }
    pose->translations[0].x = -pose->translations[0].x;
    if (n > 1 && qa && qb) {
        Quat &r1 = pose->rotations[1];
        Quaternion_Multiply(&t, &r1, qb);
        t.x = -t.x;
        t.y = -t.y;
        Quaternion_Multiply(&r1, &t, qa);
    }
    for (int i = 2; i < n; i++) {
        pose->rotations[i].x = -pose->rotations[i].x;
        pose->rotations[i].z = -pose->rotations[i].z;
    }
    const int flip[2] = {36, 40};
    for (int b : flip) {
        if (b >= n) continue;
        Quat &q = pose->rotations[b];
        // Negating all four parts leaves the rotation itself unchanged; the sign matters only
        // where quaternions are interpolated or compared.
        q = {-q.x, -q.y, -q.z, -q.w};
    }
    if (!map) return;
    for (int i = 0; i < n; i++) {
        int j = map[i];
        // Requiring j > i swaps each pair once: 8 and 22 trade at i = 8 and are passed over at 22.
        if (j > i && j < n) {
            Quat s = pose->rotations[i];
            pose->rotations[i] = pose->rotations[j];
            pose->rotations[j] = s;
        }
    }
}
