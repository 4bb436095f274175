/*
 * Keeps the Men in a fixed pool and carries them from creation through animation to drawing.
 * Man_Init sets up the module, Man_Load fills the pool and makes the kits, and Man_Create builds a
 * Man from both. Man_Update steps his animation and turns root motion into a velocity and a turn,
 * which other calls add to his place. For drawing, Man_UpdateAllDetail settles view, detail level
 * and skeletons, then Man_RenderAll draws shadows, bodies and eyes. Replays pose a Man from
 * records through Man_SetPoseFromRecord instead. Module state sits in `s`, drawing state in
 * `draw`, and scene facts come through hooks.
 */
#include "game/characters/Man.h"

#include "Core/file/LittleEndian.h"

#include "Core/graphics/Blitter3D.h"
#include "Core/graphics/RenderState.h"
#include "Core/graphics/Texture.h"
#include "Core/graphics/Viewport.h"
#include "Core/math/MathFunctions.h"
#include "Core/math/Quaternion.h"
#include "Core/scene/Camera.h"
#include "Core/scene/NodeModel.h"
#include "Core/scene/Skeleton.h"
#include "Core/scene/Skin.h"
#include "Core/scene/Smodel.h"
#include "Core/system/CRand.h"
#include "game/characters/AnimBallPos.h"
#include "game/characters/AnimFlags.h"
#include "game/characters/AnimInfo.h"
#include "game/characters/BodyLoad.h"
#include "game/characters/Capsule.h"
#include "game/characters/HeadLoad.h"
#include "game/characters/HeadTrack.h"
#include "game/characters/Kit.h"
#include "game/characters/List.h"
#include "game/characters/ManReplay.h"
#include "game/characters/ManSkeleton.h"
#include "game/characters/Model.h"
#include "game/characters/ManBlend.h"
#include "game/characters/Morph.h"
#include "game/characters/NonPlayer.h"
#include "game/characters/Pose.h"
#include "game/characters/Shape.h"
#include "game/common/DebugMenu.h"
#include "game/common/MemCheck.h"
#include "game/common/Platform.h"
#include "game/common/Tweak.h"
#include "game/common/Util.h"
#include "game/data/MatchInfo.h"
#include "game/match/Ball.h"
#include "game/match/MatchEntities.h"

#include <cstdio>

#include <cmath>
#include <cstring>
#include <initializer_list>

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;
constexpr int kKitSlots = 4;

struct State {
    // One block of records for the whole run: creating a Man allocates nothing.
    Man pool[MAN_POOL_SIZE];
    ManList freeList;
    ManList activeList;
    int32_t activeCount;
    int32_t initialised;
    int32_t loaded;
    ManLoadParams params;
    // A Man's kind 0..3 is also his index here, so this order and the kind numbers must stay in
    // step.
    Kit *kits[kKitSlots]; // home main, home keeper, away main, away keeper
    int32_t animStep;
    int32_t defaultAnim;
    MemCheckSection loadSection;
    MemCheckSection unloadSection;
    MemCheckSection skinsSection;
    MemCheckSection bodySection;
    // Switches, each 1 at start.
    int32_t morphs;
    int32_t headTracking;
    int32_t drawMen;
    int32_t drawShadows;
    CameraRecord *camera;
    ViewportRecord *viewport;
    // Every man posed at every update (0: only as the drawing side asks).
    int32_t poseAll;
};

// The values follow State's field order: 20 is animStep and the four ones are morphs,
// headTracking, drawMen and drawShadows. A field added in the middle of State needs its value at
// the same place here.
State s = {{}, {nullptr}, {nullptr}, 0, 0, 0, {}, {nullptr, nullptr, nullptr, nullptr}, 20, 0, {}, {}, {}, {}, 1, 1, 1, 1,
           nullptr, nullptr, 0};

// This order fixes the meaning of man->bones and man->boneIndex: 0 is the head, 1 the neck and 2
// the spine. Head tracking, head bending and the eyes all rely on it.
const char *const kBoneNames[3] = {"Plyr_Bip Head", "Plyr_Bip Neck", "Plyr_Bip Spine1"};

const ManLoadParams kDefaultParams = {0, 0, 2, 2, 0, 20, -1, -1, 0, 0, 0, 0, 0, 0};

float WrapAfterAdd(float f)
{
    // Keeps an angle in the half-open range above -pi up to pi, so exactly -pi becomes pi. Only
    // one turn is added or taken, which is enough for a wrapped angle plus one step's turn: 3.2
    // becomes about -3.083.
    if (f <= -kPi) f += kTwoPi;
    else if (f > kPi) f -= kTwoPi;
    return f;
}

float WrapStrict(float f)
{
    // Unlike WrapAfterAdd this leaves exactly -pi alone. It also corrects by a single turn only,
    // so the input must be within one turn of the range.
    if (f < -kPi) f += kTwoPi;
    else if (f > kPi) f -= kTwoPi;
    return f;
}

void InitialValues(Man *man)
{
    // Man_Allocate has already put the record on the active list, so the three link fields are
    // carried over the memset; clearing them would cut the list.
    ManList *owner = man->owner;
    Man *prev = man->prev, *next = man->next;
    memset(man, 0, sizeof(*man));
    man->owner = owner;
    man->prev = prev;
    man->next = next;
    man->position = {0.0f, 100.0f, 0.0f, 1.0f};
    for (Matrix &m : man->pose) MathFunctions_MatrixIdentity(&m);
    // The player is given this Man's own pose array and anchor fields to write to, so the record
    // must stay where it is while he is active. The pool's records do not move.
    AnimPlayer_Init(&man->player, MAN_BONES, AnimPlayer_GetFootballerMirrorMap(), man->pose, &man->anchorFacing,
                    &man->anchorPosition);
    man->channel = nullptr;
    ManAnim_ResetQueue(&man->queue);
    for (AnimPart &e : man->startRing) e = AnimPart{-1, 0, 0, 0, 0};
    man->current.slot = -1;
    AnimPlayParams_Init(&man->current.params);
    man->prevBankIndex = man->bankIndex = -1;
    man->fresh = 1;
    man->visible = man->inView = man->shadowInView = 1;
    man->bodyScale = 1.0f;
    man->headSize = 1.0f;
    man->headTurn[3] = 1.0f;
    man->eyeAngles[3] = 1.0f;
    man->kit = -1;
    man->bootColour = 10;
    man->skinLevel = -1;
    man->rotation[3] = 0.0f;
    man->eyeball = HeadLoad_GetEyeball();
    // No bones until his bodies are made: the head bend leaves the pose alone.
    for (int32_t &b : man->boneIndex) b = -1;
}

// Body material names are matched against lower-case prefixes.
int StartsWith(const char *name, const char *prefix)
{
    // Only the name is folded to lower case, so the prefix must be given in lower case. A name
    // shorter than the prefix fails at its terminating zero.
    for (; *prefix; ++name, ++prefix)
        if (Util_ToLowerAscii(*name) != *prefix) return 0;
    return 1;
}

// Compares characters five to seven, case included. The name must have at least four characters
// before this is called; Man_ApplySkinTextures asks for seven.
int FifthIs(const char *name, const char *word) { return strncmp(name + 4, word, 3) == 0; }

// Head turning and eyes.
constexpr float kHalfPi = 1.5707964f;
// Head first-angle and second-angle limits, the outer limit with one target,
// the eyes' reach from the head, the dead zone.
constexpr float kFirstLimit = 0.5f, kSecondLimit = 0.8f, kOuterFirst = 0.9f;
constexpr float kEyeFirst = 0.4f, kEyeSecond = 0.1f, kDeadZone = 0.06f;
constexpr int kEyePointA = 123, kEyePointB = 133;


int BoneInRange(int bone) { return bone >= 0 && bone < MAN_BONES; }

// The pose's own turn of a bone: about y from its first row, about x from
// its second.
void PoseAngles(const Matrix &m, float *a, float *b)
{
    *a = -atan2f(m.m[2], m.m[0]);
    *b = atan2f(m.m[6], m.m[5]);
}

// Moves t toward w by at most step, outside the dead zone.
float Approach(float t, float w, float step)
{
    // From 0 toward 0.5 with step 0.1 the answer is 0.1; from 0.45 it is 0.45, because the 0.05
    // left lies inside the dead zone of 0.06. Outside that zone a step longer than the distance
    // lands on the target and does not overshoot.
    const float d = w - t;
    if (d > kDeadZone) return t + (step < d ? step : d);
    if (d < -kDeadZone) return t - (step < -d ? step : -d);
    return t;
}

// Replay posing.
constexpr float kQuarterTurn = 1.5707964f;
// Animation property: the ball track is not to place the ball.
constexpr int kNoBallPlacement = 8;

// num / den, or 0 when the span is empty.
float Fraction(float num, float den) { return den != 0.0f ? num / den : 0.0f; }

// The root multiplied by a turn about the vertical axis.
void TurnRoot(Quat *root, float angle)
{
    Quat q, t;
    Quaternion_FromAngles(&q, angle, 0.0f, 0.0f);
    Quaternion_Multiply(&t, root, &q);
    *root = t;
}

// The root translation turned by a facing, plus an anchor in centimetres.
Vector4 RootInWorld(const AnimPlayer *player, float facing, float x, float z)
{
    // Pose translations are in centimetres and anchors in metres, hence the factor 100. The turn
    // comes first because the anchor is already in world axes.
    Vector4 v = player->pose.translations[0];
    AnimPlayer_RotateXZ(&v.x, &v.z, facing);
    v.x += x * 100.0f;
    v.z += z * 100.0f;
    return v;
}

} // namespace

// ---- module lifecycle --------------------------------------------------------

void Man_Init()
{
    // The free list is empty until Man_Load fills the pool, so Man_Allocate and with it Man_Create
    // answer null between the two calls.
    s.activeCount = 0;
    s.freeList.head = s.activeList.head = nullptr;
    Morph_AllocWork();
    NonPlayer_SetFlag(1);
    // Made afresh at every start-up: what an earlier run made went with its
    // engine.
    s.viewport = Viewport_Create();
    s.camera = Camera_Create();
    Man_InitDraw();
    // The blend factor the men's shaders read: opaque white.
    RenderState_Set(193, 0xFFFFFFFFu);
    s.initialised = 1;
}

void Man_ShutDown()
{
    // Unloading destroys the kits while the module is still up. Men still active are only dropped
    // from the list, not destroyed, so whoever made them has to call Man_Destroy first.
    if (s.loaded) Man_UnLoad();
    s.freeList.head = s.activeList.head = nullptr;
    s.activeCount = 0;
    Morph_FreeWork();
    NonPlayer_SetFlag(0);
    // Only what this start-up made is released.
    if (s.initialised) {
        Man_ShutDownDraw();
        if (s.camera) Camera_Destroy(s.camera);
        if (s.viewport) Viewport_Destroy(s.viewport);
    }
    s.camera = nullptr;
    s.viewport = nullptr;
    s.initialised = 0;
}

int Man_IsInitialised() { return s.initialised; }

void Man_GetDefaultLoadParams(ManLoadParams *out)
{
    if (out) *out = kDefaultParams;
}

