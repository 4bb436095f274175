/*
 * Loads an archive of ball tracks, kept by animation slot, and works out the ball's place and
 * orientation at a given time. A load checks the archive, builds the track array and fills the
 * slot map; the keys stay in the archive image, so that image must outlive the tracks. An
 * evaluation finds the keys round the time, blends them, then mirrors, scales and turns the result
 * and sets it on a root matrix. The functions for a Man take root, facing and body scale from him.
 * AnimBallPos_Init belongs before the load, because it empties the slot map.
 */
#include "game/characters/AnimBallPos.h"

#include "Core/file/BigFile.h"
#include "Core/file/LittleEndian.h"
#include "Core/math/Quaternion.h"
#include "Core/system/Heap.h"
#include "game/characters/AnimBank.h"
#include "game/characters/Man.h"
#include "game/common/FileTable.h"
#include "game/common/MemCheck.h"

#include <cmath>
#include <cstring>

namespace {

constexpr FileId kTrackFile = 5;
constexpr FileId kTrackFileFrontEnd = 6;

struct State {
    void *image;
    int owned;
    AnimBallTrack *tracks;
    uint32_t trackCount;
    int16_t slots[ANIMBALLPOS_SLOTS]; // track index, -1 none
    int loaded;
    AnimBallPosSettings settings;
    MemCheckSection loadSection;
    MemCheckSection unloadSection;
};
State s = {nullptr, 0, nullptr, 0, {}, 0, {1, 1, 0, 0}, {}, {}};


void ClearSlots()
{
    for (int i = 0; i < ANIMBALLPOS_SLOTS; i++) s.slots[i] = -1;
}

// A key holds its time at byte 0, its position from byte 4 and its quaternion from byte 28, all
// read as little-endian floats.
float KeyTime(const AnimBallTrack *t, uint32_t k) { return LittleEndian_F32(t->keys + k * ANIMBALLPOS_KEY_SIZE); }

void KeyPos(const AnimBallTrack *t, uint32_t k, Vector4 *out)
{
    const uint8_t *p = t->keys + k * ANIMBALLPOS_KEY_SIZE;
    *out = {LittleEndian_F32(p + 4), LittleEndian_F32(p + 8), LittleEndian_F32(p + 12), 1.0f};
}

void KeyQuat(const AnimBallTrack *t, uint32_t k, Quat *out)
{
    const uint8_t *p = t->keys + k * ANIMBALLPOS_KEY_SIZE;
    *out = {LittleEndian_F32(p + 28), LittleEndian_F32(p + 32), LittleEndian_F32(p + 36), LittleEndian_F32(p + 40)};
}

// Works in a local matrix, so dst may be a or b, as the calls below rely on. Points are row
// vectors, so a applies first and b second.
void Mul(Matrix *dst, const Matrix *a, const Matrix *b)
{
    Matrix r;
    for (int i = 0; i < 4; i++)
        for (int j = 0; j < 4; j++) {
            float v = 0;
            for (int k = 0; k < 4; k++) v += a->m[4 * i + k] * b->m[4 * k + j];
            r.m[4 * i + j] = v;
        }
    *dst = r;
}

// Turns only: the translation row is left out and w is kept.
void Transform3(Vector4 *p, const Matrix *m)
{
    Vector4 r;
    r.x = p->x * m->m[0] + p->y * m->m[4] + p->z * m->m[8];
    r.y = p->x * m->m[1] + p->y * m->m[5] + p->z * m->m[9];
    r.z = p->x * m->m[2] + p->y * m->m[6] + p->z * m->m[10];
    r.w = p->w;
    *p = r;
}

// Key search: code and the two keys to blend.
int32_t FindKey(const AnimBallTrack *t, float time, uint32_t *k0, uint32_t *k1)
{
    // Needs ascending times and at least one key. A key within 0.1 of the time is used alone, and
    // the first such key wins. With keys at 0, 10 and 20, time 9.95 gives key 1 alone, 14 gives
    // keys 1 and 2 (blended at 0.4), and 25 gives the last key with the code AFTER.
    for (uint32_t k = 0; k < t->keyCount; k++) {
        float kt = KeyTime(t, k);
        if (fabsf(kt - time) <= 0.1f) {
            *k0 = *k1 = k;
            return k == 0 ? ANIMBALLPOS_FIRST : (k + 1 == t->keyCount ? ANIMBALLPOS_LAST : ANIMBALLPOS_BETWEEN);
        }
        if (kt > time) {
            if (k == 0) {
                *k0 = *k1 = 0;
                return ANIMBALLPOS_BEFORE;
            }
            *k0 = k - 1;
            *k1 = k;
            return ANIMBALLPOS_BETWEEN;
        }
    }
    *k0 = *k1 = t->keyCount - 1;
    return ANIMBALLPOS_AFTER;
}

// The reference orientation: the second key's when the track starts late.
void Reference(const AnimBallTrack *t, Quat *out) { KeyQuat(t, KeyTime(t, 0) != 0.0f ? 1 : 0, out); }

int Refuse(const char *name, const char *reason)
{
    AnimBank_Report(name, reason);
    return 1;
}

} // namespace

