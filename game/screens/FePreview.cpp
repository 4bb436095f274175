/*
 * Shows footballers in preview rows, each row with its own model, camera, lights, face textures
 * and idle animation, all held in one static state that FePreview_Init fills and
 * FePreview_Shutdown empties. The look and palette setters record what is wanted and mark the
 * row's face as requested; the files are read and the textures built later, inside
 * FePreview_SetCameraPreset. FePreview_PrepareRowFace then paints the face and its hair layers
 * into the row's render target, which the head wears. FePreview_Draw both advances a row by one
 * animation step and draws it, so drawing a row twice in a frame moves it twice.
 */
#include "game/screens/FePreview.h"

#include "Core/graphics/Blitter2D.h"
#include "Core/graphics/Palette.h"
#include "Core/graphics/RenderState.h"
#include "Core/graphics/Texture.h"
#include "Core/graphics/Viewport.h"
#include "Core/scene/Camera.h"
#include "Core/scene/Light.h"
#include "Core/system/CRand.h"
#include "Core/system/Heap.h"
#include "game/characters/AnimBallPos.h"
#include "game/characters/AnimBank.h"
#include "game/characters/BodyLoad.h"
#include "game/characters/ColourReduce.h"
#include "game/characters/HeadLoad.h"
#include "game/characters/Kit.h"
#include "game/characters/Man.h"
#include "game/common/BigFileWrapper.h"
#include "game/common/FileTable.h"
#include "game/data/CustomSquad.h"
#include "game/data/GameSettings.h"
#include "game/data/WorldDb.h"
#include "game/screens/CustPlayEd.h"
#include "game/screens/CustomTeam.h"
#include "game/world/environment/BallModel.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>

