#include "game/presentation/cutscene/Cutscene.h"

#include "Core/file/BigFile.h"
#include "Core/file/File.h"
#include "Core/file/LittleEndian.h"
#include "Core/system/FileLog.h"
#include "Core/system/System.h"
#include "game/characters/AnimBallPos.h"
#include "game/characters/AnimClip.h"
#include "game/characters/MorphKeys.h"
#include "game/characters/Man.h"
#include "game/characters/AnimPose.h"
#include "game/characters/NonPlayer.h"
#include "game/characters/NpcModels.h"
#include "game/characters/Pose.h"
#include "game/data/GameSettings.h"
#include "game/match/Ball.h"
#include "game/match/FootballerModels.h"
#include "game/match/FrameTiming.h"
#include "game/match/MatchEntities.h"
#include "game/match/Possession.h"
#include "game/match/Substitution.h"
#include "game/match/TeamStats.h"
#include "Core/text/Font.h"
#include "game/common/Tweak.h"
#include "game/presentation/audio/AudioDirector.h"
#include "game/presentation/hud/Hud.h"
#include "game/presentation/audio/MatchFacts.h"
#include "game/presentation/Presentation.h"
#include "game/presentation/audio/CrowdAtmosphere.h"
#include "game/presentation/cutscene/CutsceneArchive.h"
#include "game/presentation/cutscene/CutsceneScript.h"
#include "game/rules/Restart.h"
#include "game/world/camera/CameraView.h"
#include "game/world/camera/View.h"
#include "game/world/environment/BallModel.h"
#include "game/world/screen/DepthOfField.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr const char *kArchivePath = "cutscene\\cutscene.big";
constexpr float kDegToRad = 3.14159265f / 180.0f;
constexpr float kDefaultFocusHeight = 1.6f;
// The camera shake: random offsets up to a quarter of the strength, reached
// in steps of 0.1 a frame, the strength decaying by 0.01 a frame.
constexpr float kShakeStep = 0.1f, kShakeDecay = 0.01f;
// Crowd rows a node's parameter moves by 20 for the other side's reaction.
constexpr int kCrowdOtherSide = 20;
// The name display: the HUD's small font, white, near the top left.
constexpr int kNameFont = 3;
constexpr float kNameX = 50.0f, kNameY = 50.0f;
constexpr uint32_t kNameColour = 0xFFFFFFFFu;
// The camera targets a cutscene feeds while it plays.
constexpr const char *kTargetNames[CUTSCENE_CAMERA_TARGETS] = {"Ball", "Player", "Ball Pos Pla", "Ball Focal Point"};
constexpr int kCrowdDecisionA = 2, kCrowdDecisionB = 3, kCrowdResult = 5, kCrowdSubstitution = 18;

// One slot of a member type: a buffer of the largest k-th member of the
// type in any cutscene.
struct Slot {
    std::vector<uint8_t> buffer;
    uint32_t size; // the member placed in it
};

// A ball track bound from a ".kfe" or ".kfc" member.
struct TrackRecord {
    AnimBallTrack track;
    int bound;
};

struct Player {
    int state = CUTSTATE_IDLE;
    int loop = 0;
    int category = 0, variant = 0;
    char name[24] = "";
    int enabled = 1;

    // The archive and its buffers.
    int archiveLoaded = 0;
    // The archive is open only while a cutscene's members load, so the
    // match's other archives can be opened between cutscenes; it is
    // reopened in the root and data folder it was sized in.
    int archiveOpen = 0;
    int closePending = 0;
    int openRoot = FILE_ROOT_DATA;
    std::string dataFolder;
    std::vector<std::string> scripts; // the ".cut" members' names
    CutsceneSizing sizing{};
    std::vector<Slot> slots[CUTSCENE_MEMBER_TYPES];
    std::vector<TrackRecord> tracks[CUTSCENE_MEMBER_TYPES]; // ".kfe" and ".kfc" slots
    std::vector<AnimClipRelocated> clips;                   // ".cak" slots, relocated
    std::vector<BankAnim> motions;                          // their motions
    std::vector<int> hasMotion;
    std::vector<MorphKeyTable> morphs;                      // ".mok" slots
    std::unique_ptr<CutsceneScript> script;
    std::unique_ptr<CutscenePlayback> play;

    // The loading chain: the member being read, its type and slot.
    int32_t member = -1;
    int type = 0;
    int counts[CUTSCENE_MEMBER_TYPES] = {};
    int readPending = 0;   // a read could not be queued yet: retried each frame
    int readInFlight = 0;
    uint32_t generation = 0; // a read of a stopped load is ignored
    int loadResult = CUTLOAD_OK;
    CutsceneLoadedCallback loaded = nullptr;

    // The clock and pause.
    int32_t clockMs = 0;
    int paused = 0;
    int32_t pausedAtMs = 0;

    CutsceneStaging staging{};
    int8_t cast[CUTSCENE_CAST_ENTRIES] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
                                          16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31};
    CameraView *view = nullptr;
    float shake[3] = {}, shakeTarget[3] = {};
    float shakeStrength = 0.0f;
    int shakeStarted = 0;
    // Where the camera was when its current cut or move began.
    int cameraCuts = 0;
    float eyeFrom[3] = {}, targetFrom[3] = {};
    float eye[3] = {}, target[3] = {};

    int targets[CUTSCENE_CAMERA_TARGETS] = {-1, -1, -1, -1};
    // The ball handed to the ball's own step when a free ball track ends.
    int ballReleased = 0;

    // Saved at the beginning, restored at the end.
    int saved = 0;
    Vector4 ballPosition{};
    BallState ball{};
    int animStep = 0;
    int active[2][CUTSCENE_ON_PITCH] = {};
};

Player s;

void Report(const char *what)
{
    if (!FileLog_IsInitialised()) return;
    char line[200];
    if (s.name[0]) snprintf(line, sizeof line, "Cutscene %s: %s\n", s.name, what);
    else snprintf(line, sizeof line, "Cutscene archive \"%s\": %s\n", kArchivePath, what);
    FileLog_Write(line);
}

void IdentityCast()
{
    for (int i = 0; i < CUTSCENE_CAST_ENTRIES; i++) s.cast[i] = (int8_t)i;
}