void Man_Load(ManLoadParams *params)
{
    // Stands in for a null argument. With a caller's own block, the styles chosen below are
    // written back into it.
    ManLoadParams local = kDefaultParams;
    ManLoadParams *p = params ? params : &local;
    if (s.loaded) Man_UnLoad();
    MemCheck_BeginSection(&s.loadSection, "Man_Load");
    // This takes back every record in the pool at once, so Man pointers from an earlier load no
    // longer stand for active Men.
    Man_InitPool();
    s.activeList.head = nullptr;
    s.activeCount = 0;
    // Two kits a side (a side with strip 2 gets none): the outfield kit in
    // style 3 or 4, the keeper's in 0 or 1, the long-sleeved style when the
    // alternative styles are preferred and offered, or when the short one
    // is not offered.
    const int strips[2] = {p->homeStrip, p->awayStrip};
    const int teams[2] = {p->homeTeamId, p->awayTeamId};
    const int choices[2] = {p->homeKitChoice, p->awayKitChoice};
    int32_t *mainStyle3[2] = {&p->homeMainStyle3, &p->awayMainStyle3};
    int32_t *keeperStyle0[2] = {&p->homeKeeperStyle0, &p->awayKeeperStyle0};
    static const char *const kNames[kKitSlots] = {"HM", "HG", "AM", "AG"};
    for (int side = 0; side < 2; side++) {
        if (strips[side] == 2) continue;
        // The load parameters and the kits count strips the opposite way: parameter strip 0 is the
        // first strip, which Kit_Create knows as 1.
        const int first = strips[side] == 0 ? 1 : 0;
        // With the long style preferred, it is taken when offered and the short one otherwise.
        // Without the preference the short style is taken when offered and the long one otherwise.
        // The fallback is not itself checked, so a style always comes out.
        auto pick = [&](int longStyle, int shortStyle) {
            const int prefer = p->preferAltStyles != 0;
            const int useLong = prefer ? Kit_HasStyle(teams[side], choices[side], first, longStyle)
                                       : !Kit_HasStyle(teams[side], choices[side], first, shortStyle);
            return useLong ? longStyle : shortStyle;
        };
        const int mainStyle = pick(3, 4);
        Kit_Create(&s.kits[side * 2], teams[side], choices[side], first, mainStyle, kNames[side * 2]);
        *mainStyle3[side] = mainStyle == 3 ? 1 : 0;
        const int keeperStyle = pick(0, 1);
        Kit_Create(&s.kits[side * 2 + 1], teams[side], choices[side], first, keeperStyle, kNames[side * 2 + 1]);
        *keeperStyle0[side] = keeperStyle == 0 ? 1 : 0;
    }
    s.defaultAnim = p->defaultAnim;
    s.animStep = p->animStep;
    MemCheck_BeginSection(&s.skinsSection, "Man_LoadSkins");
    MemCheck_EndSection(&s.skinsSection);
    MemCheck_EndSection(&s.loadSection);
    Man_ResetShadowVector();
    // Copied after the loop, because the loop writes the style flags into *p and Man_Create picks
    // body types from this copy.
    s.params = *p;
    s.loaded = 1;
}

void Man_UnLoad()
{
    if (!s.loaded) return;
    MemCheck_BeginSection(&s.unloadSection, "Man_UnLoad");
    // Men hold a kit slot number and not a pointer, so once the slots are cleared Man_GetKit
    // answers null for those still active.
    for (Kit *&k : s.kits) Kit_Destroy(&k);
    s.loaded = 0;
    MemCheck_EndSection(&s.unloadSection);
    MemCheck_IsBalanced(&s.loadSection, &s.unloadSection);
}

int Man_IsLoaded() { return s.loaded; }

void Man_GetLoadParams(ManLoadParams *out)
{
    if (out) *out = s.params;
}

void Man_InitDesc(ManDesc *out)
{
    if (!out) return;
    // The memset also supplies the name's terminator, since the copy below leaves the last byte
    // untouched.
    memset(out, 0, sizeof(*out));
    out->bodyType = 3;
    out->kind = 4;
    strncpy(out->name, "DEFAULT NAME", sizeof(out->name) - 1);
    out->height = 2.0f;
    out->playerId = -1;
    out->playerKey = -1;
    out->hasHead = -1;
}

// ---- pool ----------------------------------------------------------------------

void Man_InitPool()
{
    for (int i = 0; i < MAN_POOL_SIZE; i++) {
        Man &m = s.pool[i];
        // The links are written directly instead of through List_PushFront, which gives a free
        // list in array order with the first record at its head.
        m.owner = &s.freeList;
        m.prev = i > 0 ? &s.pool[i - 1] : nullptr;
        m.next = i + 1 < MAN_POOL_SIZE ? &s.pool[i + 1] : nullptr;
    }
    s.freeList.head = &s.pool[0];
}

Man *Man_Allocate()
{
    Man *man = s.freeList.head;
    // More Men than the pool holds is a refusal, never a corrupt list.
    if (!man) return nullptr;
    // He must leave the free list before joining the active one, as List_PushFront overwrites his
    // links. The newest Man becomes the head, so loops over the active list meet the latest one
    // first.
    List_Remove(man);
    List_PushFront(man, &s.activeList);
    s.activeCount++;
    InitialValues(man);
    return man;
}

void Man_ReleaseModels(Man *man)
{
    if (!man) return;
    // The model modules own these; a Man made without them holds none.
    if (man->hair[0]) HeadLoad_ReleaseHair((SmodelRecord *)man->hair[0], 0);
    for (void *&p : man->heads) Model_Destroy((SmodelRecord *)p), p = nullptr;
    // His bodies are his own; the shared skins they hold lose a reference.
    for (void *&p : man->bodies) Model_Destroy((SmodelRecord *)p), p = nullptr;
    // The entries all point at the one hair model released above, so they are cleared without a
    // second release.
    for (void *&p : man->hair) p = nullptr;
    // His own shirt back is his alone.
    if (man->shirtBack) Texture_Destroy((TextureRecord *)man->shirtBack);
    man->shirtBack = nullptr;
    man->headShape = nullptr;
}

Man *Man_GetFirst() { return s.activeList.head; }
int Man_GetActiveCount() { return s.activeCount; }
int Man_GetLiveCount() { return s.activeCount; }

// ---- creation --------------------------------------------------------------------

Man *Man_Create(const ManDesc *desc, const ManAppearance *appearance)
{
    // The description is copied into the Man and then adjusted there; the caller's own stays as it
    // was.
    if (!desc) return nullptr;
    Man *man = Man_Allocate();
    if (!man) return nullptr;
    man->desc = *desc;
    const int kind = desc->kind;
    // Kinds 0 and 1 are the home outfield man and keeper, 2 and 3 the away ones. Any other kind,
    // such as the 4 that Man_InitDesc sets, is treated as a home outfield man but gets no kit.
    const int away = kind == 2 || kind == 3;
    if (man->desc.clubId == 0) man->desc.clubId = away ? s.params.awayTeamId : s.params.homeTeamId;
    if (appearance) man->bootColour = away ? appearance->awayBoots : appearance->homeBoots;
    // The copied name may fill its field, so it is cut before being upper-cased as a string.
    man->desc.name[sizeof(man->desc.name) - 1] = '\0';
    Util_ToUpperLatin1(man->desc.name);
    if (appearance) {
        for (void *&h : man->hair) h = appearance->hairModel;
        man->hairTextures[0] = appearance->hairTexture;
        man->hairTextures[1] = appearance->thirdTexture;
        man->headShape = appearance->headShape;
        man->eyeIndex = appearance->eyeIndex;
        man->skin = appearance->skinIndex;
        man->headSize = appearance->headScale;
        man->faceTexture = appearance->faceTexture;
        man->earTexture = appearance->earTexture;
    }
    for (int level = 0; level < 3; level++) {
        man->heads[level] = HeadLoad_CreateHead(level, level == 0 ? 1 : 0);
        HeadLoad_ApplyHeadTextures((SmodelRecord *)man->heads[level], (TextureRecord *)man->earTexture,
                                   (TextureRecord *)man->faceTexture);
    }
    memset(man->morphWeights, 0, sizeof man->morphWeights);
    if (man->headShape) {
        // The shape is both source and target here, so the face setting changes it in place. The
        // result then goes to the nearest head only, and the weights are kept in morphWeights.
        if (appearance && appearance->headMorphFlag)
            ManBlend_ApplyToShape(man->headShape, man->headShape, &appearance->faceSetting, nullptr);
        ManBlend_ApplyToModel((SmodelRecord *)man->heads[0], man->headShape, nullptr, man->morphWeights);
    }
    BodyLoad_LoadSkinTextures(man->skin, s.params.training);
    // Body type by role, training and the side's kit style.
    const int keeper = kind == 1 || kind == 3;
    const int training = s.params.training;
    int bodyType;
    // Body types are not numbered like kit styles. Keeper styles 0 and 1 go with bodies 0 and 1,
    // but outfield style 3 goes with body 4 and style 4 with body 3. Training bodies are 2 for
    // keepers and 5 for the rest, whatever the kit style.
    if (keeper) {
        const int style0 = away ? s.params.awayKeeperStyle0 : s.params.homeKeeperStyle0;
        bodyType = training ? 2 : (style0 ? 0 : 1);
    } else {
        const int style3 = away ? s.params.awayMainStyle3 : s.params.homeMainStyle3;
        bodyType = training ? 5 : (style3 ? 4 : 3);
    }
    man->desc.bodyType = bodyType;
    man->bodyType = bodyType;
    man->kind = kind;
    man->playerId = desc->playerId;
    BodyLoad_LoadBodyType(bodyType);
    man->shirtBack = nullptr;
    // A Man without models skips everything up to the height. His bones stay null and their
    // indices -1, which the head code takes as nothing to turn.
    if (!desc->noModels) {
        MemCheck_BeginSection(&s.bodySection, "ManBlend_CreateMorphableBody");
        for (int level = 0; level < 3; level++) man->bodies[level] = BodyLoad_CreateBody(bodyType, level);
        MemCheck_EndSection(&s.bodySection);
        // Bones are looked up on the nearest body alone. That is enough because
        // Man_AttachHeadAndHair later puts all levels on that body's skeleton.
        for (int b = 0; b < 3; b++) man->bones[b] = BodyLoad_FindBone((SmodelRecord *)man->bodies[0], kBoneNames[b], &man->boneIndex[b]);
        for (int level = 0; level < 3; level++) Man_ApplySkinTextures(man, level, man->skin);
        // Only kinds 0..3 have a kit slot; any other kind wears none.
        if (kind >= 0 && kind < kKitSlots && s.kits[kind]) man->kit = kind;
        for (int level = 0; level < 3; level++)
            Kit_ApplyToModel(man->kit >= 0 ? s.kits[man->kit] : nullptr, (SmodelRecord *)man->bodies[level]);
        if (!training) {
            const int teamId = away ? s.params.awayTeamId : s.params.homeTeamId;
            Kit_ApplyBootsAndGloves(man, teamId, appearance ? appearance->headId : -1);
            // The order counts: composing the shirt back draws at the positions this layout works
            // out, and the layout needs the kit slot chosen above. Levels 1 and 2 then carry the
            // Man's own texture, while level 0 keeps the shared target that Man_DrawAll has
            // redrawn before each close man.
            Kit_LayoutShirtText(man);
            man->shirtBack = Kit_CreateShirtBackTexture(man, Man_GetKit(man), nullptr);
            Kit_SetShirtBackTexture((SmodelRecord *)man->bodies[2], (TextureRecord *)man->shirtBack);
            Kit_SetShirtBackTexture((SmodelRecord *)man->bodies[1], (TextureRecord *)man->shirtBack);
        }
        Man_AttachHeadAndHair(man);
        for (int level = 0; level < 3; level++) Man_ApplyBodyMorphs((SmodelRecord *)man->bodies[level], bodyType, level, man->desc.bodyMorphs);
        // Goalkeepers idle at twice the phase.
        for (float &phase : man->idle) {
            // Gives 0.00 to 0.99 in steps of 0.01, and up to 1.98 for a keeper.
            phase = (float)(CRand_Next() % 100) * 0.01f;
            if (keeper) phase *= 2.0f;
        }
    }
    Man_SetHeight(man, desc->height);
    return man;
}

Kit *Man_GetKit(const Man *man)
{
    if (!man || man->kit < 0 || man->kit >= kKitSlots) return nullptr;
    return s.kits[man->kit];
}

void Man_Destroy(Man *man)
{
    // The owner test also turns a second call into a no-op, since the record is then on the free
    // list. A destroyed record goes to the head of that list, so the next Man_Allocate hands out
    // the same address.
    if (!man || man->owner != &s.activeList) return;
    Man_ReleaseModels(man);
    AnimPlayer_Free(&man->player);
    man->channel = nullptr;
    List_Remove(man);
    List_PushFront(man, &s.freeList);
    if (s.activeCount > 0) s.activeCount--;
}

// ---- per frame -------------------------------------------------------------------