void AnimBallPos_DefaultSettings(AnimBallPosSettings *out)
{
    if (out) *out = {1, 1, 0, 0};
}
void AnimBallPos_GetSettings(AnimBallPosSettings *out)
{
    if (out) *out = s.settings;
}
void AnimBallPos_SetSettings(const AnimBallPosSettings *settings)
{
    if (settings) s.settings = *settings;
}

void AnimBallPos_Init(const AnimBallPosSettings *settings)
{
    if (settings)
        s.settings = *settings;
    else
        AnimBallPos_DefaultSettings(&s.settings);
    ClearSlots();
    s.loaded = 1;
}

namespace {
// Frees the image only when it is owned, and clears the slots because they index the freed array.
void Release()
{
    if (s.tracks) Heap_Free(s.tracks);
    if (s.image && s.owned) Heap_Free(s.image);
    s.tracks = nullptr;
    s.image = nullptr;
    s.owned = 0;
    s.trackCount = 0;
    ClearSlots();
}
} // namespace

int AnimBallPos_LoadImage(void *image, uint32_t size, int owned, const char *name)
{
    // A load over a loaded archive replaces it.
    Release();
    uint32_t entries = image ? BigFile_MemGetCount(image, size) : 0;
    if (entries == 0) {
        // An owned image is freed on failure too, so the caller gives it up whatever the result.
        if (owned && image) Heap_Free(image);
        return Refuse(name, "not an archive");
    }
    // Entry 0 is the index: a count, then one slot number per track. Entry k, from 1, is the track
    // for the k-th slot number listed.
    const uint8_t *index = static_cast<const uint8_t *>(BigFile_MemGetData(image, size, 0));
    uint32_t indexSize = BigFile_MemGetSize(image, size, 0);
    const char *bad = nullptr;
    uint32_t n = 0;
    if (!index || indexSize < 4) {
        bad = "index entry too short";
    } else {
        n = LittleEndian_U32(index);
        // Widened to 64 bits because n comes from the file: with 0x40000000, n * 4 would wrap to 0
        // and pass.
        if ((uint64_t)n * 4 + 4 > indexSize) bad = "index lists more slots than it holds";
        else if (n > entries - 1) bad = "index lists more tracks than the archive has";
        else if (n > ANIMBALLPOS_SLOTS) bad = "more tracks than slots";
    }
    AnimBallTrack *tracks = nullptr;
    // A count of 0 is accepted: no array is allocated, the load succeeds and no slot has a track.
    if (!bad && n > 0) {
        tracks = static_cast<AnimBallTrack *>(Heap_Alloc(n * sizeof(AnimBallTrack)));
        if (!tracks) bad = "no memory for the tracks";
    }
    for (uint32_t k = 1; !bad && k <= n; k++) {
        int32_t slot = (int32_t)LittleEndian_U32(index + 4 * k);
        if (slot < 0 || slot >= ANIMBALLPOS_SLOTS) { bad = "track slot outside the bank"; break; }
        if (s.slots[slot] >= 0) { bad = "two tracks for one slot"; break; }
        const uint8_t *e = static_cast<const uint8_t *>(BigFile_MemGetData(image, size, (int32_t)k));
        uint32_t es = BigFile_MemGetSize(image, size, (int32_t)k);
        if (!e || es < ANIMBALLPOS_HEADER_SIZE) { bad = "track entry too short"; break; }
        AnimBallTrack &t = tracks[k - 1];
        t.keyCount = (uint32_t)e[6] | ((uint32_t)e[7] << 8);
        t.endTime = LittleEndian_F32(e + 12);
        t.keys = e + ANIMBALLPOS_HEADER_SIZE;
        // The reference orientation may read key 1 and AnimBallPos_GetFinalBall may step back from
        // the last key, so two keys are the least that works.
        if (t.keyCount < 2) { bad = "track with fewer than two keys"; break; }
        if ((uint64_t)t.keyCount * ANIMBALLPOS_KEY_SIZE > es - ANIMBALLPOS_HEADER_SIZE) { bad = "track keys past its entry"; break; }
        for (uint32_t j = 0; j < t.keyCount && !bad; j++) {
            float kt = KeyTime(&t, j);
            // Equal times pass. The finite test is needed because a comparison with a NaN is false
            // and would let it through.
            if (!std::isfinite(kt) || (j > 0 && kt < KeyTime(&t, j - 1))) bad = "track key times not ascending";
        }
        if (!bad && !std::isfinite(t.endTime)) bad = "track end time not a number";
        // Written even when this track has just failed; the cleanup below then clears the whole
        // map.
        s.slots[slot] = (int16_t)(k - 1);
    }
    // The old archive went at the start, so a failed load leaves no tracks at all.
    if (bad) {
        ClearSlots();
        if (tracks) Heap_Free(tracks);
        if (owned) Heap_Free(image);
        return Refuse(name, bad);
    }
    s.image = image;
    s.owned = owned;
    s.tracks = tracks;
    s.trackCount = n;
    return 0;
}