// A ".kfe" or ".kfc" member as one ball track: a 16-byte header (key count
// at 6, end time at 12) and 60-byte keys whose times do not fall.
int BindTrack(const uint8_t *data, uint32_t size, TrackRecord *out)
{
    *out = TrackRecord{};
    if (!data || size < ANIMBALLPOS_HEADER_SIZE) return 0;
    const uint32_t keys = LittleEndian_U16(data + 6);
    if (keys < 2 || (uint64_t)keys * ANIMBALLPOS_KEY_SIZE > size - ANIMBALLPOS_HEADER_SIZE) return 0;
    const uint8_t *k = data + ANIMBALLPOS_HEADER_SIZE;
    float last = -INFINITY;
    for (uint32_t j = 0; j < keys; j++) {
        const float t = LittleEndian_F32(k + j * ANIMBALLPOS_KEY_SIZE);
        if (!std::isfinite(t) || t < last) return 0;
        last = t;
    }
    const float end = LittleEndian_F32(data + 12);
    if (!std::isfinite(end)) return 0;
    out->track = AnimBallTrack{k, keys, end};
    out->bound = 1;
    return 1;
}

// ---- archive ---------------------------------------------------------------------

void FreeBuffers()
{
    for (int t = 0; t < CUTSCENE_MEMBER_TYPES; t++) {
        s.slots[t].clear();
        s.slots[t].shrink_to_fit();
        s.tracks[t].clear();
        s.tracks[t].shrink_to_fit();
    }
    s.clips.clear();
    s.clips.shrink_to_fit();
    s.motions.clear();
    s.motions.shrink_to_fit();
    s.hasMotion.clear();
    s.hasMotion.shrink_to_fit();
    s.scripts.clear();
    s.morphs.clear();
    s.morphs.shrink_to_fit();
    s.sizing = CutsceneSizing{};
}

// The name of entry i, terminated (a 16-character name has no terminator).
void EntryName(int32_t i, char out[BIGFILE_NAME_SIZE + 1])
{
    out[0] = 0;
    if (const BigFileEntry *e = BigFile_GetEntry(i)) {
        memcpy(out, e->name, BIGFILE_NAME_SIZE);
        out[BIGFILE_NAME_SIZE] = 0;
    }
}

int SizeArchive()
{
    uint32_t count = 0;
    if (BigFile_GetCount(&count) != 0) return CUTSIZE_NO_SCRIPT;
    std::vector<char> names((size_t)count * (BIGFILE_NAME_SIZE + 1));
    std::vector<const char *> nameOf(count);
    std::vector<uint32_t> sizes(count);
    for (uint32_t i = 0; i < count; i++) {
        EntryName((int32_t)i, &names[i * (BIGFILE_NAME_SIZE + 1)]);
        nameOf[i] = &names[i * (BIGFILE_NAME_SIZE + 1)];
        const BigFileEntry *e = BigFile_GetEntry((int32_t)i);
        sizes[i] = e ? e->size : 0;
        if (CutsceneArchive_TypeOf(nameOf[i]) == CUTMEMBER_SCRIPT) s.scripts.emplace_back(nameOf[i]);
    }
    const int r = CutsceneArchive_Size(nameOf.data(), sizes.data(), (int)count, &s.sizing);
    if (r != CUTSIZE_OK) return r;
    for (int t = 0; t < CUTSCENE_MEMBER_TYPES; t++) {
        // The script has one buffer, of the largest script.
        const int n = t == CUTMEMBER_SCRIPT ? 1 : s.sizing.slots[t];
        s.slots[t].resize((size_t)n);
        for (int k = 0; k < n; k++) {
            const uint32_t cap = t == CUTMEMBER_SCRIPT ? s.sizing.largestScript : s.sizing.slotSize[t][k];
            s.slots[t][k].buffer.resize(cap);
            s.slots[t][k].size = 0;
        }
        if (t == CUTMEMBER_BALL_KEYS || t == CUTMEMBER_FREE_BALL) s.tracks[t].resize((size_t)n);
        if (t == CUTMEMBER_CLIPS) {
            s.clips.resize((size_t)n);
            s.motions.resize((size_t)n);
            s.hasMotion.resize((size_t)n);
        }
        if (t == CUTMEMBER_MORPHS) s.morphs.resize((size_t)n);
    }
    return CUTSIZE_OK;
}

// Opens the archive for a cutscene's reads, in the root and data folder it
// was sized in. 0, or the open's result (2 while another archive is open).
int OpenArchive()
{
    if (s.archiveOpen) return 0;
    if (s.closePending) { // the last load's close has not gone through yet
        if (BigFile_Close() != 0) return 2;
        s.closePending = 0;
    }
    const int root = System_GetFileRoot();
    const char *folder = File_GetDataFolder();
    const std::string current = folder ? folder : "";
    const bool swap = current != s.dataFolder;
    System_SetFileRoot(s.openRoot);
    if (swap) File_SetDataFolder(s.dataFolder.c_str());
    const int r = BigFile_Open(kArchivePath, nullptr, BIGFILE_OPEN_FLAGS_ASYNC);
    if (swap) File_SetDataFolder(current.c_str());
    System_SetFileRoot(root);
    if (r == 0) s.archiveOpen = 1;
    return r;
}

// Closes it once its reads are done; a close the file layer refuses while
// a read still runs is tried again from the next update.
void CloseArchive()
{
    if (!s.archiveOpen) return;
    s.archiveOpen = 0;
    s.closePending = BigFile_Close() == 0 ? 0 : 1;
}

// ---- loading one cutscene ----------------------------------------------------------

void ReadMember();

void EndLoad(int result, const char *why)
{
    s.loadResult = result;
    s.state = CUTSTATE_IDLE;
    s.readPending = 0;
    s.member = -1;
    s.generation++;
    CloseArchive();
    Report(why);
}