void Man_Update(Man *man)
{
    if (!man) return;
    AnimPlayer *player = &man->player;
    // Raised again only when a part starts during this step, so it holds for one update.
    man->started = 0;
    if (ManAnim_CheckCutIn(man)) {
        // On a cut-in the old channel's time and facing correction are read before the channel is
        // released. Adding the correction to the stored facing keeps the turn that the old
        // animation had been contributing.
        man->animTimeBase = AnimChannel_GetTime(player, man->channel);
        man->rotation[1] += AnimChannel_GetFacingCorrection(player, man->channel);
        AnimPlayer_ReleaseChannel(player, man->channel);
        man->channel = nullptr;
        ManAnim_StartNextPart(man, 0.0f, 1);
    }
    const float step = (float)s.animStep;
    float overshoot = 0.0f;
    // The step is split where the animation ends: with a step of 20 and an overshoot of 5, the
    // next part is started with 15. The time base becomes the finished animation's length plus the
    // frame it started from.
    if (AnimChannel_WillEnd(player, man->channel, step, &overshoot)) {
        float base = man->current.slot < 0 ? 0.0f : AnimBank_GetLengthBySlot(man->current.slot);
        if (man->channel) base += man->channel->params.startFrame;
        man->animTimeBase = base;
        ManAnim_StartNextPart(man, step - overshoot, 0);
    }
    man->inViewCopy = man->inView;
    // The match needs only the root; the drawing side poses the rest.
    AnimPlayer_SetPosing(player, s.poseAll);
    AnimPlayer_Update(player, step);
    // Root motion becomes velocity and turn; the root bone keeps only its
    // height and its pose relative to the facing.
    Matrix &root = man->pose[0];
    // The root's travel is in centimetres and becomes metres per update, not per second. Height is
    // left out because the root bone keeps it.
    man->motion[0] = {root.m[12] * 0.01f, 0.0f, root.m[14] * 0.01f, 0.0f};
    // The facing is read from the root's third row: a row with x = sin(0.1) and z = cos(0.1) gives
    // a turn of 0.1. The root is then turned back by that amount, leaving just lean and tilt in
    // the pose.
    const float turn = atan2f(root.m[8], root.m[10]);
    man->motion[1] = {0.0f, turn, 0.0f, 0.0f};
    AnimPlayer_RotateMatrix(&root, -turn);
    // Without this the travel would count twice, once through the velocity and once through the
    // pose.
    root.m[12] = 0.0f;
    root.m[14] = 0.0f;
    if (man->overrideMorph && man->overrideMorph->data) man->overrideMorphTime += step;
    // Runs before the pose is bent because it sets the turn to be used. It may also build the pose
    // itself, so poseStale is looked at only afterwards.
    if (s.headTracking) Man_UpdateHeadTracking(man, step);
    // A pose left for later gets the head turn when it is built.
    if (!player->poseStale)
        Man_ApplyHeadTurn(man->headTurn, man->boneIndex[0], man->boneIndex[1], man->pose, man->headSize);
}

void Man_UpdatePose(Man *man)
{
    // AnimPlayer_Pose answers whether it built a pose now, and only then is the head bent. The
    // bend is multiplied into the matrices in place, so doing it again on the same pose would
    // double it.
    if (man && AnimPlayer_Pose(&man->player))
        Man_ApplyHeadTurn(man->headTurn, man->boneIndex[0], man->boneIndex[1], man->pose, man->headSize);
}

void Man_SetPoseAll(int on) { s.poseAll = on ? 1 : 0; }
int Man_GetPoseAll() { return s.poseAll; }

void Man_UpdateAllAndTurn()
{
    // All Men are stepped before any is turned, so each update sees the others' facings from
    // before this step. Only the turn is added here; the velocity in motion[0] is left for the
    // caller to use.
    for (Man *m = s.activeList.head; m; m = m->next) Man_Update(m);
    for (Man *m = s.activeList.head; m; m = m->next) m->rotation[1] = WrapAfterAdd(m->rotation[1] + m->motion[1].y);
}

void Man_OnHeadSizeChanged()
{
    for (Man *m = s.activeList.head; m; m = m->next) m->headSize = g_tweak.headSize;
}

int Man_GetAnimStep() { return s.animStep; }
void Man_SetAnimStep(int ms) { s.animStep = ms; }
void Man_SetDefaultAnim(int animId) { s.defaultAnim = animId; }
int Man_GetDefaultAnim() { return s.defaultAnim; }

// ---- placement -----------------------------------------------------------------

void Man_SetPosition(Man *man, float x, float y, float z)
{
    if (man) man->position = Vector4{x, y, z, 1.0f};
}

void Man_GetPosition(const Man *man, Vector4 *out)
{
    if (man && out) *out = man->position;
}

void Man_MoveTo(Man *man, float x, float y, float z) { Man_SetPosition(man, x, y, z); }
void Man_CopyPosition(const Man *man, Vector4 *out) { Man_GetPosition(man, out); }

void Man_SetRotation(Man *man, float xAngle, float facing, float zAngle)
{
    if (!man) return;
    man->rotation[0] = xAngle;
    man->rotation[1] = facing;
    man->rotation[2] = zAngle;
}

void Man_GetRotation(const Man *man, Vector4 *out)
{
    if (man && out) *out = Vector4{man->rotation[0], man->rotation[1], man->rotation[2], man->rotation[3]};
}

void Man_GetVelocity(const Man *man, Vector4 *out)
{
    if (man && out) *out = man->motion[0];
}

void Man_GetAngularVelocity(const Man *man, Vector4 *out)
{
    if (man && out) *out = man->motion[1];
}

void Man_ApplyVelocity(Man *man)
{
    if (!man) return;
    // Height is not moved by animation. The turn is added here as well, so calling this after
    // Man_UpdateAllAndTurn for the same step would turn him twice.
    man->position.x += man->motion[0].x;
    man->position.z += man->motion[0].z;
    man->rotation[1] = WrapAfterAdd(man->rotation[1] + man->motion[1].y);
}

void Man_SetVisible(Man *man, int visible)
{
    if (man) man->visible = visible;
}

void Man_SetFacing(Man *man, float xAngle, float facing, float zAngle, int withAnimation)
{
    if (!man) return;
    man->rotation[0] = xAngle;
    man->rotation[2] = zAngle;
    // Taking the animation's share off first makes this the inverse of Man_GetFacing with the same
    // switch. For a wanted facing of 1.0 and a correction of 0.25, 0.75 is stored and 1.0 is read
    // back.
    if (withAnimation) facing -= AnimChannel_GetFacingCorrection(&man->player, man->channel);
    man->rotation[1] = WrapStrict(facing);
}

void Man_GetFacing(const Man *man, Vector4 *out, int withAnimation)
{
    if (!man || !out) return;
    float facing = man->rotation[1];
    if (withAnimation) facing = WrapStrict(facing + AnimChannel_GetFacingCorrection(&man->player, man->channel));
    *out = Vector4{man->rotation[0], facing, man->rotation[2], 0.0f};
}

void Man_SetHeight(Man *man, float metres)
{
    // The factor is 1 / 1.85, so scale 1 stands for a height of 1.85 metres and a Man of 2.0
    // metres gets about 1.081. Man_GetHeight undoes it and answers 1.85 for a scale that is not
    // above zero.
    if (man) man->bodyScale = metres * 0.5405405f;
}

float Man_GetHeight(const Man *man) { return (man && man->bodyScale > 0.0f) ? man->bodyScale * 1.85f : 1.85f; }

void Man_GetAnchorPosition(const Man *man, Vector4 *out)
{
    if (man && out) *out = man->anchorPosition;
}

float Man_GetAnchorFacing(const Man *man) { return man ? man->anchorFacing : 0.0f; }
int Man_IsFresh(const Man *man) { return man ? man->fresh : 0; }
float Man_GetAnimTimeBase(const Man *man) { return man ? man->animTimeBase : 0.0f; }

float Man_QuantiseAngle(float angle)
{
    // Rounds an angle to a 24-bit binary turn, where 2^24 units make a full circle. Moving those
    // bits to the top of a signed word also wraps the angle into -pi to pi. An angle of 4.712 is
    // about 12,582,912 units, 0xC00000, which reads as a negative word and comes back as about
    // -1.571.
    if (!std::isfinite(angle)) return 0.0f;
    const double units = (double)(angle * 2670176.75f);
    // The binary angle wraps; out-of-range values keep their low 24 bits.
    const int64_t whole = (int64_t)std::fmod(units, 4294967296.0);
    const int32_t binary = (int32_t)((uint32_t)whole << 8);
    return (float)binary * 1.4629181e-9f;
}

void Man_QuantiseAngleInPlace(float *angle)
{
    if (angle) *angle = Man_QuantiseAngle(*angle);
}

SmodelRecord *Man_GetBodyModel(const Man *man) { return man ? (SmodelRecord *)man->bodies[0] : nullptr; }
const AnimQueueEntry *Man_GetAnimState(const Man *man) { return man ? &man->current : nullptr; }

void Man_SetHeadTurn(Man *man, float first, float second)
{
    if (!man) return;
    man->headTurn[0] = first;
    man->headTurn[1] = second;
}

void Man_GetHeadTurn(const Man *man, float *first, float *second)
{
    if (first) *first = man ? man->headTurn[0] : 0.0f;
    if (second) *second = man ? man->headTurn[1] : 0.0f;
}

void Man_SetEyeAngles(Man *man, float second, float first)
{
    // The parameters come with the second angle in front, the reverse of Man_GetEyeAngles. The
    // fields hold the first angle at index 0.
    if (!man) return;
    man->eyeAngles[0] = first;
    man->eyeAngles[1] = second;
}

void Man_GetEyeAngles(const Man *man, float *first, float *second)
{
    if (first) *first = man ? man->eyeAngles[0] : 0.0f;
    if (second) *second = man ? man->eyeAngles[1] : 0.0f;
}

void Man_SetEyeballModel(Man *man)
{
    if (man) man->eyeball = HeadLoad_GetEyeball();
}

void Man_SetMorphSwitch(int on) { s.morphs = on ? 1 : 0; }
int Man_GetMorphSwitch() { return s.morphs; }
void Man_SetHeadTrackingSwitch(int on) { s.headTracking = on ? 1 : 0; }
int Man_GetHeadTrackingSwitch() { return s.headTracking; }

void Man_SetDrawSwitches(int men, int shadows)
{
    s.drawMen = men ? 1 : 0;
    s.drawShadows = shadows ? 1 : 0;
}

int Man_GetDrawMenSwitch() { return s.drawMen; }
int Man_GetDrawShadowsSwitch() { return s.drawShadows; }


void Man_ApplySkinTextures(Man *man, int level, int skin)
{
    if (!man || level < 0 || level > 2) return;
    // These two fields remember the last call, so after a loop over the levels skinLevel holds the
    // last one done.
    man->skinLevel = level;
    man->skin = skin;
    SmodelRecord *body = (SmodelRecord *)man->bodies[level];
    TextureRecord *arm = BodyLoad_GetSkinTexture(skin, 0), *upper = BodyLoad_GetSkinTexture(skin, 1),
                  *lower = BodyLoad_GetSkinTexture(skin, 2);
    // Far away the ear texture has the skin's colour and spares a texture.
    if (level == 2) arm = upper = lower = (TextureRecord *)man->earTexture;
    for (uint32_t k = 0; k < Smodel_GetSkinCount(body); ++k) {
        SkinRecord *mesh = Smodel_GetSkin(body, k);
        for (uint32_t t = 0; mesh && t < Skin_GetTextureCount(mesh); ++t) {
            const char *name = Skin_GetTextureName(mesh, t);
            // Seven characters are needed because FifthIs reads up to the seventh. The length is
            // bounded by the field size, so a name without a terminator is not read past its
            // field.
            if (!name || strnlen(name, SKIN_NAME_FIELD) < 7) continue;
            if (StartsWith(name, "arm") || FifthIs(name, "arm")) Skin_SetTexture(mesh, t, arm);
            else if (StartsWith(name, "uppr_leg") || StartsWith(name, "leg") || FifthIs(name, "leg"))
                Skin_SetTexture(mesh, t, upper);
            else if (StartsWith(name, "lowr_leg")) Skin_SetTexture(mesh, t, lower);
        }
    }
}