int AnimBallPos_Load(int frontEnd)
{
    MemCheck_BeginSection(&s.loadSection, "AnimBallPos_Load");
    FileId id = frontEnd ? kTrackFileFrontEnd : kTrackFile;
    int result = 1;
    // A missing file leaves the loaded tracks in place, while one that fails to load or parse has
    // them released first.
    if (!FileTable_Exists(id)) {
        AnimBank_ReportMissing(id);
    } else {
        uint32_t size = 0;
        void *image = FileTable_LoadFile(id, &size);
        result = AnimBallPos_LoadImage(image, image ? size : 0, 1, FileTable_GetName(id));
    }
    MemCheck_EndSection(&s.loadSection);
    return result;
}

void AnimBallPos_Unload()
{
    MemCheck_BeginSection(&s.unloadSection, "AnimBallPos_Unload");
    Release();
    s.loaded = 0;
    MemCheck_EndSection(&s.unloadSection);
    MemCheck_IsBalanced(&s.loadSection, &s.unloadSection);
}

// The pointer is into the loaded array and holds only until the tracks are released.
const AnimBallTrack *AnimBallPos_GetTrack(int slot)
{
    if (slot < 0 || slot >= ANIMBALLPOS_SLOTS || !s.tracks || s.slots[slot] < 0) return nullptr;
    return &s.tracks[s.slots[slot]];
}

int AnimBallPos_HasSlot(int slot) { return AnimBallPos_GetTrack(slot) != nullptr; }
int AnimBallPos_Has(int animId) { return AnimBallPos_HasSlot(AnimBank_GetSlot(animId)); }