// Binds the script against what was loaded, makes the mirror choice and
// hands over to the loaded callback.
void FinishLoad()
{
    s.member = -1;
    CloseArchive();
    const Slot &cut = s.slots[CUTMEMBER_SCRIPT][0];
    const CutsceneBindLimits limits = {s.counts[CUTMEMBER_CLIPS], s.counts[CUTMEMBER_MORPHS], s.counts[CUTMEMBER_FREE_BALL]};
    if (CutsceneScript_Bind(cut.buffer.data(), cut.size, limits, s.script.get()) != CUTBIND_OK) {
        EndLoad(CUTLOAD_BAD_SCRIPT, "the script has no node that can run; not played");
        return;
    }
    CutsceneScript_ChooseMirror(*s.script, &s.staging);
    s.loadResult = CUTLOAD_OK;
    const uint32_t generation = s.generation;
    if (s.loaded) s.loaded();
    // A cutscene whose callback did not begin it (or that has none) begins
    // here, unless the callback stopped it.
    if (s.generation == generation && s.state == CUTSTATE_LOADING) Cutscene_Begin();
}

// 1 when entry i belongs to the current cutscene (its name starts with the
// cutscene's "%.2d_%.2d") and has the extension of `type`.
bool Belongs(int32_t i, int type)
{
    char name[BIGFILE_NAME_SIZE + 1];
    EntryName(i, name);
    if (!name[0]) return false;
    const size_t stem = 5; // "cc_vv"
    if (strncasecmp(name, s.name, stem) != 0) return false;
    return CutsceneArchive_TypeOf(name) == type;
}

// Places the member just read (or empty) into its slot and goes on. A
// member that cannot be bound ends the load.
void Place(uint32_t size)
{
    const int t = s.type;
    const int k = s.counts[t]++;
    Slot &slot = s.slots[t][(size_t)k];
    slot.size = size;
    const uint8_t *data = slot.buffer.data();
    bool placed = true;
    switch (t) {
    case CUTMEMBER_CLIPS:
        s.clips[(size_t)k] = AnimClipRelocated{};
        s.hasMotion[(size_t)k] = 0;
        placed = size == 0 || AnimClip_Relocate(data, size, &s.clips[(size_t)k]) == ANIMCLIP_OK;
        if (placed && size) {
            // A clip whose motion does not parse still places its man; he
            // is not posed by it.
            s.hasMotion[(size_t)k] = AnimClip_GetMotion(&s.clips[(size_t)k], &s.motions[(size_t)k]) == BANKANIM_OK;
            if (!s.hasMotion[(size_t)k]) Report("a clip has no motion that can be played; its man is only placed");
        }
        break;
    case CUTMEMBER_MORPHS: placed = MorphKeys_Bind(size ? data : nullptr, size, &s.morphs[(size_t)k]) == MORPHKEYS_OK; break;
    case CUTMEMBER_BALL_KEYS:
    case CUTMEMBER_FREE_BALL:
        s.tracks[t][(size_t)k] = TrackRecord{};
        placed = size == 0 || BindTrack(data, size, &s.tracks[t][(size_t)k]);
        break;
    default: break;
    }
    if (!placed) {
        EndLoad(CUTLOAD_BAD_MEMBER, "a member cannot be bound; not played");
        return;
    }
    // The next member of this type, else the next type.
    int32_t next = s.member + 1;
    while (!Belongs(next, s.type)) {
        if (++s.type >= CUTSCENE_MEMBER_TYPES) {
            FinishLoad();
            return;
        }
    }
    s.member = next;
    ReadMember();
}

void OnRead(void *, uint32_t length, FileHandle, int32_t status)
{
    if (!s.readInFlight) return;
    s.readInFlight = 0;
    if (s.state != CUTSTATE_LOADING || s.member < 0) return;
    const BigFileEntry *e = BigFile_GetEntry(s.member);
    if (status != 0 || !e || length != e->size) {
        EndLoad(CUTLOAD_READ, "a member read failed; not played");
        return;
    }
    Place(length);
}

// Starts the read of s.member into the next slot of s.type, after checking
// that it fits that slot's buffer.
void ReadMember()
{
    const BigFileEntry *e = BigFile_GetEntry(s.member);
    const int t = s.type, k = s.counts[t];
    if (!e) {
        EndLoad(CUTLOAD_READ, "a member is missing; not played");
        return;
    }
    if (k >= (int)s.slots[t].size() || e->size > s.slots[t][(size_t)k].buffer.size()) {
        EndLoad(CUTLOAD_TOO_LARGE, "a member does not fit its slot; not played");
        return;
    }
    if (e->size == 0) { // takes its slot without a read
        Place(0);
        return;
    }
    s.readPending = 0;
    int r = BigFile_ReadAsync(s.member, s.slots[t][(size_t)k].buffer.data(), 0, e->size, OnRead);
    if (r == 1) { // the queue is busy: wait for the reads under way, then once more
        File_WaitAllAsync(0);
        r = BigFile_ReadAsync(s.member, s.slots[t][(size_t)k].buffer.data(), 0, e->size, OnRead);
    }
    if (r == 0) {
        s.readInFlight = 1;
    } else if (r == 1) {
        s.readPending = 1; // tried again from the next frame's update
    } else {
        EndLoad(CUTLOAD_READ, "a member read was refused; not played");
    }
}

// ---- playback ----------------------------------------------------------------------

bool IsCast(int e) { return e >= CUTELEM_CAST_FIRST && e <= CUTELEM_CAST_LAST; }
bool IsExtra(int e) { return e >= CUTELEM_EXTRA_FIRST && e <= CUTELEM_EXTRA_LAST; }

// The crowd's row shift: 20 for the other side's reaction; -1 plays nothing.
int CrowdAdjust(int parameter)
{
    switch (parameter) {
    case kCrowdDecisionA:
    case kCrowdDecisionB: return Restart_GetDecisionTeam() == 0 ? kCrowdOtherSide : 0;
    case kCrowdResult: {
        const int32_t *facts = MatchFacts_Get();
        const int winner = TeamStats_GetWinner();
        const bool otherWins =
            winner == 1 || (facts && facts[MATCHFACTS_SHOOTOUT_GOALS_0] < facts[MATCHFACTS_SHOOTOUT_GOALS_1]);
        return otherWins ? kCrowdOtherSide : 0;
    }
    case kCrowdSubstitution: {
        ManRef in{-1, -1};
        if (!Substitution_GetAnnouncedIn(&in) || in.team < 0) return -1;
        return in.team == 1 ? kCrowdOtherSide : 0;
    }
    default: return 0;
    }
}