void Man_ApplyBodyMorphs(SmodelRecord *model, int bodyType, int level, const float *weights)
{
    if (!model || !weights || bodyType < 0 || bodyType >= BODYLOAD_TYPES || level < 0 || level >= BODYLOAD_LEVELS)
        return;
    // Tables are laid out with six body types to a level and nine morph targets to each pair: type
    // 4 at level 1 is entry 10, and its morph 2 is target 92.
    const int a = bodyType + 6 * level;
    // One request is reused by all calls and cleared each time, so two calls must not overlap.
    static MorphRequest request;
    request.remap = (const int32_t *)BodyLoad_GetRemapLists()[a];
    request.remapCount = BodyLoad_GetRemapCounts()[a];
    request.base = BodyLoad_GetBaseShapes()[a];
    Morph_Clear(&request);
    for (int i = 0; i < BODYLOAD_MORPHS; ++i)
        if (weights[i] != 0.0f) Morph_Push(&request, BodyLoad_GetMorphTargets()[9 * a + i], weights[i]);
    Morph_Apply(model, &request, 1);
}

void Man_AttachHeadAndHair(Man *man)
{
    if (!man) return;
    SmodelRecord *first = (SmodelRecord *)man->bodies[0];
    SkeletonRecord *skeleton = first ? Smodel_GetSkeleton(first) : nullptr;
    SmodelRecord *hair = (SmodelRecord *)man->hair[0];
    if (hair && skeleton) Smodel_SetSkeleton(hair, skeleton);
    for (int level = 0; level < 3; level++) {
        SmodelRecord *body = (SmodelRecord *)man->bodies[level];
        SmodelRecord *head = (SmodelRecord *)man->heads[level];
        if (!body) continue;
        // One model per level draws body, head and hair on one skeleton.
        if (skeleton) {
            Smodel_SetSkeleton(body, skeleton);
            if (head) Smodel_SetSkeleton(head, skeleton);
        }
        // A body that cannot be given three slots stays as it is, without head or hair, and the
        // other levels go on.
        if (Smodel_GetSkinCount(body) < 3 && Smodel_SetSkinCount(body, 3) != 0) continue;
        // The body's own mesh must move to slot 1 before the head takes slot 0, or it would be
        // lost. For the same reason this runs once for a set of bodies: a second pass would find
        // the head in slot 0 and copy that into slot 1.
        Smodel_SetSkin(body, 1, Smodel_GetSkin(body, 0));
        Smodel_SetSkin(body, 0, head ? Smodel_GetSkin(head, 0) : nullptr);
        if (hair) Smodel_SetSkin(body, 2, Smodel_GetSkin(hair, 0));
    }
    if (man->headShape) Man_PlaceEyes(man->headShape, (const Bone *)man->bones[0], &man->eyes[0], &man->eyes[1]);
}

// ---- head turning and eyes ------------------------------------------------

void Man_UpdateHeadTracking(Man *man, float speed)
{
    if (!man) return;
    Vector4 targets[2];
    // lookAt[0] sends both head and eyes to the ball and overrides the other two. Otherwise
    // lookAt[1] turns on the head's target and lookAt[2] the eyes' own.
    int useA = man->lookAt[1] != 0, useB = man->lookAt[2] != 0;
    if (man->lookAt[0]) {
        BallState *ball = MatchEntities_GetBall();
        useA = useB = ball != nullptr;
        if (ball) targets[0] = targets[1] = *Ball_GetPosition(ball);
    } else {
        targets[0] = man->lookTargets[0];
        targets[1] = man->lookTargets[1];
    }
    SmodelRecord *body = (SmodelRecord *)man->bodies[0];
    const Bone *spineBone = (const Bone *)man->bones[2], *headBone = (const Bone *)man->bones[0];
    // With nothing to look at, the wanted angles stay zero and the head eases back to straight
    // ahead instead of stopping where it was.
    if (!body || !spineBone || !headBone) useA = useB = 0;

    float a0 = 0.0f, b0 = 0.0f, a1 = 0.0f, b1 = 0.0f;
    if (useA || useB) {
        const Matrix *world = Smodel_GetMatrix(body);
        Matrix spine, headM;
        Camera_MatrixMultiply(&spine, Skeleton_GetBoneMatrix(spineBone), world);
        Camera_MatrixMultiply(&headM, Skeleton_GetBoneMatrix(headBone), world);
        // The angles are measured against the spine's axes and not the world's, so the limits
        // below are limits relative to the chest.
        Vector4 forward{spine.m[8], spine.m[9], spine.m[10], 0.0f};
        HeadTrack_Normalise(&forward);
        const Vector4 up{spine.m[0], spine.m[1], spine.m[2], 0.0f};
        const Vector4 side{spine.m[4], spine.m[5], spine.m[6], 0.0f};
        const Vector4 head{headM.m[12], headM.m[13], headM.m[14], 1.0f};
        if (useA) HeadTrack_TargetAngles(&a0, &b0, &targets[0], &head, &forward, &up, &side);
        if (useB) HeadTrack_TargetAngles(&a1, &b1, &targets[1], &head, &forward, &up, &side);
        else a1 = a0, b1 = b0;

        // What the animation already turns the neck and head by.
        AnimPlayer_Pose(&man->player);
        float nA = 0.0f, nB = 0.0f, hA = 0.0f, hB = 0.0f;
        if (BoneInRange(man->boneIndex[1])) PoseAngles(man->pose[man->boneIndex[1]], &nA, &nB);
        if (BoneInRange(man->boneIndex[0])) PoseAngles(man->pose[man->boneIndex[0]], &hA, &hB);
        // The pairs cross over: PoseAngles gives the turn about y first and about x second, while
        // the head's first angle turns about x and its second about y. So cB is taken from the
        // first angle and cA from the second. Subtracting them stops the look from adding to a
        // turn the animation already makes.
        const float cA = hA + nA, cB = (hB + nB) * 0.5f;
        if (useB) {
            // The head is limited first and the eyes are then held near it. A head angle of 0.9
            // becomes 0.5, and an eye angle of 1.2 becomes 0.5 + 0.4 = 0.9. With only the eyes'
            // target on, a0 and b0 are zero, so the head rests and the eyes alone follow.
            a0 = MathFunctions_Clamp(a0, -kFirstLimit, kFirstLimit);
            b0 = MathFunctions_Clamp(b0, -kSecondLimit, kSecondLimit);
            a1 = MathFunctions_Clamp(a1, a0 - kEyeFirst, a0 + kEyeFirst);
            b1 = MathFunctions_Clamp(b1, b0 - kEyeSecond, b0 + kEyeSecond);
            if (useA) {
                a0 -= cB;
                b0 -= cA;
            }
            a1 -= cB;
            // With one target the head follows only within an outer range. A first angle of 0.7 is
            // held at 0.5, while 1.0 is out of range and sends head and eyes back to centre.
            b1 -= cA;
        } else if (a0 > -kOuterFirst && a0 < kOuterFirst && b0 > -kSecondLimit && b0 < kSecondLimit) {
            a0 = MathFunctions_Clamp(a0, -kFirstLimit, kFirstLimit) - cB;
            b0 -= cA;
            a1 -= cB;
            b1 -= cA;
        } else {
            a0 = b0 = a1 = b1 = 0.0f;
        }
    }

    // One step for both angles, from the first angle's distance.
    float *turn = man->headTurn;
    const float far = fabsf(a0 - turn[0]) * 16.666668f;
    // The step grows with the distance until 0.48, where the factor reaches its cap of 8. With a
    // speed of 20 and a rate scale of 1, the full step is 20 x 8 x 0.25 / 50 x 0.05 = 0.04; at a
    // distance of 0.24 it is 0.02.
    const float step = speed * (far < 8.0f ? far : 8.0f) * 0.25f / (50.0f / Platform_GetUpdateRateScale()) * 0.05f;
    turn[0] = Approach(turn[0], a0, step);
    turn[1] = Approach(turn[1], b0, step);

    // Worked out after the head has moved, so the eyes cover what the head has not reached yet.
    // With the eyes' angle at 0.3 and the head at 0.2 the result is -0.2; as the head catches up
    // it goes back to zero.
    man->eyeAngles[0] = -MathFunctions_Clamp(2.0f * (a1 - turn[0]), -kEyeFirst, kEyeFirst);
    man->eyeAngles[1] = MathFunctions_Clamp(b1 - turn[1], -kEyeSecond, kEyeSecond);
}

void Man_ApplyHeadTurn(float *turn, int headBone, int neckBone, Matrix *pose, float headSize)
{
    if (!turn || !pose) return;
    // A sideways tilt that follows from the first angle: 0.5 gives -0.2. It is kept in the third
    // element, so callers set only the first two.
    turn[2] = turn[0] * -0.4f;
    if (BoneInRange(headBone)) {
        // Z by the third, X by the first, Y by the second, then the size.
        Matrix z, x, y, zx, r, scale, rs;
        MathFunctions_MatrixRotationZ(&z, turn[2]);
        MathFunctions_MatrixRotationX(&x, turn[0]);
        MathFunctions_MatrixRotationY(&y, turn[1]);
        Camera_MatrixMultiply(&zx, &z, &x);
        Camera_MatrixMultiply(&r, &zx, &y);
        MathFunctions_MatrixScaleUniform(&scale, headSize);
        Camera_MatrixMultiply(&rs, &r, &scale);
        // The turn is multiplied onto whatever the pose holds, so this must run once for each
        // freshly built pose. Head size is applied here too and therefore affects only matrices
        // built from this bone.
        Camera_MatrixMultiply(&pose[headBone], &pose[headBone], &rs);
    }
    if (BoneInRange(neckBone)) {
        Matrix n;
        MathFunctions_MatrixRotationX(&n, turn[0]);
        Camera_MatrixMultiply(&pose[neckBone], &pose[neckBone], &n);
    }
}

void Man_PlaceEyes(const void *headShape, const Bone *headBone, Vector4 *eyeA, Vector4 *eyeB)
{
    if (!headShape || !headBone) return;
    const int points[2] = {kEyePointA, kEyePointB};
    Vector4 *eyes[2] = {eyeA, eyeB};
    for (int i = 0; i < 2; ++i) {
        ShapePoint p;
        // A point the shape does not have leaves that eye's position unchanged.
        if (!eyes[i] || !Shape_GetPoint(headShape, (uint32_t)points[i], &p)) continue;
        // Shape points are whole numbers in sixteenths, so 40 means 2.5. The inverse bind matrix
        // then takes the point into the head bone's space, where it stays fixed however the head
        // moves.
        const Vector4 model{(float)p.x / 16.0f, (float)p.y / 16.0f, (float)p.z / 16.0f, 1.0f};
        Camera_TransformPoint(eyes[i], &model, Skeleton_GetBoneInverseBind(headBone));
        eyes[i]->w = 1.0f;
    }
}

void Man_DrawEyes(const Matrix *parent, const Bone *headBone, const Vector4 *eyeA, const Vector4 *eyeB,
                  const float *eyeAngles, NodeModelRecord *eyeball)
{
    if (!parent || !headBone || !eyeA || !eyeB || !eyeAngles || !eyeball) return;
    Matrix h, z, x, y, zx, e;
    // Eye positions are in head-bone space, so the bone's matrix comes first and the model's world
    // matrix after it.
    Camera_MatrixMultiply(&h, Skeleton_GetBoneMatrix(headBone), parent);
    MathFunctions_MatrixRotationZ(&z, kHalfPi);
    MathFunctions_MatrixRotationX(&x, eyeAngles[0]);
    MathFunctions_MatrixRotationY(&y, eyeAngles[1] + kPi);
    Camera_MatrixMultiply(&zx, &z, &x);
    Camera_MatrixMultiply(&e, &zx, &y);
    for (const Vector4 *eye : {eyeA, eyeB}) {
        // The rotation is shared and only the translation row changes, so both eyes look the same
        // way.
        e.m[12] = eye->x;
        e.m[13] = eye->y;
        e.m[14] = eye->z;
        Matrix at;
        Camera_MatrixMultiply(&at, &e, &h);
        HeadLoad_DrawEyeballAt(eyeball, &at);
    }
}