uint32_t AnimBallPos_GetKeyCount(int slot)
{
    const AnimBallTrack *t = AnimBallPos_GetTrack(slot);
    return t ? t->keyCount : 0;
}

int AnimBallPos_GetKey(int slot, uint32_t key, Vector4 *outPosition, float *outTime)
{
    const AnimBallTrack *t = AnimBallPos_GetTrack(slot);
    if (!t || key >= t->keyCount) return 0;
    if (outPosition) KeyPos(t, key, outPosition);
    if (outTime) *outTime = KeyTime(t, key);
    return 1;
}

float AnimBallPos_FirstKeyTime(const AnimBallTrack *track) { return track ? KeyTime(track, 0) : 0.0f; }
float AnimBallPos_LastKeyTime(const AnimBallTrack *track) { return track ? KeyTime(track, track->keyCount - 1) : 0.0f; }
int AnimBallPos_IsOnTrack(int32_t code) { return code >= ANIMBALLPOS_FIRST && code <= ANIMBALLPOS_LAST; }

namespace {

// A track evaluated at `time` (see AnimBallPos_EvalSlot); the track need not
// be one of the bank's.
int32_t EvalTrackAt(AnimBallSample *out, const AnimBallTrack *t, float time, int mirrored, float angle,
                    const Matrix *root, const Matrix *placement, float scale)
{
    if (!out) return ANIMBALLPOS_NO_TRACK;
    if (!t) {
        // Only the code is written here; the rest of the sample keeps its old content.
        out->code = ANIMBALLPOS_NO_TRACK;
        return ANIMBALLPOS_NO_TRACK;
    }
    Matrix R;
    if (root)
        R = *root;
    else
        MathFunctions_MatrixIdentity(&R);
    Matrix M, O;
    MathFunctions_MatrixIdentity(&M);
    MathFunctions_MatrixIdentity(&O);
    if (mirrored) {
        Quat mq = {1, 0, 0, 0};
        Quaternion_ToMatrix(&M, &mq);
    }
    uint32_t k0, k1;
    int32_t code = FindKey(t, time, &k0, &k1);
    Vector4 p = {0, 0, 0, 1};
    // Outside the keys the offset stays 0, so the ball lands on the root and only the code tells
    // this from a real position.
    if (code != ANIMBALLPOS_BEFORE && code != ANIMBALLPOS_AFTER) {
        Quat q;
        Vector4 a;
        KeyPos(t, k0, &a);
        KeyQuat(t, k0, &q);
        float t0 = KeyTime(t, k0), t1 = KeyTime(t, k1);
        if (k0 != k1 && t1 != t0) {
            float u = (time - t0) / (t1 - t0);
            Vector4 b;
            KeyPos(t, k1, &b);
            p = {a.x + (b.x - a.x) * u, a.y + (b.y - a.y) * u, a.z + (b.z - a.z) * u, 1.0f};
            Quat qb;
            KeyQuat(t, k1, &qb);
            // The copy frees q to take the result. blendA and blendB pick one of four blends: both
            // give SlerpNoFlip, A alone Slerp, B alone Lerp and neither SlerpShortest.
            Quat qa = q;
            if (s.settings.blendA)
                s.settings.blendB ? Quaternion_SlerpNoFlip(&q, &qa, &qb, u) : Quaternion_Slerp(&q, &qa, &qb, u);
            else
                s.settings.blendB ? Quaternion_Lerp(&q, &qa, &qb, u) : Quaternion_SlerpShortest(&q, &qa, &qb, u);
        } else {
            p = a;
        }
        if (!s.settings.position) p = {0, 0, 0, 1};
        // A linear blend shortens the quaternion, and the matrix needs a unit one.
        Quaternion_Normalise(&q, &q);
        Transform3(&p, &M);
        // Orientation is the change from the reference key, so at that key the track leaves the
        // ball unturned whatever the key stores.
        if (s.settings.rotation) {
            Quat ref, inv, rel;
            Reference(t, &ref);
            Quaternion_Inverse(&inv, &ref);
            Quaternion_Multiply(&rel, &q, &inv);
            Quaternion_ToMatrix(&O, &rel);
        }
        Mul(&O, &O, &M);
    }
    // Track units are hundredths of a pitch unit: 150 at scale 1.1 becomes 1.65.
    p.x *= 0.01f * scale;
    p.y *= 0.01f * scale;
    p.z *= 0.01f * scale;
    Matrix Ry;
    // The placement goes in front with the facing undone, and the facing is applied to the whole
    // at the end. For an unmirrored track without rotation the two turns cancel and the ball keeps
    // the placement's orientation.
    if (placement) {
        Matrix turn, pm;
        MathFunctions_MatrixRotationY(&turn, -angle);
        Mul(&turn, &turn, &M);
        Mul(&pm, placement, &turn);
        Mul(&O, &pm, &O);
    }
    MathFunctions_MatrixRotationY(&Ry, angle);
    Transform3(&p, &Ry);
    Mul(&O, &O, &Ry);
    // Overwrites the translation the products left, including one from the placement. Root height
    // takes half the change in body scale: a scale of 1.1 multiplies it by 1.05.
    O.m[12] = R.m[12] + p.x;
    O.m[13] = R.m[13] * ((scale - 1.0f) * 0.5f + 1.0f) + p.y;
    O.m[14] = R.m[14] + p.z;
    O.m[15] = 1.0f;
    out->code = code;
    out->ball = O;
    out->time = time;
    out->man = nullptr;
    out->root = R;
    return code;
}

} // namespace