namespace {
// Ease takes a current value smaller than this as exactly zero, so a value fading towards zero
// gets there instead of shrinking for ever.
constexpr float kTiny = 1.0f / 8388608.0f; // 2^-23

// In each entry the first four members are the look-at point, the two angles, the two screen
// offsets and the distance, which FePreview_SetCameraPreset copies. The table itself stays
// constant; FePreview_Reset copies it into the working presets.
const FePreviewPreset kDefaults[FEPREVIEW_PRESETS] = {
    {{0, 1, 0}, {-0.2f, 0}, {-0.85f, 0}, 4.5f, 0, {0, 0}},
    {{0, 1, 0}, {-0.2f, 0}, {-0.44f, 0.8f}, 2, 0, {0, 0}},
    {{0, 1, 0}, {0.859f, 0}, {1.9f, 0.339f}, 6.14f, 0, {1, 0}},
    {{0, 1, 0}, {-0.859f, 0}, {-2, 0.339f}, 6.14f, 0, {1, 0}},
    {{0, 1.1f, 0}, {-0.93f, 0}, {-1.1f, 0.007f}, 5.1f, 0.22f, {1, 1}},
    {{0, 1.1f, 0}, {-1.0399f, 0}, {-1.1f, -0.0609f}, 4.43f, 0.22f, {1, 1}},
    {{0, 1.1f, 0}, {-0.94f, 0}, {-4.98f, -1.68f}, 15.86f, 0.22f, {1, 1}},
    {{0, 1.1f, 0}, {-0.94f, 0}, {-5.06f, 1.3f}, 15.86f, 0.22f, {1, 1}},
    {{0, 1.1f, 0}, {-1.0399f, 0}, {-0.5f, 0.598f}, 2, 0.22f, {1, 1}},
    {{0, 1.1f, 0}, {-1.0399f, 0}, {-0.5f, 0.465f}, 2, 0.22f, {1, 1}},
    {{0, 1.1f, 0}, {-1.0399f, 0}, {-0.5f, 0.439f}, 2, 0.22f, {1, 1}},
    {{0, 1.1f, 0}, {-1.0399f, 0}, {-0.5f, 0.38f}, 2, 0.22f, {1, 1}},
    {{0, 1.1f, 0}, {-1.0399f, 0}, {-0.5f, 0.32f}, 2, 0.22f, {1, 1}},
    {{0, 1.1f, 0}, {-0.94f, 0}, {-4.8f, -1.51f}, 15.86f, 0.22f, {1, 1}},
    {{0, 1.1f, 0}, {-0.94f, 0}, {-4.8f, -1.84f}, 15.86f, 0.22f, {1, 1}},
    {{0, 1.1f, 0}, {-0.74f, 0}, {-2.939f, -0.003f}, 5.1f, 0.22f, {1, 1}},
    {{0, 1.1f, 0}, {-1.0399f, 0}, {-3.539f, -0.0609f}, 4.43f, 0.22f, {1, 1}},
    {{0, 1.1f, 0}, {-0.94f, 0}, {-4.88f, -1.79f}, 15.86f, 0.22f, {1, 1}},
    {{0, 1.1f, 0}, {2.790097f, 0}, {-0.38f, 0.23f}, 2, 0.22f, {1, 1}},
    {{0, 1.1f, 0}, {-0.93f, 0}, {-6.11f, -2.55f}, 18.66f, 0.22f, {1, 1}},
    {{0, 1.1f, 0}, {-0.93f, 0}, {-1.07f, -0.03f}, 5.22f, 0.22f, {1, 1}},
    {{0, 1.1f, 0}, {-0.94f, 0}, {-5.02f, -1.95f}, 16.71f, 0.22f, {1, 1}},
};

// The looks' four values, in look order.
const int16_t kLooks[FEPREVIEW_LOOKS][4] = {
    {0, 10, 25, 100}, {97, 79, 5, 24},  {97, 75, 32, 24}, {3, 93, 49, 6},   {3, 74, 94, 40},
    {4, 48, 88, 100}, {3, 62, 100, 43}, {1, 85, 100, 43}, {97, 100, 80, 87},
};
// The first tint word of each of the six colour groups.
const int kLookGroups[6] = {6, 15, 20, 26, 31, 36};

constexpr FileId kSkinArchive = 109; // face parts, three members per head group
constexpr FileId kHairArchive = 110; // hair pictures, six members per hair
// Hair 3, for example, has its six pictures at entries 112 to 117.
constexpr int kHairPictureBase = 94;  // first hair picture entry (hair h: 94 + 6h ..)
constexpr int kBufferRounding = 2048;
constexpr int kBodyMorphs = 8;
constexpr int kCustomTeamPlayers = 16;
constexpr int kCustomPlayerBytes = 196;
// Fields of a custom player record the preview reads.
constexpr int kCustomSurname = 96;
// SetCustomLook copies a block from here for FePreview_SetBodyBlock, which reads byte 0 as the
// height, 4 as a slider, 5 as the boot colour and 6 as the kit field.
constexpr int kCustomAppearance = 148; // height cm, four body sliders, ...
constexpr int kCustomFaceValues = 155;
constexpr int kCustomShirt = 180;
// The head parameter words the appearance comes from.
constexpr int kWordTone = 0, kWordShade = 2, kWordHairGroup = 4, kWordHairStyle = 5;
// The first tint word of the skin, hair, beard and brow colour groups.
constexpr int kTintWords[4] = {6, 15, 20, 26};
// Footballer load parameters of the preview: the first custom team on both
// sides, its kit choice, first strips, the standing idle and the 20 ms step.
constexpr int32_t kPreviewClub = -2;
constexpr int32_t kPreviewKitChoice = 21;
constexpr int32_t kPreviewStrip = 0;
constexpr int32_t kPreviewDefaultAnim = ANIMBANK_FE_ID_BASE + 38;
constexpr int kAnimStep = 20;
constexpr int kKindHome = 0, kKindAway = 2;
constexpr float kFovWide = 1.06f, kFovNarrow = 0.77f, kNear = 0.5f, kFar = 1000.0f;
constexpr uint32_t kZFuncLessEqual = 4;
constexpr uint32_t kClearColour = 1;
constexpr uint32_t kClearDepth = 2;
// Used for the hair layers, so that blending them over the face leaves the alpha the face wrote in
// the target unchanged.
constexpr uint32_t kColourWriteRgb = 0x7;
constexpr uint32_t kColourWriteAll = 0xF;
const char *const kFaceNames[FEPREVIEW_ROWS] = {"GF_FRTED0", "GF_FRTED1"};
const char *const kLayerNames[3][FEPREVIEW_ROWS] = {
    {"GH_BLEND0", "GH_BLEND1"}, {"GH_HAIR0", "GH_HAIR1"}, {"GH_BAND0", "GH_BAND1"}};
// Hair pictures that make the blend, hair and band layers.
constexpr int kLayerMembers[3] = {0, 1, 5};
const uint32_t kLightColours[FEPREVIEW_LIGHTS] = {0xFFFFFFEDu, 0xFF5D6166u, 0xFFAEBECCu};
const float kLightDirections[FEPREVIEW_LIGHTS][3] = {{0.68f, -0.63f, -0.38f}, {-0.69f, 0.58f, 0.44f}, {0.6f, -0.76f, 0.26f}};

// One preview place. The row owns its textures, buffers, lights, viewport, camera and model, and
// FePreview_Shutdown releases them.
struct Row {
    Man *model;
    CameraRecord *cameraRecord;
    ViewportRecord *viewport;
    LightRecord *lights[FEPREVIEW_LIGHTS];
    FePreviewAppearance look;
    FaceSetting morphs;
    // Runs requested, reading, read, built. Setting it straight to built drops a pending request,
    // as FePreview_CancelFaceLoad does.
    int loadState;
    // Set once a whole group has been read into its buffer and cleared by
    // FePreview_SetAppearanceWords when the matching words change. A failed read leaves the flag
    // at 0, so the next request tries again.
    int faceLoaded, hairLoaded;
    uint8_t *faceBuffer, *hairBuffer;
    // The byte size of each member in the buffer. Members lie back to back, so a member's offset
    // is the sum of the sizes before it.
    uint32_t faceSizes[FEPREVIEW_FACE_MEMBERS], hairSizes[FEPREVIEW_HAIR_MEMBERS];
    TextureRecord *face;
    TextureRecord *layers[3]; // blend, hair, band
    int faceReads, hairReads, faceBuilds;
    Vector4 ballPosition;
    Matrix ballMatrix;
    int hasBall;
    // When it exists the head wears this texture instead of the bare face, so the hair layers show
    // on the model only after FePreview_PrepareRowFace has drawn them here.
    TextureRecord *target; // the face composite
    int blinkFrames;  // frames since the last blink ended
    int blinkFrame;   // frame of the running blink, 0 none
    float blink;
    int32_t player;
    // Makes the next FePreview_SetPlayer go through even when the player id has not changed.
    int refresh;
    // Makes the next UpdateRow start the idle afresh; FePreview_NextIdle clears it.
    int restart;
    int rebuilds;
    FePreviewCamera camera;
    int idle;         // the idle playing now
    int cycleLeft;    // 43s left before 45 in the long cycle
};

struct State {
    int running;
    // FePreview_Draw does nothing while this is 0, which covers the time FePreview_Init spends
    // building the men.
    int drawing;
    int figures;        // the footballers and the ball are drawn
    int bankLoaded;
    int menLoaded;
    int ballLoaded;
    uint32_t faceBufferSize, hairBufferSize;
    int kitBuilds;
    int faceLayerPass = 1;
    FePreviewCameraOverride override;
    // Shared by all rows: setting a preset on one row also decides which idle cycle the others
    // follow.
    int lastPreset;
    // The working copy of the presets, the one the camera code reads. It is empty until
    // FePreview_Reset fills it, so the reset has to come before the first
    // FePreview_SetCameraPreset.
    FePreviewPreset presets[FEPREVIEW_PRESETS];
    Row rows[FEPREVIEW_ROWS];
};
State s;

bool ValidRow(int row) { return row >= 0 && row < FEPREVIEW_ROWS; }

// True for the camera presets under which the footballers play the long idle sequence instead of
// repeating the plain idle.
bool LongCycle()
{
    return s.lastPreset == 6 || s.lastPreset == 7 || s.lastPreset == 13 || s.lastPreset == 19;
}

// Moves c towards t by the share k / (1 + k) of the gap, so for a positive k it nears the target
// without passing it. With c = 0, t = 1 and k = 0.25 the result is 0.25 / 1.25 = 0.2; k = 0 leaves
// c where it is.
float Ease(float c, float t, float k)
{
    if (std::fabs(c) < kTiny) c = 0.0f;
    return (c + t * k) / (1.0f + k);
}

// N = rand % 10 + 15: 43 plays N - 1 times (the first counted here), then 45, then 46.
void NewCycle(Row &r) { r.cycleLeft = CRand_Next() % 10 + 15 - 2; }

// The NONE indices make BuildFace skip tinting and layers. The tints are percentages, so 100
// leaves a colour as it is.
void ClearLook(FePreviewAppearance &a)
{
    std::memset(&a, 0, sizeof a);
    a.hairIndex = -1;
    a.skin.index = FEPREVIEW_SKIN_NONE;
    a.hair.index = FEPREVIEW_HAIR_NONE;
    a.beard.index = FEPREVIEW_BEARD_NONE;
    a.brow.index = FEPREVIEW_BROW_NONE;
    for (FePreviewPalette *p : {&a.skin, &a.hair, &a.beard, &a.brow})
        for (int32_t &t : p->tints) t = 100;
}

// Reads a signed 16-bit little-endian word from bytes that need no alignment: FF FF gives -1, and
// 2C 01 gives 300.
int32_t Word(const uint8_t *p, int word) { return (int16_t)(p[2 * word] | p[2 * word + 1] << 8); }

// The largest sum of `members` consecutive entries of an archive, starting
// at `first`, rounded up to 2048 bytes: one buffer holds any group.
uint32_t LargestGroup(FileId id, int first, int members)
{
    uint32_t count = 0, largest = 0;
    // A missing archive gives size 0, and AllocateRows then makes no buffer for that kind of part.
    if (!FileTable_Exists(id) || FileTable_OpenArchive(id, &count) != 0) return 0;
    // The size calls take no archive id and so work on the archive opened above. A last group that
    // is not complete is left out.
    for (uint32_t g = (uint32_t)first; g + (uint32_t)members <= count; g += (uint32_t)members) {
        uint32_t sum = 0;
        for (int k = 0; k < members; k++) {
            uint32_t n = 0;
            if (FileTable_GetEntrySize((int32_t)(g + (uint32_t)k), &n) == 0) sum += n;
        }
        if (sum > largest) largest = sum;
    }
    FileTable_CloseArchive();
    // Rounds up to whole blocks: a largest sum of 5000 gives 7047 / 2048 = 3 blocks, or 6144
    // bytes, and 0 stays 0.
    return (largest + kBufferRounding - 1) / kBufferRounding * kBufferRounding;
}

// Reads `members` entries from `first` into the buffer, one after another;
// 1 when all of them fit and were read.
int ReadGroup(FileId id, int first, int members, uint8_t *buffer, uint32_t capacity, uint32_t *sizes)
{
    uint32_t count = 0;
    if (!buffer || first < 0 || !FileTable_Exists(id) || FileTable_OpenArchive(id, &count) != 0) return 0;
    // The group must lie wholly inside the archive; otherwise the loop does not run and the result
    // is 0.
    int ok = (uint32_t)first + (uint32_t)members <= count;
    uint32_t at = 0;
    for (int k = 0; ok && k < members; k++) {
        uint32_t n = 0;
        // `at` never exceeds the capacity, because an entry is added only after passing this test,
        // so the unsigned subtraction cannot wrap. An entry of size 0 is accepted without a read.
        ok = FileTable_GetEntrySize(first + k, &n) == 0 && n <= capacity - at &&
             (n == 0 || FileTable_ReadEntry(first + k, buffer + at, n) == 0);
        sizes[k] = ok ? n : 0;
        at += ok ? n : 0;
    }
    // Reached after a failed entry too, so each successful open is matched by one close.
    FileTable_CloseArchive();
    return ok;
}

// Member k of a group read by ReadGroup.
const uint8_t *Member(const uint8_t *buffer, const uint32_t *sizes, int k, uint32_t *size)
{
    // With sizes 100, 0 and 50, member 2 starts at byte 100. An empty member gives null, which
    // MakeTexture turns into no texture.
    uint32_t at = 0;
    for (int i = 0; i < k; i++) at += sizes[i];
    *size = sizes[k];
    return sizes[k] ? buffer + at : nullptr;
}

// Scales the 256 palette entries in place by the four percentages, in the order red, green, blue,
// alpha. A second call on the same texture would scale the scaled colours again, so BuildFace
// makes new textures before each tinting. Null textures and textures without a palette are left
// alone.
void TintTexture(TextureRecord *texture, const FePreviewPalette &p)
{
    PaletteRecord *palette = texture ? Texture_GetPalette(texture) : nullptr;
    if (!palette) return;
    float k[4];
    for (int i = 0; i < 4; i++) k[i] = (float)p.tints[i] * 0.01f;
    for (int i = 0; i < 256; i++) {
        const uint32_t c = Texture_GetPaletteEntry(palette, i);
        // Results are cut off at 255 so that they cannot spill into the next channel: 200 at 150
        // percent is 300 and becomes 255, and 200 at 50 percent is 100.
        auto scale = [](uint32_t v, float f) { const float x = (float)v * f; return x >= 255.0f ? 255u : (uint32_t)x; };
        const uint32_t a = scale(c >> 24, k[3]), r = scale(c >> 16 & 0xFF, k[0]), g = scale(c >> 8 & 0xFF, k[1]),
                       b = scale(c & 0xFF, k[2]);
        Palette_SetEntry(palette, i, a << 24 | r << 16 | g << 8 | b);
    }
    // Marks the texture as changed now that all the palette entries have been rewritten.
    Texture_SetDirty(texture);
}

// Frees the built face and its layers but not the read buffers or the render target, so the face
// can be made again without a file read. The pointers are cleared, which makes a second call
// harmless.
void ReleaseFace(Row &r)
{
    if (r.face) Texture_Destroy(r.face);
    r.face = nullptr;
    for (TextureRecord *&t : r.layers) {
        if (t) Texture_Destroy(t);
        t = nullptr;
    }
}

TextureRecord *MakeTexture(const uint8_t *data, uint32_t size, const char *name)
{
    if (!data || !size) return nullptr;
    // The same few names are used for every rebuild, hence the flag that allows duplicates.
    return BigFileWrapper_CreateTexture(data, size, 0, nullptr, name, 0, TEXTURE_ALLOW_DUPLICATE);
}

// State 3: the old face textures go, the new ones are made from the read
// parts and tinted, the morphs applied and the head given its face.
void BuildFace(int row)
{
    Row &r = s.rows[row];
    ReleaseFace(r);
    uint32_t size = 0;
    // A face index outside the group falls back to member 0 instead of reading past the sizes.
    const int member = r.look.faceIndex >= 0 && r.look.faceIndex < FEPREVIEW_FACE_MEMBERS ? r.look.faceIndex : 0;
    const uint8_t *face = Member(r.faceBuffer, r.faceSizes, member, &size);
    r.face = MakeTexture(face, size, kFaceNames[row]);
    if (r.look.skin.index != FEPREVIEW_SKIN_NONE) TintTexture(r.face, r.look.skin);
    // A negative hair index means no hair pictures, and all three layers stay null after
    // ReleaseFace.
    if (r.look.hairIndex >= 0) {
        // The order matches r.layers and kLayerMembers: the beard tints the blend picture, the
        // hair colour the hair picture and the brow colour the band picture.
        const FePreviewPalette *tints[3] = {&r.look.beard, &r.look.hair, &r.look.brow};
        const int none[3] = {FEPREVIEW_BEARD_NONE, FEPREVIEW_HAIR_NONE, FEPREVIEW_BROW_NONE};
        for (int l = 0; l < 3; l++) {
            const uint8_t *data = Member(r.hairBuffer, r.hairSizes, kLayerMembers[l], &size);
            // A colour group with no palette chosen gets no layer at all, not an untinted one.
            if (tints[l]->index == none[l]) continue;
            r.layers[l] = MakeTexture(data, size, kLayerNames[l][row]);
            TintTexture(r.layers[l], *tints[l]);
        }
    }
    if (Man *m = r.model) {
        SmodelRecord *head = (SmodelRecord *)m->heads[0];
        if (head && m->headShape) ManBlend_ApplyToModel(head, m->headShape, &r.morphs, m->morphWeights);
        // The render target is preferred so that later composites reach the head without its
        // textures being set again; the plain face is the fallback when the target could not be
        // created.
        TextureRecord *shown = r.target ? r.target : r.face;
        if (head && shown) HeadLoad_ApplyHeadTextures(head, (TextureRecord *)m->earTexture, shown);
    }
    r.faceBuilds++;
}

// Moves a requested face through reading to built.
void CompleteFaceLoad(int row)
{
    Row &r = s.rows[row];
    // Both stages run in this one call, so the caller waits for the file reads.
    // FePreview_SetCameraPreset is the one place that calls this, and a request stays pending
    // until then.
    if (r.loadState == FEPREVIEW_FACE_REQUESTED) {
        r.loadState = FEPREVIEW_FACE_READING;
        // Skips the read when the buffer already holds the part. A change of tint alone therefore
        // costs a rebuild but no file access.
        if (!r.faceLoaded) {
            r.faceReads++;
            r.faceLoaded = ReadGroup(kSkinArchive, r.look.headGroup * FEPREVIEW_FACE_MEMBERS, FEPREVIEW_FACE_MEMBERS,
                                     r.faceBuffer, s.faceBufferSize, r.faceSizes);
        }
        if (!r.hairLoaded) {
            if (r.look.hairIndex < 0) {
                // No hair counts as loaded with empty members, so that the face can still be
                // built.
                std::memset(r.hairSizes, 0, sizeof r.hairSizes);
                r.hairLoaded = 1;
            } else {
                r.hairReads++;
                r.hairLoaded = ReadGroup(kHairArchive, kHairPictureBase + FEPREVIEW_HAIR_MEMBERS * r.look.hairIndex,
                                         FEPREVIEW_HAIR_MEMBERS, r.hairBuffer, s.hairBufferSize, r.hairSizes);
            }
        }
        // A part that could not be read leaves the face as it was.
        r.loadState = r.faceLoaded && r.hairLoaded ? FEPREVIEW_FACE_READ : FEPREVIEW_FACE_BUILT;
    }
    // Not an else branch: a request that was read just above is built in the same call.
    if (r.loadState == FEPREVIEW_FACE_READ) {
        BuildFace(row);
        r.loadState = FEPREVIEW_FACE_BUILT;
    }
}

// Only marks the row, so several setters called one after another lead to a single read and build.
void RequestFace(Row &r) { r.loadState = FEPREVIEW_FACE_REQUESTED; }

// The row's camera at its current values (or the override's): the eye
// backs away from the look-at point along the turned backward axis, then
// eye and target slide along the camera's right and up axes.
void PlaceCamera(Row &r, Vector4 *eyeOut)
{
    const FePreviewCamera &c = r.camera;
    float lookAt[3] = {c.lookAt[0], c.lookAt[1], c.lookAt[2]};
    float angles[2] = {c.angles[0], c.angles[1]}, offsets[2] = {c.offsets[0], c.offsets[1]};
    float distance = c.distance;
    // The override stands in for the eased values in this placement only. r.camera keeps easing
    // underneath and shows again as soon as the flag is cleared.
    if (s.override.flag) {
        std::memcpy(lookAt, s.override.lookAt, sizeof lookAt);
        std::memcpy(angles, s.override.angles, sizeof angles);
        std::memcpy(offsets, s.override.offsets, sizeof offsets);
        distance = s.override.distance;
    }
    // A unit vector from the look-at point towards the eye; angles[0] turns about the vertical
    // axis and angles[1] raises it. With both angles 0 it is (0, 0, 1), so the eye stands
    // `distance` along positive z.
    const Vector4 back{std::sin(angles[0]) * std::cos(angles[1]), std::sin(angles[1]),
                       std::cos(angles[0]) * std::cos(angles[1]), 0.0f};
    Vector4 eye{lookAt[0] + back.x * distance, lookAt[1] + back.y * distance, lookAt[2] + back.z * distance, 1.0f};
    const Vector4 forward{-back.x, -back.y, -back.z, 0.0f}, up{0.0f, 1.0f, 0.0f, 0.0f};
    // The view is set once before sliding because the right and up axes are read back from the
    // camera record. The second call keeps the same direction and changes only the eye, so the
    // picture shifts without turning.
    Camera_SetView(r.cameraRecord, &eye, &forward, &up);
    Vector4 right, upAxis;
    Camera_GetRight(r.cameraRecord, &right);
    Camera_GetUp(r.cameraRecord, &upAxis);
    eye.x += right.x * offsets[0] + upAxis.x * offsets[1];
    eye.y += right.y * offsets[0] + upAxis.y * offsets[1];
    eye.z += right.z * offsets[0] + upAxis.z * offsets[1];
    Camera_SetView(r.cameraRecord, &eye, &forward, &up);
    Camera_Select(r.cameraRecord);
    *eyeOut = eye;
}

// One update of a row: the footballer's animation, the ball on its track,
// the camera's easing, the next idle when one is due, the editor's turn.
void UpdateRow(int row)
{
    Row &r = s.rows[row];
    Man *m = r.model;
    if (m) {
        Man_Update(m);
        AnimBallSample sample;
        Matrix placement;
        MathFunctions_MatrixIdentity(&placement);
        // A result of 0 means the animation has a ball at this moment. Otherwise hasBall goes to
        // 0, the old position stays stored and FePreview_Draw leaves the ball out.
        r.hasBall = AnimBallPos_EvalForMan(&sample, m, &placement) == 0;
        if (r.hasBall) {
            r.ballMatrix = sample.ball;
            r.ballPosition = Vector4{sample.ball.m[12], sample.ball.m[13], sample.ball.m[14], 1.0f};
        }
    }
    FePreview_UpdateCamera(row);
    // A new idle is chosen on a restart or when the running one is about to end. Without a model
    // nothing is played and the restart flag stays set.
    if (m && (r.restart || ManAnim_IsFinishing(m))) {
        // The mode has to be taken before FePreview_NextIdle runs, because that call clears
        // r.restart.
        const int mode = r.restart ? FEPREVIEW_PLAY_RESTART : FEPREVIEW_PLAY_QUEUED;
        ManAnim_PlayDefault(m, mode, FePreview_NextIdle(row));
    }
    // Only the first row follows the player editor's turn.
    if (row == 0) CustPlayEd_ApplyTurn();
    if (m) ManBlend_UpdateAll();
}

// The footballers, their heads and the module's models (front-end start).
TeamHeads s_heads;

void BuildMen()
{
    ManLoadParams params;
    Man_GetDefaultLoadParams(&params);
    params.homeTeamId = params.awayTeamId = kPreviewClub;
    params.homeKitChoice = params.awayKitChoice = kPreviewKitChoice;
    params.homeStrip = params.awayStrip = kPreviewStrip;
    params.defaultAnim = kPreviewDefaultAnim;
    params.animStep = kAnimStep;
    // The shared footballer data must be loaded before the bodies, heads and Man_Create below.
    Man_Load(&params);
    s.menLoaded = 1;
    BodyLoad_LoadShared();
    HeadLoad_LoadGenericParts();
    for (int skin = 0; skin < BODYLOAD_SKINS; skin++) BodyLoad_LoadSkinTextures(skin, 1);
    for (int type = 0; type < BODYLOAD_TYPES; type++) BodyLoad_LoadBodyType(type);
    int32_t squad[WORLDDB_SQUAD_SIZE];
    const bool listed = WorldDb_GetClubPlayerIds(kPreviewClub, squad);
    int32_t keys[1 + HEADLOAD_TEAM_HEADS];
    keys[0] = 0;
    for (int i = 0; i < HEADLOAD_TEAM_HEADS; i++) {
        // Only the squad places that have a preview row get a key. An empty place, or a key of 0,
        // becomes -1, which asks for no head.
        const int32_t key = listed && i < FEPREVIEW_ROWS && squad[i] != -1 ? WorldDb_GetPlayerKey(squad[i]) : -1;
        keys[1 + i] = key == 0 ? -1 : key;
    }
    std::memset(&s_heads, 0, sizeof s_heads);
    // Marks each head as not built, because the cleared value 0 would look like a real id. If the
    // heads are not built below, Man_Create gets null instead of an empty record.
    for (ManAppearance &h : s_heads.heads) h.headId = -1;
    // The heads are built only between a successful begin and its end; when either condition fails
    // the men are created without them.
    if (HeadLoad_IsArchiveOpen() && ColourReduce_Begin() == COLOURREDUCE_OK) {
        HeadLoad_BuildTeamHeads(&s_heads, keys, kPreviewClub);
        ColourReduce_End();
    }
    for (int row = 0; row < FEPREVIEW_ROWS; row++) {
        Row &r = s.rows[row];
        const int32_t id = listed ? squad[row] : FEPREVIEW_NO_PLAYER;
        ManDesc desc;
        Man_InitDesc(&desc);
        desc.shirtNumber = row + 1;
        desc.playerId = id;
        desc.kind = row == 0 ? kKindHome : kKindAway;
        // The database height is in centimetres and the model's in metres, so 183 gives 1.83.
        // Unknown or zero heights take the default.
        const int32_t cm = id != FEPREVIEW_NO_PLAYER ? WorldDb_GetPlayerHeight(id) : 0;
        desc.height = cm > 0 ? (float)cm * 0.01f : FEPREVIEW_DEFAULT_HEIGHT;
        const char *surname = id != FEPREVIEW_NO_PLAYER ? WorldDb_GetListedPlayerSurname(id) : nullptr;
        std::snprintf(desc.name, sizeof desc.name, "%s", surname && *surname ? surname : FEPREVIEW_NO_NAME);
        for (int k = 0; k < kBodyMorphs && id != FEPREVIEW_NO_PLAYER; k++)
            desc.bodyMorphs[k] = WorldDb_GetPlayerBodyMorph(id, k);
        const ManAppearance *head = &s_heads.heads[row];
        r.model = Man_Create(&desc, head->headId != -1 ? head : nullptr);
        r.player = id;
        if (r.model) {
            Man_SetPosition(r.model, 0.0f, 0.0f, 0.0f);
            Man_Update(r.model);
        }
        r.cameraRecord = Camera_Create();
        // The row's camera is created here with the men. If this function did not run,
        // FePreview_Draw finds no camera and returns.
        if (r.cameraRecord) Camera_SetLens(r.cameraRecord, GameSettings_IsWidescreen() ? kFovWide : kFovNarrow, kNear, kFar);
        r.camera.easing = FEPREVIEW_EASING;
    }
}

void AllocateRows()
{
    // Sized for the largest group in each archive, so changing a look never needs a new buffer.
    s.faceBufferSize = LargestGroup(kSkinArchive, 0, FEPREVIEW_FACE_MEMBERS);
    s.hairBufferSize = LargestGroup(kHairArchive, kHairPictureBase, FEPREVIEW_HAIR_MEMBERS);
    for (int row = 0; row < FEPREVIEW_ROWS; row++) {
        Row &r = s.rows[row];
        // A null buffer is allowed: ReadGroup then returns 0 and the face stays as it was.
        r.faceBuffer = s.faceBufferSize ? (uint8_t *)Heap_Alloc(s.faceBufferSize) : nullptr;
        r.hairBuffer = s.hairBufferSize ? (uint8_t *)Heap_Alloc(s.hairBufferSize) : nullptr;
        char name[16];
        std::snprintf(name, sizeof name, "GF_FRTGT%d", row);
        r.target = Texture_Create(name, FEPREVIEW_FACE_SIZE, FEPREVIEW_FACE_SIZE, GPU_FMT_X8R8G8B8, 1,
                                  TEXTURE_RENDER_TARGET | TEXTURE_ALLOW_DUPLICATE);
        // The viewport exists only together with its target, so the later drawing code needs to
        // test the viewport alone.
        r.viewport = r.target ? Viewport_Create() : nullptr;
        if (r.viewport) {
            Viewport_SetRenderTarget(r.viewport, r.target);
            Viewport_SetRect(r.viewport, 0, 0, FEPREVIEW_FACE_SIZE, FEPREVIEW_FACE_SIZE);
        }
    }
}
// Each row drawn once into its own face target while the front end starts:
// the drawing device makes the footballers' shader and state variants now,
// not at the first frame of the first screen that shows them (a software
// rasteriser stalls that frame for seconds, and keys pressed meanwhile are
// lost). The rows then start their idles afresh.
void WarmUpDrawing()
{
    ViewportRecord *previous = Viewport_GetCurrent();
    for (int row = 0; row < FEPREVIEW_ROWS; row++) {
        Row &r = s.rows[row];
        // A row without a model or a target has nothing to warm up.
        if (!r.model || !r.viewport) continue;
        Viewport_Select(r.viewport);
        Viewport_Clear(kClearColour | kClearDepth, FEPREVIEW_FOG_COLOUR);
        FePreview_Draw(row, 1);
        // The warm-up draw advanced the animation by a step, so the idle is asked to start again.
        r.restart = 1;
    }
    Viewport_Select(previous);
}
} // namespace