void DepthOfFieldNode(const CutsceneNode &n)
{
    DepthOfField_SetEnabled(n.param > 0 ? 1 : 0);
    if (n.param > 0)
        DepthOfField_SetParams(n.pos[0], n.pos[1], n.pos[2], n.pos2[0], n.pos2[1], n.pos2[2], n.pos2[3]);
}

void PlayCrowdRow(int row) { CrowdAtmosphere_PlayClipByIndex(row); }

const CutscenePlayerHooks kHooks = {PlayCrowdRow, AudioDirector_IsActive, CrowdAdjust, DepthOfFieldNode};

Man *ManOfCast(int castIndex)
{
    if (castIndex < 0 || castIndex >= CUTSCENE_CAST_ENTRIES) return nullptr;
    const int m = s.cast[castIndex];
    if (m < 0 || m >= CUTSCENE_CAST_ENTRIES) return nullptr;
    const int team = m / CUTSCENE_CAST_SIDE, slot = m % CUTSCENE_CAST_SIDE;
    return slot < CUTSCENE_ON_PITCH ? FootballerModels_Get(ManRef{team, slot})
                                    : FootballerModels_GetBench(team, slot - CUTSCENE_ON_PITCH);
}

// Every footballer and bench man (2 x 16).
template <typename F> void ForEachSquadMan(F f)
{
    for (int team = 0; team < 2; team++)
        for (int slot = 0; slot < CUTSCENE_CAST_SIDE; slot++) {
            Man *m = slot < CUTSCENE_ON_PITCH ? FootballerModels_Get(ManRef{team, slot})
                                              : FootballerModels_GetBench(team, slot - CUTSCENE_ON_PITCH);
            f(team, slot, m);
        }
}

// The staged Men follow their element records.
void StageMen()
{
    for (int e = CUTELEM_CAST_FIRST; e <= CUTELEM_EXTRA_LAST; e++) {
        if (!IsCast(e) && !IsExtra(e)) continue;
        const int a = CutsceneScript_ActorOf(e);
        const CutsceneActor &actor = s.play->actors[a];
        if (!actor.shown) continue;
        Man *man = Cutscene_GetElementMan(e);
        if (!man) continue;
        Man_SetPosition(man, actor.pos[0], actor.pos[1], actor.pos[2]);
        man->rotation[1] = actor.heading * kDegToRad;
        Man_SetVisible(man, actor.hidden ? 0 : 1);
    }
}

// The staged Men play their clips and morph keys at their element's time:
// the clip's motion posed at the clock less the clip's start (held on its
// last key once it has played), the morph keys at the clock less the morph
// node's time.
void AnimateMen()
{
    for (int e = CUTELEM_CAST_FIRST; e <= CUTELEM_EXTRA_LAST; e++) {
        if (!IsCast(e) && !IsExtra(e)) continue;
        const CutsceneActor &actor = s.play->actors[CutsceneScript_ActorOf(e)];
        if (!actor.shown) continue;
        Man *man = Cutscene_GetElementMan(e);
        if (!man) continue;
        const int k = actor.clip;
        if (k >= 0 && k < s.counts[CUTMEMBER_CLIPS] && k < (int)s.hasMotion.size() && s.hasMotion[(size_t)k]) {
            const BankAnim &motion = s.motions[(size_t)k];
            const float t = std::min((float)std::max(0, s.clockMs - actor.clipStartMs), BankAnim_GetDuration(&motion));
            // The root now; the other bones when the drawing side asks for
            // them (Man_UpdatePose), as for the men in play.
            AnimPlayer *player = &man->player;
            AnimPlayer_EvaluateRoot(player, &motion, t);
            if (actor.flip & 1) AnimPose_Mirror(&player->pose, 1, player->mirrorMap);
            Pose_BuildMatrices(man->pose, &player->pose, 1);
            player->poseAnim = &motion;
            player->poseTime = t;
            player->poseMirrored = actor.flip & 1;
            player->poseStale = 1;
        }
        const int m = actor.morph;
        if (m >= 0 && m < s.counts[CUTMEMBER_MORPHS] && m < (int)s.morphs.size())
            MorphKeys_Apply(&s.morphs[(size_t)m], (float)std::max(0, s.clockMs - actor.morphStartMs), man->morphWeights);
    }
}

void SetTarget(int which, const Vector4 &position)
{
    const int index = s.targets[which];
    if (index < 0) return;
    const Vector4 data[2] = {position, Vector4{0, 0, 0, 0}};
    View_SetTarget(index, data);
}

// Where an element stands now (men and props), false for none.
bool ElementPosition(int element, float out[3])
{
    const int a = CutsceneScript_ActorOf(element);
    if (a < 0) return false;
    const CutsceneActor &actor = s.play->actors[a];
    if (element >= CUTELEM_PROP_FIRST && element <= CUTELEM_PROP_LAST) {
        memcpy(out, actor.pos, sizeof actor.pos);
        return true;
    }
    if (!actor.shown) return false;
    memcpy(out, actor.pos, sizeof actor.pos);
    return true;
}

float RandomUnit(uint32_t *seed)
{
    *seed = *seed * 1103515245u + 12345u;
    return (float)((*seed >> 16) & 0x7fff) / 32767.0f;
}

