// Animation chunks against arbitrary bytes: "ANK " (dynamic and static),
// "ANP " with "AND " (packed keys and the older float keys) and "ANM " go to
// their loaders; whatever loads is sampled in every mode, cloned and
// destroyed, and a refused chunk keeps nothing.
//
// Input: byte 0 picks the loader (low three bits: 0 dynamic, 1 static,
// 2 packed pair, 3 older pair, 4 motion capture; bit 6 no spline data; bit 7
// the bytes are taken as they stand, else the kind and "1.00" are put in
// front). For a pair, bytes 1-2 give the length of the "ANP " body; the rest
// is the "AND " body.
#include "Core/anim/Anim.h"
#include "Core/anim/AnimControl.h"
#include "Core/anim/AnimKeyframe.h"
#include "Core/anim/AnimKeyframeStaticIndexed.h"
#include "Core/anim/AnimMocap.h"
#include "Core/system/Heap.h"
#include "tests/Core/anim/AnimChunkWriter.h"
#include "tests/Core/math/MathTestSupport.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

// The order matches the low three bits of the pick byte, which Run takes modulo PICK_COUNT, so a
// value past the last loader wraps round: 7 % 5 = 2 loads a packed pair.
enum Pick { PICK_DYNAMIC, PICK_STATIC, PICK_PACKED, PICK_OLDER, PICK_MOCAP, PICK_COUNT };
constexpr uint8_t kNoSpline = 0x40, kRaw = 0x80;

// The format last given to AnimKeyframeStaticIndexed_Init. UseFormat trusts it to skip a repeated
// set-up, so an Init call made elsewhere would have to update it too.
int32_t s_format = INDEXED_FORMAT_PACKED;

void UseFormat(int32_t format)
{
    if (format == s_format) return;
    AnimKeyframeStaticIndexedParams p;
    AnimKeyframeStaticIndexed_GetDefaults(&p);
    p.format = format;
    AnimKeyframeStaticIndexed_Init(&p);
    s_format = format;
}

// With raw set the body must supply its own kind and version, so the input reaches the header
// checks as well; a raw empty body gives a chunk of length 0.
std::vector<uint8_t> Framed(const char *kind, const uint8_t *body, size_t size, bool raw)
{
    std::vector<uint8_t> out;
    if (!raw) {
        AnimChunk_PutText(out, kind);
        AnimChunk_PutText(out, "1.00");
    }
    out.insert(out.end(), body, body + size);
    return out;
}

// Volatile, so the compiler must keep the reads of the sampled pose.
volatile float g_sink;

void Exercise(AnimRecord *a)
{
    // Room for 64 bones. The cursor array below has the same length, so a higher bone limit means
    // enlarging both.
    Quat r[64];
    Vector4 t[64];
    BonePose pose{r, t};
    const float duration = Anim_GetDuration(a);
    for (int32_t mode = ANIM_INTERP_STEP; mode <= ANIM_INTERP_SPLINE; ++mode)
        for (float time : {-1.0f, 0.0f, 0.5f, 3.0f, duration * 0.5f, duration, duration + 1.0f, 1e9f}) {
            Anim_SampleInto(&pose, a, time, mode);
            g_sink = g_sink + r[0].w + t[0].x;
        }
    if (Anim_IsKeyframe(a) && a->keyframeTable->word == KEYFRAME_TABLE_STATIC) {
        // The cursors start at zero and carry over from call to call while the time rises from 0
        // to 39 in steps of 1.5, which tests the search that resumes from the previous key.
        uint16_t cursors[64] = {}, root = 0;
        for (float time = 0; time < 40; time += 1.5f)
            AnimKeyframeStaticIndexed_SampleSphericalCursor(&pose, a, time, cursors, &root, 0);
    }
    // On a controller layer, which keeps its time inside the animation.
    AnimController *c = AnimControl_Create(2, 64);
    AnimLayerParams p;
    AnimControl_DefaultLayerParams(&p);
    p.accumulate = 1;
    AnimControl_AddLayer(c, a, 0, ANIMBLEND_WEIGHTED, &p);
    for (int i = 0; i < 4; ++i) AnimControl_EvaluateToMatrices(c, 0.7f);
    // The layer was given this animation, so the controller goes first, before Run destroys the
    // animation.
    AnimControl_Destroy(c);
    // A null clone is accepted. A real one is destroyed here, because Run expects the animation
    // counts to be back at zero.
    AnimRecord *clone = Anim_Clone(a);
    if (clone) {
        Anim_SampleInto(&pose, clone, duration * 0.25f, ANIM_INTERP_SPHERICAL);
        Anim_Destroy(clone);
    }
}