// The position is not used; the ball's place comes from the root's translation. Without a root it
// is relative to the origin.
int32_t AnimBallPos_EvalSlot(AnimBallSample *out, int slot, float time, int mirrored, const Vector4 *position,
                             float angle, const Matrix *root, const Matrix *placement, float scale)
{
    (void)position;
    return EvalTrackAt(out, AnimBallPos_GetTrack(slot), time, mirrored, angle, root, placement, scale);
}

// Any track, the bank's or one loaded elsewhere (a cutscene's): evaluated
// as it stands, not looked up among the bank's slots.
int32_t AnimBallPos_EvalTrack(AnimBallSample *out, const AnimBallTrack *track, float time, int mirrored,
                              const Matrix *root, const Matrix *placement)
{
    return EvalTrackAt(out, track, time, mirrored, 0.0f, root, placement, 1.0f);
}

int32_t AnimBallPos_EvalTrackUnscaled(AnimBallSample *out, const AnimBallTrack *track, float time, int mirrored,
                                      const Matrix *turn, const Vector4 *offset)
{
    Matrix frame;
    MathFunctions_MatrixIdentity(&frame);
    if (offset) {
        frame.m[12] = offset->x;
        frame.m[13] = offset->y;
        frame.m[14] = offset->z;
    }
    // The turn about the vertical axis as an angle, so that it carries the
    // ball's place as well as its orientation.
    float angle = 0.0f;
    if (turn) {
        // Reads the angle as if m[8] held its sine, then builds that rotation to see whether the
        // sign agrees. With m[8] 0.5 and m[10] 0.866 the angle is 0.524, turned to -0.524 if the
        // built matrix has -0.5 there. Any tilt in the turn is lost.
        angle = atan2f(turn->m[8], turn->m[10]);
        Matrix check;
        MathFunctions_MatrixRotationY(&check, angle);
        if (fabsf(check.m[8] - turn->m[8]) > 1e-4f) angle = -angle;
    }
    return EvalTrackAt(out, track, time, mirrored, angle, &frame, nullptr, 1.0f);
}

float AnimBallPos_GetTrackLength(const AnimBallTrack *track) { return AnimBallPos_LastKeyTime(track); }