void UpdateCamera()
{
    if (!s.view) return;
    const CutsceneCamera &cam = s.play->camera;
    // A new cut or move starts from where the camera is; a move without a
    // time (a cut) is there at once.
    if (cam.cuts != s.cameraCuts) {
        s.cameraCuts = cam.cuts;
        memcpy(s.eyeFrom, s.cameraCuts == 1 ? cam.eye : s.eye, sizeof s.eyeFrom);
        memcpy(s.targetFrom, s.cameraCuts == 1 ? cam.target : s.target, sizeof s.targetFrom);
    }
    const float u = CutsceneScript_CameraProgress(cam, s.clockMs);
    for (int k = 0; k < 3; k++) {
        s.eye[k] = s.eyeFrom[k] + (cam.eye[k] - s.eyeFrom[k]) * u;
        s.target[k] = s.targetFrom[k] + (cam.target[k] - s.targetFrom[k]) * u;
    }
    Vector4 eye{s.eye[0], s.eye[1], s.eye[2], 1.0f};
    Vector4 target{s.target[0], s.target[1], s.target[2], 1.0f};
    float focus[3];
    if (cam.focusElement >= 0 && ElementPosition(cam.focusElement, focus)) {
        target = Vector4{focus[0], focus[1] + cam.focusHeight, focus[2], 1.0f};
        if (Cutscene_GetElementMan(cam.focusElement)) SetTarget(CUTSCENE_TARGET_PLAYER, Vector4{focus[0], focus[1], focus[2], 1.0f});
    }
    // The shake eases towards random offsets of up to a quarter of its
    // strength, which decays away.
    static uint32_t seed = 1;
    if (cam.shaking && s.shakeStrength <= 0.0f && !s.shakeStarted) {
        s.shakeStrength = cam.shakeStrength;
        s.shakeStarted = 1;
    }
    if (!cam.shaking) {
        s.shakeStrength = 0.0f;
        s.shakeStarted = 0;
    }
    for (int k = 0; k < 3; k++) {
        if (s.shakeStrength > 0.0f) {
            if (std::fabs(s.shake[k] - s.shakeTarget[k]) < kShakeStep)
                s.shakeTarget[k] = (RandomUnit(&seed) * 2.0f - 1.0f) * s.shakeStrength * 0.25f;
            s.shake[k] += std::clamp(s.shakeTarget[k] - s.shake[k], -kShakeStep, kShakeStep);
        } else {
            s.shake[k] = 0.0f;
        }
    }
    s.shakeStrength = std::max(0.0f, s.shakeStrength - kShakeDecay);
    eye.x += s.shake[0], eye.y += s.shake[1], eye.z += s.shake[2];
    CameraView_SetPosition(s.view, &eye);
    CameraView_SetFocalPoint(s.view, &target);
    CameraView_AimAtFocalPoint(s.view);
    CameraView_SetFov(s.view, cam.fovDegrees * kDegToRad);
}

// The ball model placed and drawn (or its shadow); the ball's camera
// targets follow it.
void DrawBallAt(Vector4 position[2], const Matrix &rotation, int shadowPass)
{
    float radius = 0.0f;
    BallModel_GetRadius(&radius, 1);
    if (position[0].y < radius) position[0].y = radius;
    BallModel_SetPosition(&position[0]);
    BallModel_SetMatrix(&rotation);
    BallModel_Update();
    if (shadowPass) {
        BallModel_RenderShadows();
        return;
    }
    BallModel_Render();
    for (int which : {CUTSCENE_TARGET_BALL, CUTSCENE_TARGET_BALL_POS_PLAYER, CUTSCENE_TARGET_BALL_FOCAL_POINT})
        SetTarget(which, position[0]);
}

void DrawBall(const AnimBallSample &sample, int shadowPass)
{
    Matrix rotation;
    Vector4 position[2];
    AnimBallPos_SplitTransform(&rotation, position, &sample);
    DrawBallAt(position, rotation, shadowPass);
}

// The cutscene's own frame for the free ball tracks: turned half round when
// mirrored in X, reflected when mirrored in one axis only, moved by the offset.
void TrackFrame(const CutsceneStaging &st, Matrix *turn, Vector4 *offset, int *mirrored)
{
    MathFunctions_MatrixIdentity(turn);
    if (st.mirrorX) MathFunctions_MatrixRotationY(turn, 3.14159265f);
    *offset = Vector4{st.offsetX, 0.0f, st.offsetZ, 1.0f};
    *mirrored = (st.mirrorX ? 1 : 0) ^ (st.mirrorZ ? 1 : 0);
}

// Free ball track k at a time, in the cutscene's frame.
int32_t EvalFreeTrack(int k, float timeMs, AnimBallSample *out)
{
    Matrix turn;
    Vector4 offset;
    int mirrored = 0;
    TrackFrame(s.play->staging, &turn, &offset, &mirrored);
    return AnimBallPos_EvalTrackUnscaled(out, &s.tracks[CUTMEMBER_FREE_BALL][(size_t)k].track, timeMs, mirrored, &turn,
                                         &offset);
}

// A free ball track that has played to its last key hands the ball to the
// ball's own step there: the match ball takes the track's last place and
// the speed of its last frame, and the track stops being drawn.
void ReleaseBall(int k)
{
    BallState *ball = Ball_GetBall();
    const AnimBallTrack &track = s.tracks[CUTMEMBER_FREE_BALL][(size_t)k].track;
    const float end = AnimBallPos_GetTrackLength(&track);
    const float frame = (float)std::max(1, FrameTiming_GetMsPerFrame());
    AnimBallSample last{}, before{};
    s.play->tracks[k].playing = 0;
    if (!ball || !AnimBallPos_IsOnTrack(EvalFreeTrack(k, end, &last)) ||
        !AnimBallPos_IsOnTrack(EvalFreeTrack(k, std::max(AnimBallPos_FirstKeyTime(&track), end - frame), &before)))
        return;
    const Vector4 p{last.ball.m[12], last.ball.m[13], last.ball.m[14], 1.0f};
    const float span = std::max(1.0f, (end - std::max(AnimBallPos_FirstKeyTime(&track), end - frame)) / frame);
    ball->position = p;
    ball->previousPosition = p;
    ball->velocity = Vector4{(p.x - before.ball.m[12]) / span, (p.y - before.ball.m[13]) / span,
                             (p.z - before.ball.m[14]) / span, 0.0f};
    ball->atRest = 0;
    ball->onGround = 0;
    s.ballReleased = 1;
}

} // namespace

// ---- archive ------------------------------------------------------------------------