void Man_GetHeadPosition(const Man *man, Vector4 *out)
{
    if (!man || !out) return;
    SmodelRecord *body = (SmodelRecord *)man->bodies[0];
    const Bone *head = (const Bone *)man->bones[0];
    // Without models there is no bone to ask, so the top of a standing Man at his position is
    // given.
    if (!body || !head) {
        *out = Vector4{man->position.x, man->position.y + Man_GetHeight(man), man->position.z, 1.0f};
        return;
    }
    Matrix m;
    Camera_MatrixMultiply(&m, Skeleton_GetBoneMatrix(head), Smodel_GetMatrix(body));
    *out = Vector4{m.m[12], m.m[13], m.m[14], 1.0f};
}

// ---- posing from a replay record ---------------------------------------------

void Man_ApplyPlayModifiers(Man *man, const ManReplayRecord *r, float t)
{
    if (!man || !r) return;
    AnimInfo info;
    if (!AnimBank_GetInfo(&info, r->animId)) return;
    // In this function `s` is the animation's start frame and hides the module state of the same
    // name.
    const float s = AnimBank_GetStartFrame(r->animId);
    const float l = AnimBank_GetLength(r->animId);
    const float frames = (float)info.frameCount;
    Vector4 &tr = man->player.pose.translations[0];
    Quat &rot = man->player.pose.rotations[0];

    // Travel since the start, turned from bank axes to the game's. A
    // mirrored pose has the bank's x (the game's z) negated.
    const float startX = (r->flags & MANREPLAY_MIRRORED) ? -info.rootStart.x : info.rootStart.x;
    // Travel is measured from where the animation's root began, so its own starting offset does
    // not shift the Man. The root's path and its rotation are then turned by the same quarter turn
    // to stay together.
    tr.x -= startX;
    tr.z -= info.rootStart.z;
    AnimPlayer_RotateXZ(&tr.x, &tr.z, kQuarterTurn);
    TurnRoot(&rot, kQuarterTurn);

    man->position = {r->positionX, 0.0f, r->positionZ, 1.0f};

    // An empty span spreads nothing (no division by zero).
    if (r->flags & (MANREPLAY_DISPLACE_BY_LENGTH | MANREPLAY_DISPLACE_TO_END)) {
        // The displacement has two meanings. With either flag it is a distance in metres, spread
        // over the animation: start 100, length 400 and time 300 give half, so 2 metres adds 100
        // centimetres. Without the flags, below, it is a factor on the animation's own travel.
        const float e = MathFunctions_Clamp01((r->flags & MANREPLAY_DISPLACE_BY_LENGTH) ? Fraction(t - s, l)
                                                                          : Fraction(t - s, frames - s));
        tr.x += e * r->displacementX * 100.0f;
        tr.z += e * r->displacementZ * 100.0f;
    } else {
        tr.x *= r->displacementX;
        tr.z *= r->displacementZ;
    }

    tr.y += AnimBank_GetWindowWeight(AnimBank_GetSlot(r->animId), t) * r->heightFactor;

    man->rotation[0] = 0.0f;
    man->rotation[1] = r->facing;
    man->rotation[2] = 0.0f;
    man->rotation[3] = 0.0f;

    float g;
    if (r->flags & MANREPLAY_TURN_TO_END) {
        g = Fraction(t - s, frames - s);
        // The test needs the unclamped fraction, since only a value above 1 tells that the end has
        // passed. Clamping follows, so the turn below does not exceed the record's.
        if (g > 1.0f) {
            // Past the end the whole turn has been made: the path swings
            // about the pivot.
            const float px = r->pivotX * 100.0f, pz = r->pivotZ * 100.0f;
            float x = tr.x - px, z = tr.z - pz;
            AnimPlayer_RotateXZ(&x, &z, r->turn);
            tr.x = px + x;
            tr.z = pz + z;
        }
        g = MathFunctions_Clamp01(g);
    } else {
        g = MathFunctions_Clamp01(Fraction(t - s, l));
    }
    // The turn grows with the same fraction: halfway through, a turn of 1.0 has added 0.5 to the
    // root.
    TurnRoot(&rot, g * r->turn);
}

void Man_SetPoseFromRecord(Man *man, const ManReplayRecord *r)
{
    if (!man || !r) return;
    AnimPlayer *player = &man->player;
    man->replayTime = r->time;
    const int mirrored = (r->flags & MANREPLAY_MIRRORED) ? 1 : 0;

    // The blend source's first frame, saved as the pose to blend from.
    const ManReplayRecord *b = r->blendSource;
    // Stays null unless the source has a positive weight and a known animation; every blend step
    // below depends on it.
    const BankAnim *sourceAnim = nullptr;
    if (b && b->blendWeight > 0.0f && AnimBank_GetSlot(b->animId) >= 0)
        sourceAnim = AnimBank_GetSlotBankAnim(AnimBank_GetSlot(b->animId));
    Vector4 S = {0, 0, 0, 0};
    if (sourceAnim) {
        const float t0 = AnimBank_GetStartFrame(b->animId);
        AnimPlayer_EvalPose(player, sourceAnim, t0, (b->flags & MANREPLAY_MIRRORED) ? 1 : 0, 0);
        Man_ApplyPlayModifiers(man, b, t0);
        AnimPlayer_SavePose(player);
        S = RootInWorld(player, b->facing, b->positionX, b->positionZ);
    }

    const int slot = AnimBank_GetSlot(r->animId);
    man->replaySlot = slot;
    const BankAnim *anim = slot >= 0 ? AnimBank_GetSlotBankAnim(slot) : nullptr;
    if (anim) {
        Vector4 R = {0, 0, 0, 0};
        if (sourceAnim) {
            // Finds where this animation's root was at the moment of the blend. The difference
            // between the two roots is what the blend has to carry over.
            AnimPlayer_EvalPose(player, anim, r->blendSourceTime, mirrored, 1);
            Man_ApplyPlayModifiers(man, r, r->blendSourceTime);
            R = RootInWorld(player, r->facing, r->positionX, r->positionZ);
        }
        // The pose for the record's own time must be made last, because Man_ApplyPlayModifiers
        // also sets the Man's position and rotation. Anything evaluated after it would leave him
        // at another place.
        AnimPlayer_EvalPose(player, anim, r->time, mirrored, 0);
        Man_ApplyPlayModifiers(man, r, r->time);
        if (sourceAnim) {
            // Where the source put the root, seen from this animation's facing.
            Vector4 D = {S.x - R.x, S.y - R.y, S.z - R.z, 0.0f};
            AnimPlayer_RotateXZ(&D.x, &D.z, -r->facing);
            // The weight comes from the source record and not from this one.
            AnimPlayer_BlendToSaved(player, b->blendWeight, &D, r->facing, b->facing);
        }
    }

    Pose_BuildMatrices(man->pose, &player->pose, MAN_BONES);
    // Marks the pose as built, so Man_UpdatePose does not replace it with one from the running
    // channels.
    player->poseStale = 0;
    Matrix &root = man->pose[0];
    // The root's sideways travel moves from the pose to the Man's position, turned by his facing
    // and changed to metres. With facing 0, a root x of 50 moves him 0.5 along x. It has to happen
    // before the facing is cleared at the end.
    float x = root.m[12], z = root.m[14];
    AnimPlayer_RotateXZ(&x, &z, man->rotation[1]);
    man->position.x += x * 0.01f;
    man->position.z += z * 0.01f;
    root.m[12] = 0.0f;
    root.m[14] = 0.0f;

    const ManReplayHooks &hooks = *ManReplay_GetHooks();
    int noBall = 0;
    // The ball is placed only when the record asks for it, the animation has a ball track and its
    // property does not forbid it.
    if ((r->flags & MANREPLAY_BALL) && AnimBallPos_Has(r->animId) && !AnimFlags_Test(&noBall, r->animId, kNoBallPlacement)) {
        Matrix ball;
        MathFunctions_MatrixIdentity(&ball);
        if (hooks.getBallMatrix) hooks.getBallMatrix(&ball);
        AnimBallSample sample;
        AnimBallPos_EvalForManAt(&sample, man, &ball, r->animId, r->time, mirrored);
        AnimInfo info;
        // Outside the contact frames the ball is not touched, so the hooks are called only while
        // he is in contact with it. Both end frames count.
        if (AnimBank_GetInfo(&info, r->animId) && info.contactFrame1 <= r->time && r->time <= info.contactFrame2) {
            const Vector4 position = {sample.ball.m[12], sample.ball.m[13], sample.ball.m[14], sample.ball.m[15]};
            if (hooks.setBallPosition) hooks.setBallPosition(&position);
            // Position and orientation go through separate hooks, so the translation is taken out
            // of the matrix handed to the second.
            Matrix orientation = sample.ball;
            orientation.m[12] = orientation.m[13] = orientation.m[14] = 0.0f;
            orientation.m[15] = 1.0f;
            if (hooks.setBallMatrix) hooks.setBallMatrix(&orientation);
        }
    }

    // The blended root carries both facings.
    if (sourceAnim) man->rotation[1] = 0.0f;
    Man_ApplyHeadTurn(man->headTurn, man->boneIndex[0], man->boneIndex[1], man->pose, man->headSize);
}

// ---- drawing, level of detail and shadows -------------------------------------

namespace {
ManDrawHooks s_hooks;
}

// Null puts an empty set back, and the wrappers below then use their defaults.
void Man_SetDrawHooks(const ManDrawHooks *hooks) { s_hooks = hooks ? *hooks : ManDrawHooks{}; }

namespace {
// Without its hook a wrapper that returns a value answers 0, and the shadow matrix is the
// identity. So with no hooks there is no cutscene, no sun and no floodlight, and Man_DrawAll works
// with full light because the shadow map reads 0.
int CutscenePlaying() { return s_hooks.cutscenePlaying ? s_hooks.cutscenePlaying() : 0; }
int CutsceneHasMan(const Man *man) { return s_hooks.cutsceneHasMan ? s_hooks.cutsceneHasMan(man) : 0; }
void CutsceneManPosition(const Man *man, Vector4 *out)
{
    if (s_hooks.cutsceneManPosition) s_hooks.cutsceneManPosition(man, out);
}
void BuildShadowMatrix(Matrix *out, const Vector4 *direction)
{
    if (s_hooks.buildShadowMatrix) s_hooks.buildShadowMatrix(out, direction);
    else MathFunctions_MatrixIdentity(out);
}
uint32_t ShadowColour(const Vector4 *position) { return s_hooks.shadowColour ? s_hooks.shadowColour(position) : 0; }
int Floodlit() { return s_hooks.floodlit ? s_hooks.floodlit() : 0; }
void FloodlightDir(Vector4 *out, int index)
{
    if (s_hooks.floodlightDir) s_hooks.floodlightDir(out, index);
}
int SunDirection(Vector4 *out) { return s_hooks.sunDirection ? s_hooks.sunDirection(out) : 0; }
int PlayerLight(uint32_t *outColour, float *outIntensity)
{
    return s_hooks.playerLight ? s_hooks.playerLight(outColour, outIntensity) : 0;
}
void ApplyPreviewLighting()
{
    if (s_hooks.applyPreviewLighting) s_hooks.applyPreviewLighting();
}
float SampleShadowMap(const Vector4 *position)
{
    return s_hooks.sampleShadowMap ? s_hooks.sampleShadowMap(position) : 0.0f;
}
void ApplyObjectLight(void *object, float intensity)
{
    if (s_hooks.applyObjectLight) s_hooks.applyObjectLight(object, intensity);
}
int ShadowDetail() { return s_hooks.shadowDetail ? s_hooks.shadowDetail() : 0; }
int PlayerShadowOn() { return s_hooks.playerShadowOn ? s_hooks.playerShadowOn() : 0; }
void LightingIndices(int32_t *a, int32_t *b)
{
    if (s_hooks.lightingIndices) s_hooks.lightingIndices(a, b);
}
} // namespace