// Loads one chunk or pair, exercises whatever loads, then compares the engine's counts with an
// empty state. A broken balance aborts, so the fuzzer keeps the input. An empty input has no pick
// byte and is skipped.
void Run(const uint8_t *data, size_t size)
{
    if (size < 1) return;
    const uint8_t pick = data[0];
    const bool raw = pick & kRaw;
    // Only the ANK and ANM loaders receive these flags; bit 6 changes nothing for a pair.
    const uint32_t flags = (pick & kNoSpline) ? ANIM_FLAG_NO_SPLINE : 0;
    const uint8_t *body = data + 1;
    size_t rest = size - 1;
    // Taken before UseFormat can run, so setting the format again must also leave the block count
    // unchanged.
    const uint32_t used = Heap_GetStats(0, 1)->usedBlocks;
    AnimRecord *a = nullptr;
    std::vector<uint8_t> chunk, values; // the value chunk outlives the animation
    switch ((pick & 7) % PICK_COUNT) {
    case PICK_DYNAMIC:
    case PICK_STATIC:
        chunk = Framed("ANK ", body, rest, raw);
        a = AnimKeyframe_LoadANK(chunk.data(), (uint32_t)chunk.size(),
                                 flags | ((pick & 7) == PICK_STATIC ? ANIM_FLAG_STATIC : 0));
        break;
    case PICK_PACKED:
    case PICK_OLDER: {
        // Low byte first: 0x2C 0x01 gives 44 + 256 = 300. If only 100 bytes follow, the clamp
        // below cuts this to 100 and the "AND " body is empty. With fewer than two bytes left,
        // both bodies are empty.
        size_t split = rest >= 2 ? (size_t)(body[0] | body[1] << 8) : 0;
        body += rest >= 2 ? 2 : rest;
        rest -= rest >= 2 ? 2 : rest;
        if (split > rest) split = rest;
        chunk = Framed("ANP ", body, split, raw);
        values = Framed("AND ", body + split, rest - split, raw);
        // Must come before the load, so that the loader runs under the format this pick asks for.
        UseFormat((pick & 7) == PICK_OLDER ? INDEXED_FORMAT_FLOAT_KEYS : INDEXED_FORMAT_PACKED);
        a = AnimKeyframe_LoadANP(chunk.data(), (uint32_t)chunk.size(), values.data(), (uint32_t)values.size());
        break;
    }
    case PICK_MOCAP:
        chunk = Framed("ANM ", body, rest, raw);
        a = AnimMocap_LoadANM(chunk.data(), (uint32_t)chunk.size(), flags);
        break;
    }
    if (a) {
        Exercise(a);
        Anim_Destroy(a);
    }
    // These counts are compared with zero, not with an earlier reading, because no animation may
    // live from one run to the next. This holds for refused chunks too.
    const AnimKeyframeStats *st = AnimKeyframe_GetStats();
    if (st->dynamicAnims || st->staticAnims || st->indexedAnims || st->dynamicKeyNodes || AnimMocap_GetStats()->clips)
        abort();
    if (Heap_GetStats(0, 1)->usedBlocks != used) abort();
    if (Heap_Check() != HEAP_CHECK_OK) abort();
}

// Runs the seed, then copies with one byte changed, then shortened copies of 1, 4, 7 and so on
// bytes. Byte 0 is never changed, so each copy goes to the same loader as its seed.
void Mutations(const std::vector<uint8_t> &seed)
{
    Run(seed.data(), seed.size());
    std::vector<uint8_t> b = seed;
    for (size_t i = 1; i < b.size(); ++i) {
        uint8_t keep = b[i];
        for (uint8_t v : {(uint8_t)0x00, (uint8_t)0xFF, (uint8_t)(keep + 1), (uint8_t)0x80}) {
            // Skips a value that would only repeat the seed, such as 0xFF over 0xFF.
            if (v == keep) continue;
            b[i] = v;
            Run(b.data(), b.size());
        }
        // Put back so that the next copy again differs from the seed in a single byte.
        b[i] = keep;
    }
    for (size_t cut = 1; cut < seed.size(); cut += 3) Run(seed.data(), cut);
}