int Cutscene_LoadArchive(int load)
{
    if ((load != 0) == (s.archiveLoaded != 0)) return CUTSCENE_NOTHING_TO_DO;
    if (!load) {
        Cutscene_Stop();
        // Reads under way write into the buffers: they finish first.
        if (s.readInFlight) File_WaitAllAsync(0);
        s.readInFlight = 0;
        FreeBuffers();
        s.archiveLoaded = 0;
        CloseArchive();
        if (s.closePending && BigFile_Close() == 0) s.closePending = 0;
        return 0;
    }
    if (!s.script) s.script = std::make_unique<CutsceneScript>();
    if (!s.play) s.play = std::make_unique<CutscenePlayback>();
    // Cutscenes are not needed to play a match: an archive that cannot be
    // opened leaves the match without them, with a report.
    const int r = BigFile_Open(kArchivePath, nullptr, BIGFILE_OPEN_FLAGS_ASYNC);
    if (r != 0) {
        Report("the archive cannot be opened; no cutscenes");
        return r;
    }
    s.openRoot = System_GetFileRoot();
    const char *folder = File_GetDataFolder();
    s.dataFolder = folder ? folder : "";
    const int sized = SizeArchive();
    BigFile_Close();
    if (sized != CUTSIZE_OK) {
        Report("the archive's members do not fit the player; no cutscenes");
        FreeBuffers();
        return sized;
    }
    s.archiveLoaded = 1;
    return 0;
}

int Cutscene_IsArchiveLoaded() { return s.archiveLoaded; }
int Cutscene_GetLoadResult() { return s.loadResult; }

int Cutscene_GetSlotCount(int type)
{
    if (!s.archiveLoaded || type < 0 || type >= CUTSCENE_MEMBER_TYPES) return 0;
    return (int)s.slots[type].size();
}

uint32_t Cutscene_GetSlotCapacity(int type, int slot)
{
    if (type < 0 || type >= CUTSCENE_MEMBER_TYPES || slot < 0 || slot >= (int)s.slots[type].size()) return 0;
    return (uint32_t)s.slots[type][(size_t)slot].buffer.size();
}

int Cutscene_GetLoadedCount(int type) { return type >= 0 && type < CUTSCENE_MEMBER_TYPES ? s.counts[type] : 0; }

int Cutscene_HasScript(int category, int variant)
{
    if (!s.archiveLoaded) return 0;
    char name[24];
    snprintf(name, sizeof name, "%.2d_%.2d%s", category, variant, ".cut");
    for (const std::string &script : s.scripts)
        if (strcasecmp(script.c_str(), name) == 0) return 1;
    return 0;
}

int Cutscene_Play(int category, int variant, CutsceneLoadedCallback loaded, int loop)
{
    if (!s.archiveLoaded) return 0;
    if (s.state != CUTSTATE_IDLE) Cutscene_Stop();
    // A read of a stopped load still under way lands (and is dropped)
    // before this cutscene's reads begin.
    if (s.readInFlight) File_WaitAllAsync(0);
    s.readInFlight = 0;
    snprintf(s.name, sizeof s.name, "%.2d_%.2d%s", category, variant, ".cut");
    s.category = category;
    s.variant = variant;
    s.loop = loop ? 1 : 0;
    for (int &c : s.counts) c = 0;
    s.loaded = loaded;
    if (!Cutscene_HasScript(category, variant)) {
        s.loadResult = CUTLOAD_NOT_FOUND;
        Report("no such script");
        return 0;
    }
    if (OpenArchive() != 0) {
        s.loadResult = CUTLOAD_BUSY;
        Report("the archive cannot be opened now (another archive is open); not played");
        return 0;
    }
    const int32_t at = BigFile_Find(s.name);
    if (at < 0) {
        CloseArchive();
        s.loadResult = CUTLOAD_NOT_FOUND;
        Report("no such script");
        return 0;
    }
    s.generation++;
    s.state = CUTSTATE_LOADING;
    s.type = CUTMEMBER_SCRIPT;
    s.member = at;
    ReadMember();
    return s.state != CUTSTATE_IDLE || s.loadResult == CUTLOAD_OK ? 1 : 0;
}

void Cutscene_Begin()
{
    if (!s.archiveLoaded || !s.script || s.script->count == 0) return;
    Gravity_Reset();
    s.clockMs = 0;
    s.paused = 0;
    Possession_Reset();
    CutsceneScript_Begin(s.script.get(), s.play.get(), s.staging, s.loop, s.counts[CUTMEMBER_FREE_BALL]);
    for (float &v : s.shake) v = 0.0f;
    for (float &v : s.shakeTarget) v = 0.0f;
    s.shakeStrength = 0.0f;
    s.shakeStarted = 0;
    s.cameraCuts = 0;
    s.ballReleased = 0;
    for (int i = 0; i < CUTSCENE_CAMERA_TARGETS; i++) s.targets[i] = View_FindTarget(kTargetNames[i]);
    if (!s.saved) {
        if (BallState *ball = Ball_GetBall()) {
            s.ball = *ball;
            s.ballPosition = ball->position;
        }
        s.animStep = Man_GetAnimStep();
        for (int team = 0; team < 2; team++)
            for (int slot = 0; slot < CUTSCENE_ON_PITCH; slot++) s.active[team][slot] = MatchEntities_IsManActive(team, slot);
        s.saved = 1;
    }
    ForEachSquadMan([](int, int, Man *m) {
        if (m) Man_SetVisible(m, 0);
    });
    for (int i = 0; i < NONPLAYER_COUNT; i++)
        if (Man *m = NonPlayer_GetMan(i)) {
            Man_SetPosition(m, m->position.x, CUTSCENE_PUT_AWAY_HEIGHT, m->position.z);
            m->motion[0] = m->motion[1] = Vector4{0, 0, 0, 0};
        }
    s.state = CUTSTATE_PLAYING;
}