void FePreview_Init()
{
    // The rows are overwritten below, pointers included, so whatever an earlier start still holds
    // has to be released first.
    if (s.running) FePreview_Shutdown();
    s.running = 1;
    s.drawing = 0;
    for (Row &r : s.rows) {
        r = Row{};
        r.player = FEPREVIEW_NO_PLAYER;
        r.camera.easing = FEPREVIEW_EASING;
        ClearLook(r.look);
        ManBlend_ClearFace(&r.morphs);
    }
    // Without the footballer module no men, heads or cameras are made; the rest of the module
    // still starts, with null models.
    if (Man_IsInitialised()) {
        s.bankLoaded = 1;
        AnimBank_Load(1);
        // The head and body archives are opened before BuildMen because it loads parts from both.
        HeadLoad_OpenArchive();
        BodyLoad_OpenArchive();
        BuildMen();
        Man_SetAnimStep(kAnimStep);
    }
    s.drawing = 1;
    s.figures = 1;
    // The ball goes with the footballers: without them there is none to draw.
    if (s.menLoaded) {
        BallModelParams ball;
        BallModel_GetDefaultParams(&ball);
        s.ballLoaded = BallModel_Load(&ball) == 0;
    }
    // Fills the working presets that the camera calls below copy from.
    FePreview_Reset();
    AllocateRows();
    // An ease of 0 puts each camera straight on preset 0, so the warm-up draws from a valid
    // position.
    for (int row = 0; row < FEPREVIEW_ROWS; row++) FePreview_SetCameraPreset(row, 0, 0, FEPREVIEW_EASING);
    // Comes last because it needs the models, cameras, viewports and presets.
    WarmUpDrawing();
}