namespace {

// The box tested for view is 1.4 metres square and 3 high, standing on the Man's position, so arms
// and jumps have room.
constexpr float kBoxHalf = 0.7f, kBoxHeight = 3.0f;
constexpr float kFovScale = 0.7692308f; // 1 / 1.3
constexpr uint32_t kManAlphaRef = 80;
constexpr uint32_t kBlendFactorState = 193;
constexpr float kHeadExtension = 2.0f;

// Each row is an on switch, four half widths and bone numbers, of which Man_BuildCapsuleShadow
// reads the middle two as the ends. The last two rows are switched off and build nothing.
const ManCapsuleRow kCapsuleRows[MAN_CAPSULE_ROWS] = {
    {1, {0.01f, 0.06f, 0.04f, 0.07f}, {-1, 39, 38, -1}}, {1, {0.01f, 0.06f, 0.04f, 0.07f}, {-1, 43, 42, -1}},
    {1, {0.02f, 0.06f, 0.06f, 0.09f}, {-1, 38, 37, -1}}, {1, {0.02f, 0.06f, 0.06f, 0.09f}, {-1, 42, 41, -1}},
    {1, {0.06f, 0.09f, 0.11f, 0.2f}, {-1, 37, 36, -1}},  {1, {0.06f, 0.09f, 0.11f, 0.2f}, {-1, 41, 40, -1}},
    {1, {0.16f, 0.26f, 0.1f, 0.2f}, {-1, 3, 4, -1}},     {1, {0.01f, 0.15f, 0.04f, 0.2f}, {-1, 4, 5, -1}},
    {1, {0.01f, 0.2f, 0.01f, 0.15f}, {-1, 9, 10, -1}},   {1, {0.01f, 0.2f, 0.01f, 0.15f}, {-1, 23, 24, -1}},
    {1, {0.01f, 0.16f, 0.0f, 0.1f}, {-1, 10, 11, -1}},   {1, {0.01f, 0.16f, 0.0f, 0.1f}, {-1, 24, 25, -1}},
    {0, {0.0f, 0.12f, 0.01f, 0.12f}, {-1, 11, 17, -1}},  {0, {0.0f, 0.12f, 0.01f, 0.12f}, {-1, 25, 31, -1}},
};

// Venue rows of the shadow parameters, first that applies wins.
struct VenueRow {
    Vector4 vector;
    // Nonzero keeps alpha at the row's value whichever way the camera looks; zero lets
    // Man_RenderAll fade it.
    int32_t force;
    int32_t alpha;
};
const VenueRow kVenueRows[5] = {
    {{0.5f, 0, 0, 0}, 0, 128},        // training ground (stadium setting 10)
    {{0, 0.33333334f, 0, 0}, 1, 128}, // night
    {{0, 0, 0.2f, 0}, 1, 128},        // light rain
    {{0, 0.38333333f, 0, 0}, 1, 128}, // heavy rain
    {{0.5f, 0, 0, 0}, 0, 128},        // any other
};

const int32_t kSpecularTable[6] = {600, 620, 650, 650, 650, 650};

struct DrawState {
    // -1 means automatic; 0 to 2 forces that level on Men in view.
    int32_t lodOverride = -1;
    int32_t budgetOn = 1;
    // Set by Man_UpdateAllDetail and cleared at the end of Man_RenderAll. A draw call that finds
    // it clear does the placing itself, so detail is worked out once in a frame whichever call
    // comes first.
    int32_t framePlaced = 0;
    ManDetailCounters counters = {};
    int32_t specularPower = 700;
    // -1 while there is no menu entry; the refresh functions then leave the menu alone.
    int32_t lodItem = -1, specularItem = -1;
    ManShadowParams shadow = {{0, 0, 0, 0}, 0, 0, 0x80808080u};
    Vector4 playerLight = {0, 0, 0, 1};
    ManPreviewHooks preview = {nullptr, nullptr};
    // Switches, each 1 at start.
    int32_t bodyPass = 1, shadowTest = 1, playerLighting = 1, capsuleShadow = 1;
    const void *previewKit = nullptr;
};
DrawState draw;

const char *const kLodTexts[4] = {"Player LOD Tool - Automatic", "Player LOD Tool - LOD 0", "Player LOD Tool - LOD 1",
                                  "Player LOD Tool - LOD 2"};

void RefreshLodText()
{
    if (draw.lodItem >= 0) DebugMenu_SetItemText(draw.lodItem, Man_LodToolText());
}

void RefreshSpecular()
{
    if (draw.specularItem >= 0) {
        char text[48];
        snprintf(text, sizeof text, "Specular Power - %d percent", (int)draw.specularPower / 10);
        DebugMenu_SetItemText(draw.specularItem, text);
    }
}

SmodelRecord *Body(const Man *man, int level)
{
    return level >= 0 && level < 3 ? (SmodelRecord *)man->bodies[level] : nullptr;
}

// Where the visibility tests take the Man: inside a playing cutscene his
// staged place (0 when he is not staged), else his own.
int ViewPosition(Man *man, Vector4 *out)
{
    if (CutscenePlaying()) {
        if (!CutsceneHasMan(man)) return 0;
        CutsceneManPosition(man, out);
        return 1;
    }
    *out = man->position;
    return 1;
}

// A box that crosses the edge of the view counts as in view, so a Man does not vanish at the
// border.
int InView(int test) { return test == CAMERA_INSIDE || (test & CAMERA_CLIPPED) != 0; }

// The box cast by the shadow matrix of that light, ordered again so that a
// light from any side still gives a box.
int ShadowBoxInView(const Vector4 &p, const Vector4 &direction)
{
    Matrix shadow;
    BuildShadowMatrix(&shadow, &direction);
    const Vector4 lo{p.x - kBoxHalf, p.y, p.z - kBoxHalf, 1.0f}, hi{p.x + kBoxHalf, p.y + kBoxHeight, p.z + kBoxHalf, 1.0f};
    Vector4 a, b;
    Camera_TransformPoint(&a, &lo, &shadow);
    Camera_TransformPoint(&b, &hi, &shadow);
    const Vector4 mn{fminf(a.x, b.x), fminf(a.y, b.y), fminf(a.z, b.z), 1.0f};
    const Vector4 mx{fmaxf(a.x, b.x), fmaxf(a.y, b.y), fmaxf(a.z, b.z), 1.0f};
    return InView(Camera_TestBox(&mn, &mx));
}

// A Man outside the view whose shadow falls inside it still counts.
int Drawn(const Man *man) { return man->visible && (man->inView || man->shadowInView); }

uint32_t BlendFactorAt(const Vector4 &position)
{
    // Spreads the alpha byte over all four channels: a colour of 0x80000000 gives 0x80808080.
    const uint32_t a = ShadowColour(&position) >> 24;
    return a << 24 | a << 16 | a << 8 | a;
}

// The first shadow body at (his level-0 world matrix x S) on his skeleton,
// blended by the shadow strength at his place.
void DrawShadowBody(Man *man, const Matrix &shadow)
{
    SmodelRecord *body = Body(man, 0), *shadowBody = BodyLoad_GetShadowBody();
    if (!body || !shadowBody) return;
    Matrix world;
    // All Men share one shadow model. It borrows this Man's skeleton for the draw and flattens his
    // world matrix with the shadow matrix, so it takes his pose without being posed itself.
    Camera_MatrixMultiply(&world, Smodel_GetMatrix(body), &shadow);
    Smodel_SetMatrix(shadowBody, &world);
    Smodel_SetSkeleton(shadowBody, Smodel_GetSkeleton(body));
    const uint32_t blend = RenderState_SetAlphaBlendEnable(1);
    // The earlier factor is put back after the draw, because the men's own shaders read this state
    // and expect the white set in Man_Init.
    const uint32_t factor = RenderState_Swap(kBlendFactorState, BlendFactorAt(man->position));
    Smodel_Draw(shadowBody, 0);
    RenderState_Set(kBlendFactorState, factor);
    RenderState_SetAlphaBlendEnable(blend);
    // The shadow body keeps no man's skeleton past his draw.
    Smodel_SetSkeleton(shadowBody, nullptr);
}

void DrawShadowBlob(Man *man, const Matrix &shadow)
{
    SmodelRecord *body = Body(man, 0);
    NodeModelRecord *blob = BodyLoad_GetShadowBlob();
    ModelNode *root = blob ? NodeModel_GetRootNode(blob) : nullptr;
    if (!body || !root) return;
    Matrix world;
    Camera_MatrixMultiply(&world, Smodel_GetMatrix(body), &shadow);
    NodeModel_SetNodeMatrix(root, &world);
    // Needed after the root's matrix is replaced and before rendering, so that the nodes are drawn
    // at the new place.
    NodeModel_UpdateMatrices(blob);
    const uint32_t blend = RenderState_SetAlphaBlendEnable(1);
    const uint32_t factor = RenderState_Swap(kBlendFactorState, BlendFactorAt(man->position));
    NodeModel_Render(blob);
    RenderState_Set(kBlendFactorState, factor);
    RenderState_SetAlphaBlendEnable(blend);
}

// The budget for one level: six slots, nearer men replacing the farthest
// holder; every man of the level visited, so no more than six stay.
void Budget(int level)
{
    Man *slot[MAN_LOD_BUDGET] = {};
    int free = MAN_LOD_BUDGET;
    for (Man *m = Man_GetFirst(); m; m = m->next) {
        if (!m->visible || !m->inView || m->lod != level) continue;
        if (free > 0) {
            for (Man *&held : slot)
                if (!held) {
                    held = m;
                    break;
                }
            --free;
            continue;
        }
        // All six slots are taken, so the farthest holder is compared with this Man and the
        // farther of the two drops a level. With eight Men at level 0, the two farthest end at
        // level 1.
        int far = 0;
        for (int i = 1; i < MAN_LOD_BUDGET; ++i)
            if (slot[i]->viewDistance > slot[far]->viewDistance) far = i;
        if (slot[far]->viewDistance > m->viewDistance) {
            slot[far]->lod = level + 1;
            slot[far] = m;
        } else {
            m->lod = level + 1;
        }
    }
    for (Man *held : slot)
        if (held) held->lod = level;
}

void Save(uint32_t state, uint32_t *out) { RenderState_Get(state, out); }

} // namespace

// ---- hooks and lifecycle ------------------------------------------------------

void Man_SetPreviewHooks(const ManPreviewHooks *hooks) { draw.preview = hooks ? *hooks : ManPreviewHooks{}; }

void Man_InitDraw()
{
    draw.lodOverride = -1;
    draw.specularPower = 700;
    draw.framePlaced = 0;
    draw.lodItem = DebugMenu_AddItem(1, kLodTexts[0]);
    DebugMenu_BindButton(draw.lodItem, 6, Man_LodToolPrevious);
    DebugMenu_BindButton(draw.lodItem, 7, Man_LodToolNext);
    draw.specularItem = DebugMenu_AddItem(1, "Specular");
    DebugMenu_BindButton(draw.specularItem, 6, Man_SpecularDown);
    DebugMenu_BindButton(draw.specularItem, 7, Man_SpecularUp);
    RefreshSpecular();
}

void Man_ShutDownDraw()
{
    if (draw.lodItem >= 0) DebugMenu_RemoveItem(draw.lodItem);
    if (draw.specularItem >= 0) DebugMenu_RemoveItem(draw.specularItem);
    // Forgetting the numbers keeps later refreshes from writing to entries that are gone.
    draw.lodItem = draw.specularItem = -1;
    Capsule_Reset();
    // The pointer is only compared, not followed. Clearing it makes the next preview put its kit
    // on again.
    draw.previewKit = nullptr;
}

void Man_ResetShadowVector() { draw.shadow.vector = Vector4{0, 0, 0, 0}; }

// ---- visibility, level and placement -------------------------------------------