int AnimBallPos_GetFirstBall(AnimBallSample *out, int animId)
{
    const AnimBallTrack *t = AnimBallPos_GetTrack(AnimBank_GetSlot(animId));
    if (!out) return 0;
    if (!t) {
        out->code = 0;
        return 0;
    }
    // The same key the reference orientation uses, which is why the ball matrix below can be plain
    // identity. The position stays in track units.
    uint32_t k = KeyTime(t, 0) != 0.0f ? 1 : 0;
    Vector4 p;
    KeyPos(t, k, &p);
    MathFunctions_MatrixIdentity(&out->ball);
    out->ball.m[12] = p.x;
    out->ball.m[13] = p.y;
    out->ball.m[14] = p.z;
    out->code = ANIMBALLPOS_FIRST;
    out->time = KeyTime(t, k);
    out->man = nullptr;
    MathFunctions_MatrixIdentity(&out->root);
    return 1;
}

int AnimBallPos_GetFinalBall(AnimBallSample *out, int animId)
{
    const AnimBallTrack *t = AnimBallPos_GetTrack(AnimBank_GetSlot(animId));
    if (!out) return 0;
    if (!t) {
        out->code = 0;
        return 0;
    }
    uint32_t k = t->keyCount - 1;
    // If the last key is not exactly at the end time, the one before is taken: with five keys,
    // index 3 instead of 4.
    if (KeyTime(t, k) != t->endTime) k--;
    Quat q, ref, inv, rel;
    KeyQuat(t, k, &q);
    Reference(t, &ref);
    Quaternion_Inverse(&inv, &ref);
    Quaternion_Multiply(&rel, &q, &inv);
    Quaternion_ToMatrix(&out->ball, &rel);
    Vector4 p;
    KeyPos(t, k, &p);
    out->ball.m[12] = p.x;
    out->ball.m[13] = p.y;
    out->ball.m[14] = p.z;
    out->ball.m[15] = 1.0f;
    out->code = ANIMBALLPOS_LAST;
    out->time = KeyTime(t, k);
    out->man = nullptr;
    MathFunctions_MatrixIdentity(&out->root);
    return 1;
}

void AnimBallPos_SplitTransform(Matrix *outRotation, Vector4 outPosition[2], const AnimBallSample *sample)
{
    *outRotation = sample->ball;
    outPosition[0] = {sample->ball.m[12], sample->ball.m[13], sample->ball.m[14], 1.0f};
    outPosition[1] = {0, 0, 0, 1};
    outRotation->m[12] = outRotation->m[13] = outRotation->m[14] = 0.0f;
}

const AnimBallWindow *AnimBallPos_FindWindow(const AnimBallWindow *list, float time)
{
    // The list ends at id -1. Both ends count and the first match wins, so at time 10 the windows
    // 0..10 and 10..20 give the first.
    for (; list && list->id != -1; list++)
        if (list->start <= time && time <= list->end) return list;
    return nullptr;
}

// ---- a playing Man ---------------------------------------------------------------

void AnimBallPos_ManRootMatrix(Matrix *out, const Man *man)
{
    if (!out) return;
    if (!man) {
        MathFunctions_MatrixIdentity(out);
        return;
    }
    // The body skeleton's root offset is added here once bodies are loaded;
    // a Man without models has none.
    Matrix r = man->pose[0];
    Matrix turn;
    MathFunctions_MatrixRotationY(&turn, man->rotation[1]);
    Mul(&r, &r, &turn);
    // The pose offset is in hundredths and must be scaled before the man's position is added. Only
    // x and z are added, so the height is the one the pose gives.
    r.m[12] *= 0.01f;
    r.m[13] *= 0.01f;
    r.m[14] *= 0.01f;
    r.m[12] += man->position.x;
    r.m[14] += man->position.z;
    *out = r;
}