void FePreview_Shutdown()
{
    if (!s.running) return;
    for (Row &r : s.rows) {
        Heap_FreeIfNotNull(r.hairBuffer);
        Heap_FreeIfNotNull(r.faceBuffer);
        r.faceBuffer = r.hairBuffer = nullptr;
    }
    if (s.bankLoaded) AnimBank_Unload();
    s.bankLoaded = 0;
    for (Row &r : s.rows) {
        ReleaseFace(r);
        // The viewport goes before the texture it renders into.
        if (r.viewport) Viewport_Destroy(r.viewport);
        if (r.target) Texture_Destroy(r.target);
        if (r.cameraRecord) Camera_Destroy(r.cameraRecord);
        for (LightRecord *&l : r.lights) {
            if (l) {
                // A light is taken out of the active set before it is destroyed, so that the set
                // keeps no pointer to freed memory.
                Light_Remove(l);
                Light_Destroy(l);
            }
            l = nullptr;
        }
        // The men are destroyed row by row before the shared data they are built on is unloaded
        // below.
        if (r.model) Man_Destroy(r.model);
        r.model = nullptr;
        r.viewport = nullptr;
        r.target = nullptr;
        r.cameraRecord = nullptr;
    }
    if (s.menLoaded) {
        Man_UnLoad();
        HeadLoad_FreeMatchHeads();
        BodyLoad_FreeMatchBodies();
        BodyLoad_CloseArchive();
        HeadLoad_CloseArchive();
    }
    s.menLoaded = 0;
    if (s.ballLoaded) BallModel_Unload();
    s.ballLoaded = 0;
    s.running = 0;
    s.drawing = 0;
    s.figures = 0;
}