float Man_UpdateVisibility(Man *man, const Vector4 *c, float fov)
{
    if (!man) return -1.0f;
    Vector4 p;
    int in = 0;
    // In a cutscene a Man who is not staged has no place to test, so he counts as out of view.
    if (ViewPosition(man, &p)) {
        const Vector4 lo{p.x - kBoxHalf, p.y, p.z - kBoxHalf, 1.0f};
        const Vector4 hi{p.x + kBoxHalf, p.y + kBoxHeight, p.z + kBoxHalf, 1.0f};
        in = InView(Camera_TestBox(&lo, &hi));
    }
    if (in && c) {
        man->inView = 1;
        const float dx = c->x - p.x, dy = c->y - p.y, dz = c->z - p.z;
        const float f = fov * kFovScale;
        // The distance stays squared, and so the level limits are squared too. It is scaled by the
        // camera's field of view against 1.3: at 10 metres a view of 1.3 gives 100, and half of
        // that gives 25, so zooming in raises the detail.
        const float d = (dx * dx + dy * dy + dz * dz) * (f * f);
        man->viewDistance = d;
        man->lod = d < MAN_LOD_NEAR ? 0 : (d < MAN_LOD_MIDDLE ? 1 : 2);
        if (draw.lodOverride != -1) man->lod = draw.lodOverride;
    } else {
        // Also the path without a camera. The distance of -1 marks a Man with no measured
        // distance, and he falls to the coarsest level.
        man->inView = 0;
        man->lod = 2;
        man->viewDistance = -1.0f;
    }
    if (draw.shadowTest) Man_UpdateShadowVisibility(man);
    return man->viewDistance;
}

void Man_UpdateShadowVisibility(Man *man)
{
    if (!man) return;
    Vector4 p;
    man->shadowInView = 0;
    if (!ViewPosition(man, &p)) return;
    if (Floodlit()) {
        // One floodlight whose shadow reaches the view is enough, so the loop stops at the first.
        for (int i = 0; i < s_hooks.floodlightCount && !man->shadowInView; ++i) {
            Vector4 d;
            FloodlightDir(&d, i);
            man->shadowInView = ShadowBoxInView(p, d);
        }
        return;
    }
    // Straight down is the direction used when no sun hook writes another.
    Vector4 d{0, -1, 0, 0};
    SunDirection(&d);
    man->shadowInView = ShadowBoxInView(p, d);
}

void Man_UpdateAllDetail()
{
    CameraRecord *camera = Camera_GetCurrent();
    Vector4 c{0, 0, 0, 1};
    float fov = 1.0f;
    if (camera) {
        Camera_GetPosition(camera, &c);
        fov = Camera_GetFov(camera);
    }
    for (Man *m = Man_GetFirst(); m; m = m->next)
        if (m->visible) Man_UpdateVisibility(m, camera ? &c : nullptr, fov);
    if (draw.budgetOn) {
        // Level 0 goes first because the Men it pushes out join level 1 and compete for places
        // there. Those pushed out of level 1 land on level 2, which has no limit.
        Budget(0);
        Budget(1);
    }
    // The level counts start again at each call, while `updated` keeps adding up over the calls.
    for (int l = 0; l < 3; ++l) draw.counters.atLevel[l] = draw.counters.inViewAtLevel[l] = 0;
    for (Man *m = Man_GetFirst(); m; m = m->next) {
        if (!m->visible) continue;
        const int l = m->lod >= 0 && m->lod < 3 ? m->lod : 2;
        draw.counters.updated++;
        draw.counters.atLevel[l]++;
        if (m->inView) draw.counters.inViewAtLevel[l]++;
    }
    // Skeletons are updated after the budget, when a Man's level no longer changes.
    for (Man *m = Man_GetFirst(); m; m = m->next)
        if (m->visible) ManSkeleton_Update(m);
    draw.framePlaced = 1;
}

int Man_IsFramePlaced() { return draw.framePlaced; }

void Man_GetDetailCounters(ManDetailCounters *out)
{
    if (out) *out = draw.counters;
}

void Man_SetBudgetSwitch(int on) { draw.budgetOn = on ? 1 : 0; }

// ---- drawing ---------------------------------------------------------------------

void Man_ApplyHairTextures(Man *man)
{
    SmodelRecord *hair = man ? (SmodelRecord *)man->hair[0] : nullptr;
    SkinRecord *skin = hair ? Smodel_GetSkin(hair, 0) : nullptr;
    if (!skin) return;
    TextureRecord *texture = (TextureRecord *)man->hairTextures[0];
    if (texture) Skin_SetTexture(skin, 0, texture);
    // Without a first texture the second one moves down to slot 0, so no empty slot is left before
    // it.
    Skin_SetTexture(skin, texture ? 1 : 0, (TextureRecord *)man->hairTextures[1]);
}

void Man_DrawAll()
{
    int anyNear = 0;
    ManLoadParams params;
    Man_GetLoadParams(&params);
    for (Man *m = Man_GetFirst(); m; m = m->next) {
        if (!Drawn(m)) continue;
        const float light = 1.0f - SampleShadowMap(&m->position);
        SmodelRecord *body = Body(m, m->lod);
        if (m->lod == 0) anyNear = 1;
        if (m->desc.hairTextures) Man_ApplyHairTextures(m);
        // The shirt target is shared, so it must be redrawn right before this Man's body and not
        // in a pass of its own; otherwise close men would all wear the last name drawn. Farther
        // men carry their own texture.
        if (!m->desc.noModels && m->bodies[0] && !params.training && m->lod == 0) Kit_RenderShirtBack(m);
        RenderState_SetAlphaRef(kManAlphaRef);
        ApplyObjectLight(body, light);
        if (body) Smodel_Draw(body, 0);
    }
    RenderState_ResetClipLightCache();
    if (!anyNear) return;
    for (Man *m = Man_GetFirst(); m; m = m->next) {
        if (!Drawn(m) || m->lod != 0 || !m->bodies[0]) continue;
        // The first pass ended with another Man's light in force, so each Man's own light is set
        // again before his eyes. Eyes are drawn for level 0 only.
        ApplyObjectLight(m->bodies[0], 1.0f - SampleShadowMap(&m->position));
        HeadLoad_SetEyeColour(m->eyeIndex);
        Man_DrawEyes(Smodel_GetMatrix(Body(m, 0)), (const Bone *)m->bones[0], &m->eyes[0], &m->eyes[1], m->eyeAngles,
                     (NodeModelRecord *)m->eyeball);
    }
}

void Man_DrawShadows()
{
    Vector4 d;
    // Without a sun there is no direction to cast along, so nothing is drawn. One matrix serves
    // all the Men.
    if (!SunDirection(&d)) return;
    Matrix shadow;
    BuildShadowMatrix(&shadow, &d);
    Skin_SetShadowPass(1);
    for (Man *m = Man_GetFirst(); m; m = m->next)
        if (Drawn(m)) DrawShadowBody(m, shadow);
    // Must be switched off again, or the bodies drawn next would still be treated as shadows.
    Skin_SetShadowPass(0);
}

void Man_DrawFloodlightShadows()
{
    Skin_SetShadowPass(1);
    for (int i = 0; i < s_hooks.floodlightCount; ++i) {
        Vector4 d;
        FloodlightDir(&d, i);
        Matrix shadow;
        BuildShadowMatrix(&shadow, &d);
        for (Man *m = Man_GetFirst(); m; m = m->next) {
            if (!Drawn(m)) continue;
            // With high shadow detail everyone casts a body shadow. Otherwise Men at level 2 get
            // the simple blob, which matters because this runs for each Man under each light.
            if (ShadowDetail() || m->lod <= 1) DrawShadowBody(m, shadow);
            else DrawShadowBlob(m, shadow);
        }
    }
    Skin_SetShadowPass(0);
}

void Man_DrawBodies()
{
    if (!draw.framePlaced) Man_UpdateAllDetail();
    if (!draw.bodyPass) return;
    // Uses the nearest body for everyone, whatever level was chosen for him.
    for (Man *m = Man_GetFirst(); m; m = m->next)
        if (Drawn(m) && m->bodies[0]) Smodel_Draw(Body(m, 0), 0);
}

void Man_SetPlayerLight(float x)
{
    uint32_t colour = 0;
    float intensity = 0.0f;
    if (draw.playerLighting && PlayerLight(&colour, &intensity)) {
        const float spec = Man_GetSpecularFactor();
        // The colour bytes are brought to 0..1 and scaled by specular factor, intensity and x.
        // Colour 0xFF8000 with intensity 1, x 1 and factor 0.7 gives about 0.7, 0.351 and 0, with
        // 0.7 in the fourth component.
        const float k = spec * intensity * x / 255.0f;
        draw.playerLight = Vector4{(float)(colour >> 16 & 0xFF) * k, (float)(colour >> 8 & 0xFF) * k,
                                (float)(colour & 0xFF) * k, x * spec};
    } else {
        draw.playerLight = Vector4{0, 0, 0, 1};
    }
}

void Man_GetPlayerLight(Vector4 *out)
{
    if (out) *out = draw.playerLight;
}

void Man_DrawPreview(int row, Man *man)
{
    SmodelRecord *body = man ? Body(man, 0) : nullptr;
    if (!body) return;
    const uint32_t blend = RenderState_SetAlphaBlendEnable(0);
    // Set before the skeleton update, since the preview always shows the nearest level.
    man->lod = 0;
    ManSkeleton_Update(man);
    SmodelRecord *head = (SmodelRecord *)man->heads[0];
    if (head) Smodel_SetMatrix(head, Smodel_GetMatrix(body));
    Kit *kit = Man_GetKit(man);
    // The kit is put on only when it differs from the last one previewed.
    if (kit != draw.previewKit) {
        for (int l = 0; l < 3; ++l) Kit_ApplyToModel(kit, Body(man, l));
        draw.previewKit = kit;
    }
    Kit_RenderShirtBack(man);
    const uint32_t ref = RenderState_SetAlphaRef(kManAlphaRef);
    ApplyPreviewLighting();
    Man_SetPlayerLight(1.0f);
    // The body mesh alone first, then the head with the row's own set-up.
    SkinRecord *headSkin = Smodel_GetSkin(body, 0), *bodySkin = Smodel_GetSkin(body, 1),
               *hairSkin = Smodel_GetSkin(body, 2);
    // The slots are emptied and refilled below, so an extra reference holds each mesh meanwhile.
    // The releases further down give these references back.
    for (SkinRecord *k : {headSkin, bodySkin, hairSkin})
        if (k) Skin_AddRef(k);
    // Slot 0 normally holds the head and slot 1 the body. For this draw the body mesh stands alone
    // in slot 0, and both go back to their places straight afterwards.
    Smodel_SetSkin(body, 0, bodySkin);
    Smodel_SetSkin(body, 1, nullptr);
    Smodel_SetSkin(body, 2, nullptr);
    Smodel_Draw(body, 0);
    Smodel_SetSkin(body, 1, bodySkin);
    Smodel_SetSkin(body, 0, headSkin);
    if (draw.preview.prepareRow) draw.preview.prepareRow(row);
    if (head) Smodel_Draw(head, 0);
    SmodelRecord *hair = (SmodelRecord *)man->hair[0];
    if (hair) {
        // The hair goes back into slot 2 even when it is not drawn, so the body ends with the same
        // three slots it came with.
        Smodel_SetSkin(body, 2, Smodel_GetSkin(hair, 0));
        if (draw.preview.hairPass && draw.preview.hairPass(row)) Smodel_DrawSkinSlot(body, 2, 0, 0);
    } else {
        Smodel_SetSkin(body, 2, hairSkin);
    }
    for (SkinRecord *k : {headSkin, bodySkin, hairSkin}) Skin_Release(k);
    HeadLoad_SetEyeColour(man->eyeIndex);
    Man_DrawEyes(Smodel_GetMatrix(body), (const Bone *)man->bones[0], &man->eyes[0], &man->eyes[1], man->eyeAngles,
                 (NodeModelRecord *)man->eyeball);
    RenderState_SetAlphaRef(ref);
    RenderState_SetAlphaBlendEnable(blend);
}