namespace {

float ChannelFacing(const Man *man)
{
    return man->rotation[1] - AnimChannel_GetFacingCorrection(&man->player, man->channel);
}

// Must build the same mirror as EvalTrackAt, or a ball taken from a bone would not match one taken
// from a track.
Matrix MirrorOf(int mirrored)
{
    Matrix m;
    MathFunctions_MatrixIdentity(&m);
    if (mirrored) {
        Quat mq = {1, 0, 0, 0};
        Quaternion_ToMatrix(&m, &mq);
    }
    return m;
}

} // namespace

int32_t AnimBallPos_EvalForMan(AnimBallSample *out, const Man *man, const Matrix *placement)
{
    if (!out) return ANIMBALLPOS_NO_TRACK;
    if (!man || man->current.slot < 0 || man->current.slot >= ANIMBALLPOS_SLOTS) {
        out->code = ANIMBALLPOS_NO_TRACK;
        return ANIMBALLPOS_NO_TRACK;
    }
    Matrix root;
    AnimBallPos_ManRootMatrix(&root, man);
    const int32_t code = AnimBallPos_EvalSlot(out, man->current.slot, ManAnim_GetFrame(man), ManAnim_IsMirrored(man),
                                              &man->position, ChannelFacing(man), &root, placement, man->bodyScale);
    // Set after the evaluation, which clears it.
    out->man = man;
    return code;
}

int32_t AnimBallPos_EvalForManAt(AnimBallSample *out, const Man *man, const Matrix *placement, int animId,
                                 float time, int mirrored)
{
    if (!out) return ANIMBALLPOS_NO_TRACK;
    const int slot = AnimBank_GetSlot(animId);
    if (!man || slot < 0 || slot >= ANIMBALLPOS_SLOTS) {
        out->code = ANIMBALLPOS_NO_TRACK;
        return ANIMBALLPOS_NO_TRACK;
    }
    Matrix root;
    AnimBallPos_ManRootMatrix(&root, man);
    // animId need not be what the channel plays, so a fixed quarter turn is used here and not the
    // channel's facing correction.
    const int32_t code = AnimBallPos_EvalSlot(out, slot, time, mirrored, &man->position,
                                              man->rotation[1] + 1.5707964f, &root, placement, man->bodyScale);
    out->man = man;
    return code;
}

void AnimBallPos_TransformForMan(Matrix *outRotation, Vector4 outPosition[2], const Man *man, const Matrix *placement,
                                 const Matrix *bone)
{
    if (!outRotation || !outPosition || !man || !bone) return;
    Matrix R;
    AnimBallPos_ManRootMatrix(&R, man);
    const Matrix M = MirrorOf(ManAnim_IsMirrored(man));
    Matrix O = *bone;
    O.m[12] = O.m[13] = O.m[14] = 0.0f;
    O.m[15] = 1.0f;
    Mul(&O, &O, &M);
    Vector4 p = {bone->m[12] * man->bodyScale, bone->m[13] * man->bodyScale, bone->m[14] * man->bodyScale, 1.0f};
    Transform3(&p, &M);
    const float b = ChannelFacing(man);
    if (placement) {
        Matrix turn, pm;
        MathFunctions_MatrixRotationY(&turn, -b);
        Mul(&turn, &turn, &M);
        Mul(&pm, placement, &turn);
        Mul(&O, &pm, &O);
    }
    Matrix Ry;
    MathFunctions_MatrixRotationY(&Ry, b);
    Transform3(&p, &Ry);
    Mul(&O, &O, &Ry);
    *outRotation = O;
    // Unlike in EvalTrackAt, the root height takes the full body scale. A bone offset of 50 at
    // scale 1.2 was made 60 above and becomes 0.6 here.
    outPosition[0] = {p.x * 0.01f + R.m[12], R.m[13] * man->bodyScale + p.y * 0.01f, R.m[14] + p.z * 0.01f, 1.0f};
    outPosition[1] = {0.0f, 0.0f, 0.0f, 1.0f};
}