int FePreview_IsRunning() { return s.running; }

void FePreview_Reset()
{
    // Discards any change made to the working presets since the start.
    std::memcpy(s.presets, kDefaults, sizeof s.presets);
    for (int row = 0; row < FEPREVIEW_ROWS; row++) UpdateRow(row);
    for (Row &r : s.rows) Man_SetHeight(r.model, FEPREVIEW_MODEL_SCALE);
    CustPlayEd_ResetTurn();
    // The next FePreview_SetPlayer rebuilds even for the same id, and the next update starts the
    // idle again.
    for (Row &r : s.rows) r.refresh = 1, r.restart = 1;
}

Man *FePreview_GetModel(int row) { return ValidRow(row) ? s.rows[row].model : nullptr; }

void FePreview_SetHomeKit(Man *man, int32_t team)
{
    Kit *kit = man ? Man_GetKit(man) : nullptr;
    if (!kit) return;
    Kit_Build(kit, team, "HM", KIT_STYLE_SHORT);
    // Counts the builds made since the program started; FePreview_Init does not set it back.
    s.kitBuilds++;
}

int FePreview_GetKitBuilds() { return s.kitBuilds; }

void FePreview_SetPlayer(int row, int32_t playerId)
{
    if (!ValidRow(row)) return;
    Row &r = s.rows[row];
    if (r.player == playerId && !r.refresh) return;
    r.player = playerId;
    r.refresh = 0;
    r.rebuilds++;
    const int32_t selected = CustomTeam_GetSelectedIndex();
    // Ids below the no-player value belong to custom players and need a selected custom team. Any
    // other id, or a missing team, takes the built-in look.
    const uint8_t *team = playerId < FEPREVIEW_NO_PLAYER && selected != CUSTOMTEAM_NONE_SELECTED
                              ? CustomSquad_GetTeam(selected)
                              : nullptr;
    if (!team) {
        // The built-in look: the head built at the start, default sliders.
        ClearLook(r.look);
        ManBlend_ClearFace(&r.morphs);
        if (r.model) Man_SetHeight(r.model, FEPREVIEW_DEFAULT_HEIGHT);
        // Drops a pending request too, so a custom face asked for earlier is not built on top of
        // the built-in look.
        r.loadState = FEPREVIEW_FACE_BUILT;
        return;
    }
    // Custom ids count downwards from -2 and wrap after 16 players: -2 is player 0, -5 is player 3
    // at byte 588, -17 is player 15 and -18 is player 0 again.
    FePreview_SetCustomLook(row, team + kCustomPlayerBytes * ((-playerId - 2) % kCustomTeamPlayers));
}