void Cutscene_Stop()
{
    const int was = s.state;
    s.state = CUTSTATE_IDLE;
    s.generation++;
    s.readPending = 0;
    s.member = -1;
    s.paused = 0;
    s.ballReleased = 0;
    // A read under way lands (and is dropped) before the archive closes.
    if (s.readInFlight) File_WaitAllAsync(0);
    s.readInFlight = 0;
    CloseArchive();
    if (was == CUTSTATE_IDLE && !s.saved) return;
    if (s.saved) {
        ForEachSquadMan([](int team, int slot, Man *m) {
            if (slot < CUTSCENE_ON_PITCH) {
                MatchEntities_SetManActive(ManRef{team, slot}, s.active[team][slot]);
                if (m) Man_SetVisible(m, s.active[team][slot] ? 1 : 0);
            } else if (m) {
                Man_SetPosition(m, m->position.x, CUTSCENE_PUT_AWAY_HEIGHT, m->position.z);
                Man_SetVisible(m, 0);
            }
        });
        for (int i = 0; i < NONPLAYER_COUNT; i++)
            if (Man *m = NonPlayer_GetMan(i)) Man_SetPosition(m, m->position.x, CUTSCENE_PUT_AWAY_HEIGHT, m->position.z);
        Man_SetAnimStep(s.animStep);
        View_SetMatchCameraStyle(GameSettings_GetCameraOption());
        // The whole ball state: a ball the cutscene released must not carry
        // its speed into the match.
        if (BallState *ball = Ball_GetBall()) *ball = s.ball;
        DepthOfField_SetEnabled(0);
        s.saved = 0;
    }
    s.staging.offsetX = s.staging.offsetZ = 0.0f;
}

void Cutscene_Reset() { Cutscene_Stop(); }

void Cutscene_SetPaused(int paused)
{
    paused = paused ? 1 : 0;
    if (paused == s.paused) return;
    s.paused = paused;
    if (paused) s.pausedAtMs = s.clockMs;
    else s.clockMs = s.pausedAtMs; // the clock goes on from where it stopped
}

int Cutscene_IsPaused() { return s.paused; }

int Cutscene_Update()
{
    if (s.closePending && BigFile_Close() == 0) s.closePending = 0;
    if (s.state == CUTSTATE_LOADING) {
        if (s.readPending) ReadMember();
        return 1;
    }
    if (s.state != CUTSTATE_PLAYING || s.paused) return 1;
    const int r = CutsceneScript_Update(s.script.get(), s.play.get(), s.clockMs, &kHooks);
    if (r == 0) {
        Cutscene_Stop();
        return 0;
    }
    if (r == 2) { // the end node with the loop flag: from the start again
        if (BallState *ball = Ball_GetBall()) *ball = s.ball;
        Cutscene_Begin();
        return 1;
    }
    StageMen();
    AnimateMen();
    UpdateCamera();
    Cutscene_UpdateBallTracks();
    if (s.ballReleased)
        if (BallState *ball = Ball_GetBall()) Ball_Update(ball);
    // The clock runs in the match's time: one tick's milliseconds a frame.
    s.clockMs += FrameTiming_GetMsPerFrame();
    return 1;
}

void Cutscene_Service()
{
    if (s.state == CUTSTATE_IDLE) return;
    if (!s.enabled) {
        Cutscene_Stop();
        return;
    }
    Cutscene_Update();
}

int32_t Cutscene_GetClockMs() { return s.clockMs; }

void Cutscene_UpdateBallTracks()
{
    if (s.state != CUTSTATE_PLAYING || !s.play) return;
    CutsceneScript_UpdateTracks(s.play.get(), s.clockMs);
    const std::vector<TrackRecord> &kfc = s.tracks[CUTMEMBER_FREE_BALL];
    for (int k = 0; k < s.play->freeTracks && k < (int)kfc.size(); k++) {
        const CutsceneFreeTrack &t = s.play->tracks[k];
        if (t.playing && kfc[(size_t)k].bound && !s.ballReleased &&
            (float)t.elapsedMs > AnimBallPos_GetTrackLength(&kfc[(size_t)k].track))
            ReleaseBall(k);
    }
}

int Cutscene_IsBallReleased() { return s.state == CUTSTATE_PLAYING ? s.ballReleased : 0; }

int Cutscene_GetRemainingMs()
{
    if (s.state != CUTSTATE_PLAYING || !s.script || s.script->endMs < 0) return 0;
    return std::max(0, s.script->endMs - s.clockMs);
}

void Cutscene_Render(int shadowPass)
{
    if (s.state != CUTSTATE_PLAYING || !s.play) return;
    const CutscenePlayback &p = *s.play;
    const std::vector<TrackRecord> &kfe = s.tracks[CUTMEMBER_BALL_KEYS];
    const std::vector<Slot> &raw = s.slots[CUTMEMBER_RAW];
    for (int e = CUTELEM_CAST_FIRST; e <= CUTELEM_EXTRA_LAST; e++) {
        if (!IsCast(e) && !IsExtra(e)) continue;
        const CutsceneActor &actor = p.actors[CutsceneScript_ActorOf(e)];
        if (actor.clip < 0 || actor.hidden) continue;
        Man *man = Cutscene_GetElementMan(e);
        if (!man) continue;
        const int k = actor.clip;
        const int32_t elementMs = std::max(0, s.clockMs - actor.clipStartMs);
        // Only while the clip plays.
        if (k >= (int)s.clips.size() || (uint32_t)elementMs >= s.clips[(size_t)k].lengthMs) continue;
        // The ball the clip carries, held at its last place after its last key.
        if (k < s.counts[CUTMEMBER_BALL_KEYS] && k < (int)kfe.size() && kfe[(size_t)k].bound) {
            const AnimBallTrack &track = kfe[(size_t)k].track;
            const float t = std::min((float)elementMs, AnimBallPos_GetTrackLength(&track));
            Matrix root;
            AnimBallPos_ManRootMatrix(&root, man);
            AnimBallSample sample{};
            if (AnimBallPos_IsOnTrack(AnimBallPos_EvalTrack(&sample, &track, t, actor.flip & 1, &root, nullptr)))
                DrawBall(sample, shadowPass);
        }
        // The raw data that goes with the clip.
        if (!shadowPass && k < s.counts[CUTMEMBER_RAW] && k < (int)raw.size() && raw[(size_t)k].size > 0)
            Man_ApplyCutsceneData(raw[(size_t)k].buffer.data(), raw[(size_t)k].size, man, (float)elementMs);
    }
    // The free ball tracks in the cutscene's own frame.
    const std::vector<TrackRecord> &kfc = s.tracks[CUTMEMBER_FREE_BALL];
    for (int k = 0; k < p.freeTracks && k < (int)kfc.size(); k++) {
        if (!p.tracks[k].playing || !kfc[(size_t)k].bound) continue;
        AnimBallSample sample{};
        if (EvalFreeTrack(k, (float)p.tracks[k].elapsedMs, &sample) == ANIMBALLPOS_BETWEEN) DrawBall(sample, shadowPass);
    }
    // A ball released to its own step is drawn where the step has put it.
    if (s.ballReleased)
        if (BallState *ball = Ball_GetBall()) {
            Vector4 position[2] = {ball->position, Vector4{0, 0, 0, 1}};
            DrawBallAt(position, ball->orientation, shadowPass);
        }
}