void Man_DrawSkeleton(Man *man)
{
    SmodelRecord *body = man ? Body(man, 0) : nullptr;
    SkeletonRecord *k = body ? Smodel_GetSkeleton(body) : nullptr;
    if (!k) return;
    const Matrix *world = Smodel_GetMatrix(body);
    for (uint32_t i = 0; i < Skeleton_GetBoneCount(k); ++i) {
        Bone *bone = Skeleton_GetBone(k, i), *parent = Skeleton_GetBoneParent(bone);
        // A bone without a parent has no line to draw; the others get a white line to their
        // parent.
        if (!parent) continue;
        Matrix a, b;
        Camera_MatrixMultiply(&a, Skeleton_GetBoneMatrix(bone), world);
        Camera_MatrixMultiply(&b, Skeleton_GetBoneMatrix(parent), world);
        Blitter3DLine line = {{a.m[12], a.m[13], a.m[14], 1}, {b.m[12], b.m[13], b.m[14], 1}, 0xFFFFFFFFu, 0xFFFFFFFFu, {0, 0}};
        Blitter3D_DrawLines(&line, 1);
    }
}

// ---- level-of-detail tool -------------------------------------------------------

const char *Man_LodToolText() { return kLodTexts[draw.lodOverride + 1 >= 0 && draw.lodOverride + 1 < 4 ? draw.lodOverride + 1 : 0]; }

void Man_LodToolNext()
{
    // Steps through -1, 0, 1, 2 and back to -1; Man_LodToolPrevious goes the other way. The new
    // level shows once visibility is next worked out.
    draw.lodOverride = draw.lodOverride >= 2 ? -1 : draw.lodOverride + 1;
    RefreshLodText();
}

void Man_LodToolPrevious()
{
    draw.lodOverride = draw.lodOverride <= -1 ? 2 : draw.lodOverride - 1;
    RefreshLodText();
}

int Man_GetLodOverride() { return draw.lodOverride; }

// ---- capsule shadow ---------------------------------------------------------------

const ManCapsuleRow *Man_GetCapsuleRows() { return kCapsuleRows; }

int Man_BuildCapsuleShadow(Man *man, const Vector4 *lightDirection)
{
    SmodelRecord *body = man ? Body(man, 0) : nullptr;
    SkeletonRecord *k = body ? Smodel_GetSkeleton(body) : nullptr;
    if (!k) return 0;
    Matrix shadow, m;
    BuildShadowMatrix(&shadow, lightDirection);
    // Folding the shadow matrix into the world matrix puts the bone ends straight into the
    // shadow's plane, so the capsules are built flat.
    Camera_MatrixMultiply(&m, Smodel_GetMatrix(body), &shadow);
    int built = 0;
    for (const ManCapsuleRow &row : kCapsuleRows) {
        if (!row.enabled) continue;
        Bone *a = Skeleton_GetBone(k, (uint32_t)row.bones[1]), *b = Skeleton_GetBone(k, (uint32_t)row.bones[2]);
        if (!a || !b) continue;
        Matrix ma, mb;
        Camera_MatrixMultiply(&ma, Skeleton_GetBoneMatrix(a), &m);
        Camera_MatrixMultiply(&mb, Skeleton_GetBoneMatrix(b), &m);
        const Vector4 p1{ma.m[12], ma.m[13], ma.m[14], 1.0f};
        Vector4 p2{mb.m[12], mb.m[13], mb.m[14], 1.0f};
        // The head's capsule reaches past the head to its top.
        if (row.bones[2] == 5)
            p2 = Vector4{p2.x + kHeadExtension * (p2.x - p1.x), p2.y + kHeadExtension * (p2.y - p1.y),
                         p2.z + kHeadExtension * (p2.z - p1.z), 1.0f};
        if (Capsule_Build(&p1, &p2, row.halfWidths) == 0) built++;
    }
    return built;
}

void Man_DrawCapsuleShadow(Man *man, const Vector4 *lightDirection)
{
    if (!draw.capsuleShadow) return;
    // The depth states stay in force until Capsule_Flush has run and are then put back in reverse
    // order.
    const uint32_t zfunc = RenderState_SetZFunc(GPU_CMP_ALWAYS);
    const uint32_t zwrite = RenderState_SetZWriteEnable(1);
    Man_BuildCapsuleShadow(man, lightDirection);
    Capsule_Flush();
    RenderState_SetZWriteEnable(zwrite);
    RenderState_SetZFunc(zfunc);
}

// ---- the frame's men ----------------------------------------------------------------

void Man_RenderShadows()
{
    if (!draw.framePlaced) Man_UpdateAllDetail();
    RenderState_SetAlphaTestEnable(0);
    RenderState_SetZWriteEnable(0);
    // The stencil lets each pixel darken once however many shadows cross it.
    static const uint32_t kSaved[7] = {GPU_RS_STENCILENABLE, GPU_RS_STENCILPASS, GPU_RS_STENCILFAIL, GPU_RS_STENCILREF,
                                       GPU_RS_STENCILFUNC,   GPU_RS_STENCILMASK, GPU_RS_ZFUNC};
    uint32_t saved[7];
    for (int i = 0; i < 7; ++i) Save(kSaved[i], &saved[i]);
    // A pixel passes when the reference 2 is greater than its own bit 2. At 0 it passes and is set
    // to 2; the next shadow compares 2 with 2, fails and leaves it. The depth test is off in
    // effect, so the stencil alone decides.
    RenderState_Set(GPU_RS_ZFUNC, GPU_CMP_ALWAYS);
    RenderState_Set(GPU_RS_STENCILENABLE, 1);
    RenderState_Set(GPU_RS_STENCILPASS, GPU_STENCILOP_REPLACE);
    RenderState_Set(GPU_RS_STENCILFAIL, GPU_STENCILOP_KEEP);
    RenderState_Set(GPU_RS_STENCILREF, 2);
    RenderState_Set(GPU_RS_STENCILFUNC, GPU_CMP_GREATER);
    RenderState_Set(GPU_RS_STENCILMASK, 2);
    if (Man_GetDrawShadowsSwitch() && PlayerShadowOn()) {
        if (Floodlit()) Man_DrawFloodlightShadows();
        else Man_DrawShadows();
    }
    for (int i = 0; i < 7; ++i) RenderState_Set(kSaved[i], saved[i]);
    // These are not the values found on entry but those the men's own drawing needs next.
    RenderState_SetZWriteEnable(1);
    RenderState_SetAlphaTestEnable(1);
    RenderState_SetAlphaRef(kManAlphaRef);
    RenderState_SetAlphaFunc(GPU_CMP_GREATER);
}

void Man_RenderAll()
{
    // Shadows come first so that the Men are drawn over them. This call also places the Men if
    // that has not been done this frame.
    Man_RenderShadows();
    const int stadium = MatchInfo_GetStadium(), night = MatchInfo_GetTimeOfDay() == 1, weather = MatchInfo_GetWeather();
    // The training ground wins over night, and night over rain.
    const VenueRow &row = stadium == 10 ? kVenueRows[0]
                          : night       ? kVenueRows[1]
                          : weather == 1 ? kVenueRows[2]
                          : weather == 2 ? kVenueRows[3]
                                         : kVenueRows[4];
    draw.shadow.vector = row.vector;
    draw.shadow.force = row.force;
    draw.shadow.alpha = row.alpha;
    // Shadows fade as the camera turns to face the light.
    Vector4 light{0, 0, 0, 0}, forward{0, 0, 0, 0};
    SunDirection(&light);
    if (CameraRecord *camera = Camera_GetCurrent()) Camera_GetForward(camera, &forward);
    const float f = light.x * forward.x + light.y * forward.y + light.z * forward.z;
    int32_t alpha;
    // f is the cosine between light and view when both have unit length. Below -0.2 the shadow
    // keeps its full alpha, above 0.5 it is gone, and between them it falls evenly: at 0.15 an
    // alpha of 128 becomes 128 x 0.35 / 0.7 = 64.
    if (row.force || f < -0.2f) alpha = row.alpha;
    else if (f > 0.5f) alpha = 0;
    else alpha = (int32_t)((float)row.alpha * (0.5f - f) / 0.7f);
    // Only the alpha byte changes; the grey in the lower three bytes is kept.
    draw.shadow.colour = (draw.shadow.colour & 0x00FFFFFFu) | (uint32_t)alpha << 24;
    if (Man_GetDrawMenSwitch()) Man_DrawAll();
    RenderState_SetAlphaTestEnable(1);
    RenderState_SetAlphaRef(0);
    // The next frame has to place the Men again.
    draw.framePlaced = 0;
}

void Man_GetShadowParams(ManShadowParams *out)
{
    if (out) *out = draw.shadow;
}

// ---- specular power -------------------------------------------------------------------

void Man_SetSpecularPower(int mode)
{
    if (mode == 1) {
        int32_t a = 0, b = 0;
        LightingIndices(&a, &b);
        // The clamps keep the index inside the six entries, three for each value of b. Indices 1
        // and 0 pick 620, which is a factor of 0.62 and reads as 62 percent in the menu.
        a = a < 0 ? 0 : (a > 2 ? 2 : a);
        b = b < 0 ? 0 : (b > 1 ? 1 : b);
        draw.specularPower = kSpecularTable[a + 3 * b];
    } else {
        draw.specularPower = 700;
    }
    RefreshSpecular();
}

void Man_SpecularDown()
{
    // One press is ten units, or one percent. Values of 10 or less go to 0, and Man_SpecularUp
    // stops at 1000.
    draw.specularPower = draw.specularPower > 10 ? draw.specularPower - 10 : 0;
    RefreshSpecular();
}

void Man_SpecularUp()
{
    draw.specularPower = draw.specularPower < 990 ? draw.specularPower + 10 : 1000;
    RefreshSpecular();
}

int Man_GetSpecularPower() { return draw.specularPower; }
float Man_GetSpecularFactor() { return (float)draw.specularPower * 0.001f; }

int Man_ApplyCutsceneData(const void *data, uint32_t size, Man *man, float timeMs)
{
    const uint8_t *b = static_cast<const uint8_t *>(data);
    if (!b || size < MAN_CUTSCENE_DATA_HEADER) return MAN_CUTSCENE_DATA_BAD;
    const uint32_t count = LittleEndian_U32(b);
    // The product is taken in 64 bits so that a huge count cannot wrap and pass. Zero keys are
    // refused, which lets the code below read key 0 without asking.
    if (count == 0 || (uint64_t)count * MAN_CUTSCENE_DATA_KEY_SIZE > size - MAN_CUTSCENE_DATA_HEADER)
        return MAN_CUTSCENE_DATA_BAD;
    const uint8_t *keys = b + MAN_CUTSCENE_DATA_HEADER;
    auto field = [keys](uint32_t k, int i) { return LittleEndian_F32(keys + k * MAN_CUTSCENE_DATA_KEY_SIZE + 4 * i); };
    float last = -INFINITY;
    // The whole list is checked before the Man is touched, so bad data leaves his head as it was.
    // Times may repeat but not go back, and a null Man makes the call a check only.
    for (uint32_t k = 0; k < count; k++) {
        const float t = field(k, 0);
        if (!std::isfinite(t) || t < last || !std::isfinite(field(k, 1)) || !std::isfinite(field(k, 2)))
            return MAN_CUTSCENE_DATA_BAD;
        last = t;
    }
    if (!man) return MAN_CUTSCENE_DATA_OK;
    uint32_t k = 0;
    while (k + 1 < count && field(k + 1, 0) <= timeMs) k++;
    float first = field(k, 1), second = field(k, 2);
    // The search stopped because the next key lies after timeMs, so the two times differ and the
    // division has a nonzero span. Keys at 0 and 1000 with first angles 0 and 0.4 give 0.1 at 250.
    // Before the first key its values are used, and after the last key that one's.
    if (k + 1 < count && timeMs > field(k, 0)) {
        const float t0 = field(k, 0), t1 = field(k + 1, 0);
        const float u = (timeMs - t0) / (t1 - t0);
        first += (field(k + 1, 1) - first) * u;
        second += (field(k + 1, 2) - second) * u;
    }
    Man_SetHeadTurn(man, first, second);
    return MAN_CUTSCENE_DATA_OK;
}