void FePreview_SetCustomLook(int row, const uint8_t *p)
{
    if (!ValidRow(row) || !p) return;
    Row &r = s.rows[row];
    // Negative words count as 0 and larger ones wrap into the five groups, so 7 gives group 2.
    const int32_t hairGroup = Word(p, kWordHairGroup) < 0 ? 0 : Word(p, kWordHairGroup) % 5;
    const int32_t hair = HeadLoad_GetGroupFirst(hairGroup) + (Word(p, kWordHairStyle) < 0 ? 0 : Word(p, kWordHairStyle));
    // The style counts from the first hair of its group. A style past the group's last hair goes
    // back to the first, not into the next group.
    FePreview_SetAppearanceWords(row, Word(p, kWordTone), Word(p, kWordShade),
                                 hair > HeadLoad_GetGroupLast(hairGroup) ? HeadLoad_GetGroupFirst(hairGroup) : hair);
    FePreviewPalette *palettes[4] = {&r.look.skin, &r.look.hair, &r.look.beard, &r.look.brow};
    // A custom player's four layers are all drawn, in his own tints.
    for (int k = 0; k < 4; k++) {
        palettes[k]->index = 0;
        // Each colour group has four consecutive words, red, green, blue and alpha; the hair's are
        // words 15 to 18.
        for (int t = 0; t < 4; t++) palettes[k]->tints[t] = Word(p, kTintWords[k] + t);
    }
    CustomSquad_SlidersToMorphs(p + kCustomFaceValues, &r.morphs);
    // One byte longer than the 16 copied and zeroed first, so the name is terminated even when the
    // record fills all 16.
    char name[17] = {};
    std::memcpy(name, p + kCustomSurname, 16);
    FePreview_SetKitName(row, name);
    FePreview_SetKitNumber(row, (int16_t)(p[kCustomShirt] | p[kCustomShirt + 1] << 8));
    uint8_t body[FEPREVIEW_BODY_BYTES];
    std::memcpy(body, p + kCustomAppearance, sizeof body);
    FePreview_SetBodyBlock(row, body);
    RequestFace(r);
}

const FaceSetting *FePreview_GetFaceSetting(int row) { return ValidRow(row) ? &s.rows[row].morphs : nullptr; }

int32_t FePreview_GetPlayer(int row) { return ValidRow(row) ? s.rows[row].player : FEPREVIEW_NO_PLAYER; }
int FePreview_GetRebuildCount(int row) { return ValidRow(row) ? s.rows[row].rebuilds : 0; }

void FePreview_SetCameraPreset(int row, int preset, int ease, float easing)
{
    if (!ValidRow(row) || preset < 0 || preset >= FEPREVIEW_PRESETS) return;
    // A pending face is read and built here, before the camera moves to the new view.
    CompleteFaceLoad(row);
    FePreviewCamera &c = s.rows[row].camera;
    const FePreviewPreset &p = s.presets[preset];
    std::memcpy(c.targetLookAt, p.lookAt, sizeof c.targetLookAt);
    std::memcpy(c.targetAngles, p.angles, sizeof c.targetAngles);
    std::memcpy(c.targetOffsets, p.offsets, sizeof c.targetOffsets);
    c.targetDistance = p.distance;
    c.easing = easing;
    // An ease of 0 jumps: the current values take the targets at once. Otherwise they stay and
    // FePreview_UpdateCamera brings them over step by step.
    if (ease == 0) {
        std::memcpy(c.lookAt, c.targetLookAt, sizeof c.lookAt);
        std::memcpy(c.angles, c.targetAngles, sizeof c.angles);
        std::memcpy(c.offsets, c.targetOffsets, sizeof c.offsets);
        c.distance = c.targetDistance;
    }
    s.lastPreset = preset;
    s.figures = 1;
}

int FePreview_GetLastPreset() { return s.lastPreset; }
const FePreviewCamera *FePreview_GetCamera(int row) { return ValidRow(row) ? &s.rows[row].camera : nullptr; }
CameraRecord *FePreview_GetCameraRecord(int row) { return ValidRow(row) ? s.rows[row].cameraRecord : nullptr; }
const FePreviewPreset *FePreview_GetPreset(int preset)
{
    return preset >= 0 && preset < FEPREVIEW_PRESETS ? &s.presets[preset] : nullptr;
}

void FePreview_UpdateCamera(int row)
{
    if (!ValidRow(row)) return;
    FePreviewCamera &c = s.rows[row].camera;
    // One easing value drives every part of the camera. With k = 0.2 the angles close 0.1 of their
    // gap per update, while the other values close 0.2 / 1.2, about 0.167 of theirs.
    const float k = c.easing;
    for (int i = 0; i < 3; i++) c.lookAt[i] = Ease(c.lookAt[i], c.targetLookAt[i], k);
    for (int i = 0; i < 2; i++) c.offsets[i] = Ease(c.offsets[i], c.targetOffsets[i], k);
    // The orientation turns half as fast as the other values.
    for (int i = 0; i < 2; i++) c.angles[i] += (c.targetAngles[i] - c.angles[i]) * (k * 0.5f);
    c.distance = Ease(c.distance, c.targetDistance, k);
}