// A seed body: the chunk without its framing, behind a pick byte.
std::vector<uint8_t> Seed(uint8_t pick, const std::vector<uint8_t> &chunk, size_t split = 0)
{
    std::vector<uint8_t> out{pick};
    // For a pair, split is the size of the whole first chunk, framing included, while Run reads a
    // body length. A first chunk of 300 bytes stores 292, as 0x24 0x01, and the second chunk loses
    // its own 8 bytes of framing.
    if (split) {
        out.push_back((uint8_t)(split - 8));
        out.push_back((uint8_t)((split - 8) >> 8));
        out.insert(out.end(), chunk.begin() + 8, chunk.begin() + (long)split);
        out.insert(out.end(), chunk.begin() + (long)split + 8, chunk.end());
    } else {
        out.insert(out.end(), chunk.begin() + 8, chunk.end());
    }
    return out;
}

void Seeds()
{
    const BoneRange ranges[] = {{0, 1}};
    AnkTrack t;
    // The third rotation is the second one negated. Both are the same orientation, so blending
    // between them meets quaternions of opposite sign.
    t.rotations = {{0, 2, 0, 0, 0, 1}, {5, 5, 0, 0.6f, 0, 0.8f}, {9, 9, 0, -0.6f, 0, -0.8f}};
    t.translations = {{0, 0, 0, 0, 0, 1}, {7, 8, 1, 2, 3, 1}};
    std::vector<uint8_t> ank = AnimChunk_Ank(12, {ranges[0]}, {t, t});
    Mutations(Seed(PICK_DYNAMIC, ank));
    Mutations(Seed(PICK_STATIC, ank));
    std::vector<uint8_t> anp = AnimChunk_Anp(
        12, {ranges[0]},
        {AnpTrack{{AnimChunk_PackedKey(0, 0), AnimChunk_PackedKey(6, 1)}, {AnimChunk_PackedKey(0, 0)}},
         AnpTrack{{AnimChunk_PackedKey(3, 1)}, {AnimChunk_PackedKey(1, 0)}}},
        true);
    std::vector<uint8_t> pair = anp;
    // Both rotations have a length close to 32767: 23170 / 32767 is about 0.7071, and two such
    // components make a unit quaternion.
    std::vector<uint8_t> values = AnimChunk_And({{0, 0, 0, 32767}, {0, 23170, 0, 23170}}, {{1, 2, 3}});
    pair.insert(pair.end(), values.begin(), values.end());
    // The split is the size of the first chunk alone, which is why the values were appended to a
    // copy.
    Mutations(Seed(PICK_PACKED, pair, anp.size()));
    std::vector<uint8_t> older = AnimChunk_AnpFloat(
        12, {ranges[0]}, {AnpFloatTrack{{{0, 1, 0, 1}, {6, 6, 1, 0}}, {{0, 0, 2, 2}}}, AnpFloatTrack{{{2, 2, 1, 1}}, {}}},
        true);
    std::vector<uint8_t> olderPair = older;
    std::vector<uint8_t> floats = AnimChunk_AndFloat({{0, 0, 0, 1}, {0, 0.6f, 0, 0.8f}, {1, 2, 3, 1}});
    olderPair.insert(olderPair.end(), floats.begin(), floats.end());
    Mutations(Seed(PICK_OLDER, olderPair, older.size()));
    std::vector<std::vector<AnmTrackFrame>> frames(3);
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 2; ++k) frames[i].push_back(AnmTrackFrame{{0, 0.3f * i, 0, 1}, {(float)i, 0, 0, 1}});
    Mutations(Seed(PICK_MOCAP, AnimChunk_Anm(0.5f, {ranges[0]}, frames)));
}

// Sets up the engine once per process. Seeds comes last because its runs already use the maths,
// controller, capture and keyframe modules.
void Start()
{
    static bool started = false;
    if (started) return;
    started = true;
    TestEngine_Start(32u << 20);
    MathFunctionsParams math;
    MathTest_FillParams(&math, 1, MathTest_LibraryFolder());
    if (MathFunctions_Init(&math) != 0) abort();
    Anim_Init(nullptr);
    AnimControl_Init(nullptr);
    AnimMocap_Init(nullptr);
    AnimKeyframe_Init(nullptr);
    Seeds();
}

} // namespace

// The first call also runs all the seeds and their mutations, so an abort there may have nothing
// to do with the input passed in.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Start();
    Run(data, size);
    return 0;
}