int Cutscene_GetFreeTrack(int k, int32_t *startMs, int32_t *elapsedMs)
{
    if (s.state != CUTSTATE_PLAYING || !s.play || k < 0 || k >= s.play->freeTracks) return 0;
    if (startMs) *startMs = s.play->tracks[k].startMs;
    if (elapsedMs) *elapsedMs = s.play->tracks[k].elapsedMs;
    return s.play->tracks[k].playing;
}

const CutscenePlayback *Cutscene_GetPlayback() { return s.state == CUTSTATE_PLAYING ? s.play.get() : nullptr; }

// ---- lifecycle --------------------------------------------------------------------------

void Cutscene_Init()
{
    if (s.archiveLoaded) Cutscene_LoadArchive(0);
    // A view left by a match that was never torn down belongs to an arena
    // that may be gone: it is let go, not freed.
    const int enabled = s.enabled;
    s = Player();
    s.enabled = enabled;
    s.script = std::make_unique<CutsceneScript>();
    s.play = std::make_unique<CutscenePlayback>();
    s.view = CameraView_Create();
}

void Cutscene_DeInit()
{
    if (s.archiveLoaded) Cutscene_LoadArchive(0);
    s.state = CUTSTATE_IDLE;
    if (s.view) CameraView_Destroy(s.view);
    s.view = nullptr;
    s.script.reset();
    s.play.reset();
}

int Cutscene_IsLoading() { return s.state == CUTSTATE_LOADING; }
int Cutscene_IsPlaying() { return s.state == CUTSTATE_PLAYING; }
int Cutscene_GetState() { return s.state; }
const char *Cutscene_GetName() { return s.name; }

void Cutscene_DrawName()
{
    if (!g_tweak.displayCutsceneNumber || !s.name[0]) return;
    if (const FontRecord *font = Hud_GetFont(kNameFont)) Font_Print(font, s.name, kNameX, kNameY, 0, kNameColour);
}

Man *Cutscene_GetElementMan(int element)
{
    if (IsCast(element)) {
        const int i = element - CUTELEM_CAST_FIRST;
        const int side = i / CUTSCENE_ON_PITCH, slot = i % CUTSCENE_ON_PITCH;
        return ManOfCast(side * CUTSCENE_CAST_SIDE + slot);
    }
    if (IsExtra(element)) return NpcModels_Get(element - CUTELEM_EXTRA_FIRST);
    return nullptr;
}

int Cutscene_IsManStaged(const Man *man)
{
    if (!man || s.state != CUTSTATE_PLAYING || !s.play) return 0;
    for (int e = CUTELEM_CAST_FIRST; e <= CUTELEM_EXTRA_LAST; e++) {
        if (!IsCast(e) && !IsExtra(e)) continue;
        const CutsceneActor &a = s.play->actors[CutsceneScript_ActorOf(e)];
        if (a.shown && !a.hidden && Cutscene_GetElementMan(e) == man) return 1;
    }
    return 0;
}

void Cutscene_GetStagedPosition(const Man *man, Vector4 *out)
{
    if (!man || !out) return;
    const Matrix &root = man->pose[0];
    const float k = man->bodyScale * 0.01f;
    const float x = root.m[12] * k, z = root.m[14] * k;
    const float c = cosf(man->rotation[1]), sn = sinf(man->rotation[1]);
    // Turned as the placement turns the bodies: rows of the rotation about y.
    *out = Vector4{man->position.x + x * c + z * sn, man->position.y, man->position.z - x * sn + z * c, 1.0f};
}

void Cutscene_SetEnabled(int enabled) { s.enabled = enabled ? 1 : 0; }
int Cutscene_IsEnabled() { return s.enabled; }

CameraRecord *Cutscene_GetCamera() { return s.view ? CameraView_GetCamera(s.view) : nullptr; }
CameraView *Cutscene_GetView() { return s.view; }

void Cutscene_ApplyCamera()
{
    if (!s.view) return;
    CameraView_Apply(s.view);
    CameraView_Select(s.view);
}

// ---- staging -------------------------------------------------------------------------------

void Cutscene_SetMirrorX(int flag) { s.staging.mirrorX = flag ? 1 : 0; }
void Cutscene_SetMirrorZ(int flag) { s.staging.mirrorZ = flag ? 1 : 0; }
int Cutscene_GetMirrorX() { return s.staging.mirrorX; }
int Cutscene_GetMirrorZ() { return s.staging.mirrorZ; }

void Cutscene_SetOffset(float x, float z)
{
    // A NaN offset would carry into every staged position: it counts as 0.
    s.staging.offsetX = std::isnan(x) ? 0.0f : std::clamp(x, -CUTSCENE_OFFSET_MAX_X, CUTSCENE_OFFSET_MAX_X);
    s.staging.offsetZ = std::isnan(z) ? 0.0f : std::clamp(z, -CUTSCENE_OFFSET_MAX_Z, CUTSCENE_OFFSET_MAX_Z);
}

void Cutscene_GetOffset(float *x, float *z)
{
    if (x) *x = s.staging.offsetX;
    if (z) *z = s.staging.offsetZ;
}

void Cutscene_ResetCast() { IdentityCast(); }

void Cutscene_LoadCast(const int8_t table[CUTSCENE_CAST_ENTRIES])
{
    if (!table) return;
    for (int i = 0; i < CUTSCENE_CAST_ENTRIES; i++) s.cast[i] = table[i];
}

int Cutscene_GetCastEntry(int index) { return index >= 0 && index < CUTSCENE_CAST_ENTRIES ? s.cast[index] : -1; }

void Cutscene_SwapCast(int a, int b)
{
    if (a < 0 || b < 0 || a >= CUTSCENE_CAST_ENTRIES || b >= CUTSCENE_CAST_ENTRIES) return;
    std::swap(s.cast[a], s.cast[b]);
}