// Picks the idle to play next and remembers it in r.idle, so each call moves the sequence on and
// is not a plain query.
int FePreview_NextIdle(int row)
{
    if (!ValidRow(row)) return FEPREVIEW_ANIM_IDLE;
    Row &r = s.rows[row];
    if (!LongCycle()) {
        r.restart = 0;
        return r.idle = FEPREVIEW_ANIM_IDLE;
    }
    if (r.restart) {
        r.restart = 0;
        // The idle returned here is the first of the cycle. A draw of 0 leaves 13 repeats, which
        // makes 14 plays before the look idle; a draw of 9 leaves 22.
        NewCycle(r);
        return r.idle = FEPREVIEW_ANIM_IDLE;
    }
    if (r.idle == FEPREVIEW_ANIM_IDLE && r.cycleLeft > 0) {
        r.cycleLeft--;
        return r.idle = FEPREVIEW_ANIM_IDLE;
    }
    // Also reached when the long cycle is entered without a restart and no repeats are left, in
    // which case the look idle comes next.
    if (r.idle == FEPREVIEW_ANIM_IDLE) return r.idle = FEPREVIEW_ANIM_IDLE_LOOK;
    if (r.idle == FEPREVIEW_ANIM_IDLE_LOOK) return r.idle = FEPREVIEW_ANIM_IDLE_END;
    NewCycle(r);
    return r.idle = FEPREVIEW_ANIM_IDLE;
}

void FePreview_Draw(int row, int lit)
{
    if (!ValidRow(row) || !s.drawing) return;
    UpdateRow(row);
    Row &r = s.rows[row];
    if (!r.cameraRecord) return;
    // The caller's camera is remembered here and selected again at the end, because PlaceCamera
    // selects the row's own.
    CameraRecord *previous = Camera_GetCurrent();
    Vector4 eye;
    PlaceCamera(r, &eye);
    // The shadow is drawn only for lit == 1 and with the eye above the ground plane at y = 0. It
    // comes before the model, which is then drawn over it.
    if (lit == 1 && eye.y > 0.0f && r.model) {
        const Vector4 light{kLightDirections[0][0], kLightDirections[0][1],
                            row == 0 ? kLightDirections[0][2] : -kLightDirections[0][2], 0.0f};
        Man_DrawCapsuleShadow(r.model, &light);
    }
    // The depth states are saved here and put back after drawing. The lights and fog set by
    // FePreview_SetLights are not put back.
    const uint32_t zfunc = RenderState_SetZFunc(kZFuncLessEqual);
    const uint32_t zwrite = RenderState_SetZWriteEnable(1);
    FePreview_SetLights(row);
    if (s.figures && r.model) {
        Man_DrawPreview(row, r.model);
        if (r.hasBall && s.ballLoaded) {
            BallModel_SetPosition(&r.ballPosition);
            BallModel_SetMatrix(&r.ballMatrix);
            BallModel_RenderPreview();
        }
    }
    RenderState_SetZWriteEnable(zwrite);
    RenderState_SetZFunc(zfunc);
    if (previous) Camera_Select(previous);
}

void FePreview_SetLights(int row)
{
    if (!ValidRow(row)) return;
    Row &r = s.rows[row];
    FePreviewLights l;
    FePreview_GetLights(row, &l);
    if (Light_IsInitialised()) {
        // Empties the scene's whole light set, so lights added by other drawing code have to be
        // added again after a preview.
        Light_ClearAll();
        Light_SetAmbient(l.ambient);
        for (int i = 0; i < FEPREVIEW_LIGHTS; i++) {
            // The lights are made on first use and kept in the row. One that could not be created
            // is left out and tried again at the next call.
            if (!r.lights[i]) r.lights[i] = Light_CreateDirectional(&l.directions[i], l.colours[i]);
            if (!r.lights[i]) continue;
            Light_SetDirection(r.lights[i], &l.directions[i]);
            Light_SetColour(r.lights[i], l.colours[i]);
            Light_Add(r.lights[i]);
        }
    }
    // Fog is set even when the light module is not running.
    RenderState_SetFogStart(FEPREVIEW_FOG_START);
    RenderState_SetFogEnd(FEPREVIEW_FOG_END);
    RenderState_SetFogColor(FEPREVIEW_FOG_COLOUR);
}

void FePreview_GetLights(int row, FePreviewLights *out)
{
    if (!out) return;
    out->ambient = FEPREVIEW_AMBIENT;
    // Only row 1 is mirrored in z; the row number is not checked, and any other value gives row
    // 0's directions.
    const float z = row == 1 ? -1.0f : 1.0f;
    for (int i = 0; i < FEPREVIEW_LIGHTS; i++) {
        out->colours[i] = kLightColours[i];
        out->directions[i] = Vector4{kLightDirections[i][0], kLightDirections[i][1], kLightDirections[i][2] * z, 0.0f};
        out->intensity[i] = 1.0f;
    }
}

void FePreview_GetAppearance(int row, FePreviewAppearance *out)
{
    if (ValidRow(row) && out) *out = s.rows[row].look;
}

void FePreview_SetAppearanceWords(int row, int32_t headGroup, int32_t faceIndex, int32_t hairIndex)
{
    if (!ValidRow(row)) return;
    Row &r = s.rows[row];
    // Only the changed part is read again.
    if (headGroup != r.look.headGroup || faceIndex != r.look.faceIndex) r.faceLoaded = 0;
    // The hair is tracked apart from the face, so a new hairstyle does not cause the face parts to
    // be read again.
    if (hairIndex != r.look.hairIndex) r.hairLoaded = 0;
    r.look.headGroup = headGroup;
    r.look.faceIndex = faceIndex;
    r.look.hairIndex = hairIndex;
    RequestFace(r);
}

namespace {
// The shared body of the four palette setters; the member pointer says which colour group changes.
// The loaded flags are left alone, so the face is rebuilt from the parts already in the buffers.
// Null tints mean 100 percent for all four.
void SetPalette(int row, FePreviewPalette FePreviewAppearance::*which, int32_t index, const int32_t *tints)
{
    if (!ValidRow(row)) return;
    Row &r = s.rows[row];
    FePreviewPalette &p = r.look.*which;
    p.index = index;
    for (int t = 0; t < 4; t++) p.tints[t] = tints ? tints[t] : 100;
    RequestFace(r);
}
} // namespace

void FePreview_SetSkinPalette(int row, int32_t index, const int32_t *tints) { SetPalette(row, &FePreviewAppearance::skin, index, tints); }
void FePreview_SetHairPalette(int row, int32_t index, const int32_t *tints) { SetPalette(row, &FePreviewAppearance::hair, index, tints); }
void FePreview_SetBeardPalette(int row, int32_t index, const int32_t *tints) { SetPalette(row, &FePreviewAppearance::beard, index, tints); }
void FePreview_SetBrowPalette(int row, int32_t index, const int32_t *tints) { SetPalette(row, &FePreviewAppearance::brow, index, tints); }

void FePreview_SetKitName(int row, const char *name)
{
    if (!ValidRow(row)) return;
    Row &r = s.rows[row];
    std::snprintf(r.look.kitName, sizeof r.look.kitName, "%s", name ? name : "");
    // The cast to unsigned char is needed because toupper is undefined for negative values other
    // than EOF, which accented letters can be in a signed char.
    for (char *c = r.look.kitName; *c; c++) *c = (char)std::toupper((unsigned char)*c);
    // The name stays in the look even when there is no model to pass it on to.
    if (!r.model) return;
    std::snprintf(r.model->desc.name, sizeof r.model->desc.name, "%s", r.look.kitName);
}

void FePreview_SetKitNumber(int row, int32_t number)
{
    if (!ValidRow(row)) return;
    s.rows[row].look.kitNumber = number;
    if (Man *m = s.rows[row].model) m->desc.shirtNumber = number;
}

void FePreview_SetKitField(int row, int32_t value)
{
    if (ValidRow(row)) s.rows[row].look.kitField = value;
}

void FePreview_SetBodyBlock(int row, const uint8_t *block)
{
    if (!ValidRow(row) || !block) return;
    Man *m = s.rows[row].model;
    if (!m) return;
    // A height byte of 0 leaves the model's height alone; others are centimetres, so 180 becomes
    // 1.8.
    if (block[0]) Man_SetHeight(m, (float)block[0] * 0.01f);
    // One slider drives all the body morphs in pairs that sum to 1: a value of 30 gives 0.7 to the
    // even entries and 0.3 to the odd ones.
    const float w = (float)(100 - (int)block[4]) * 0.01f;
    for (int k = 0; k < kBodyMorphs; k += 2) {
        m->desc.bodyMorphs[k] = w;
        m->desc.bodyMorphs[k + 1] = 1.0f - w;
    }
    m->bootColour = block[5];
    for (void *body : m->bodies) Kit_ApplyBootTexture((SmodelRecord *)body, block[5]);
    s.rows[row].look.kitField = block[6];
}

void FePreview_CancelFaceLoad(int row)
{
    // The loaded flags are not touched, so a part that was still to be read is read at the next
    // request.
    if (ValidRow(row)) s.rows[row].loadState = FEPREVIEW_FACE_BUILT;
}

int FePreview_GetLoadState(int row) { return ValidRow(row) ? s.rows[row].loadState : FEPREVIEW_FACE_BUILT; }
int FePreview_GetFaceReads(int row) { return ValidRow(row) ? s.rows[row].faceReads : 0; }
int FePreview_GetHairReads(int row) { return ValidRow(row) ? s.rows[row].hairReads : 0; }
int FePreview_GetFaceBuilds(int row) { return ValidRow(row) ? s.rows[row].faceBuilds : 0; }

void FePreview_PrepareRowFace(int row)
{
    if (!ValidRow(row)) return;
    Row &r = s.rows[row];
    // Without a built face the target keeps its last picture.
    if (!r.face || !r.viewport) return;
    ViewportRecord *previous = Viewport_GetCurrent();
    Viewport_Select(r.viewport);
    Viewport_Clear(kClearColour, FEPREVIEW_FOG_COLOUR);
    const float size = (float)FEPREVIEW_FACE_SIZE;
    const Blitter2DSprite quad = {0xFFFFFFFFu, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, size, 0.0f, size, 0.0f};
    // The face writes all channels, alpha included, and replaces whatever the target held; the
    // layers then go over it with the same full-size quad.
    const uint32_t colourWrite = RenderState_SetColorWriteEnable(kColourWriteAll);
    Texture_Set(r.face, 0);
    Blitter2D_DrawSprites(&quad, 1);
    if (s.faceLayerPass) {
        RenderState_SetColorWriteEnable(kColourWriteRgb);
        const uint32_t blend = RenderState_SetAlphaBlendEnable(1);
        // Drawn in the order blend, hair, band, so each layer covers the ones before it; layers
        // that were not made are skipped.
        for (TextureRecord *layer : r.layers) {
            if (!layer) continue;
            Texture_Set(layer, 0);
            Blitter2D_DrawSprites(&quad, 1);
        }
        RenderState_SetAlphaBlendEnable(blend);
    }
    RenderState_SetColorWriteEnable(colourWrite);
    // Unbinds the last layer, so that a texture which may soon be destroyed does not stay set.
    Texture_Set(nullptr, 0);
    Viewport_Select(previous);
}

int FePreview_RowHairPass(int row)
{
    // Tells whether the composite of this row includes a hair layer; it needs both the layer pass
    // and a built hair texture.
    return ValidRow(row) && s.faceLayerPass && s.rows[row].layers[1] != nullptr;
}

// Writes the look's four values into all six colour groups and leaves the other words alone. The
// last group starts at word 36, so the array must hold at least 40 words.
void FePreview_ApplyLook(int16_t *headParams, int look)
{
    if (!headParams || look < 0 || look >= FEPREVIEW_LOOKS) return;
    for (int group : kLookGroups)
        for (int k = 0; k < 4; k++) headParams[group + k] = kLooks[look][k];
}

void FePreview_BlinkStep(int row)
{
    if (!ValidRow(row)) return;
    Row &r = s.rows[row];
    if (r.blinkFrame == 0) {
        // The random draw is made only once the wait is over, and then at each call until one is
        // low enough, so the pauses between blinks vary in length.
        if (++r.blinkFrames > FEPREVIEW_BLINK_WAIT && CRand_Next() <= FEPREVIEW_BLINK_CHANCE) r.blinkFrame = 1;
        else return;
    } else {
        r.blinkFrame++;
    }
    // Up by 0.1 to 1 at the middle frame, then down to 0 at the last.
    const int half = FEPREVIEW_BLINK_FRAMES / 2;
    // One call is one frame: the third frame of a blink gives 0.3, and the third before its end
    // gives 0.3 again on the way down.
    r.blink = r.blinkFrame <= half ? 0.1f * (float)r.blinkFrame : 0.1f * (float)(FEPREVIEW_BLINK_FRAMES - r.blinkFrame);
    if (r.blinkFrame >= FEPREVIEW_BLINK_FRAMES) {
        r.blink = 0.0f;
        r.blinkFrame = 0;
        // The wait for the next blink is counted from the end of this one.
        r.blinkFrames = 0;
    }
}

float FePreview_GetBlinkWeight(int row) { return ValidRow(row) ? s.rows[row].blink : 0.0f; }

void FePreview_SetFaceLayerPass(int on) { s.faceLayerPass = on; }
int FePreview_GetFaceLayerPass() { return s.faceLayerPass; }

void FePreview_SetScreenOffsets(float x, float y)
{
    for (Row &r : s.rows) {
        // Current and target values are set together so that the picture moves at once instead of
        // easing. The next camera preset replaces the targets again.
        r.camera.offsets[0] = r.camera.targetOffsets[0] = x;
        r.camera.offsets[1] = r.camera.targetOffsets[1] = y;
    }
}

void FePreview_ResetScreenOffsets() { FePreview_SetScreenOffsets(FEPREVIEW_OFFSET_RESET_X, FEPREVIEW_OFFSET_RESET_Y); }

void FePreview_SetCameraOverride(const FePreviewCameraOverride *values)
{
    // Copies the flag along with the values, so this call can also switch the override on or off.
    if (values) s.override = *values;
}

void FePreview_GetCameraOverride(FePreviewCameraOverride *out)
{
    if (out) *out = s.override;
}

void FePreview_SetCameraOverrideFlag(int on) { s.override.flag = on; }
int FePreview_GetCameraOverrideFlag() { return s.override.flag; }
