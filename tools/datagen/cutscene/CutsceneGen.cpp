// cutscenegen <data folder>: writes the cutscene archive
// "cutscene\cutscene.big" and reads it back through the cutscene player's
// own loader before it counts as made.
//
// One cutscene for every category and variant the cutscene director can
// ask for. Each is a few seconds long: camera cuts and drifts round the
// cutscene's focus prop, cast members (and the referee where the decision
// is his) playing clips, a crowd cue and an end node. The clips (".cak")
// are relocatable: a 32-byte header (length in milliseconds, flags, six
// part offsets) whose first part is one keyframe animation in the bank's
// entry layout, built from the animation catalogue's motion of a role, so
// a cutscene man moves as he would in the bank. Ball tracks (".kfe" the
// ball carried with a clip, ".kfc" a free ball) are in the bank's ball
// track layout; morph keys (".mok") in the face morphs' key-list layout;
// raw data (".dat") is a key list of head turns for its clip's man.
#include "Core/file/BigFile.h"
#include "Core/file/File.h"
#include "Core/system/Destruct.h"
#include "Core/system/Heap.h"
#include "Core/system/System.h"
#include "game/characters/AnimBallPos.h"
#include "game/characters/AnimClip.h"
#include "game/characters/AnimIdRuns.h"
#include "game/characters/BankAnim.h"
#include "game/characters/Man.h"
#include "game/characters/MorphKeys.h"
#include "game/presentation/CutsceneDirector.h"
#include "game/presentation/cutscene/Cutscene.h"
#include "game/presentation/cutscene/CutsceneArchive.h"
#include "game/presentation/cutscene/CutsceneScript.h"
#include "tools/animbank/AnimBankWriter.h"
#include "tools/common/BigWriter.h"
#include "tools/datagen/anim/AnimCatalogue.h"
#include "tools/datagen/anim/AnimMotion.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr const char *kArchive = "cutscene/cutscene.big";

// ---- roles ---------------------------------------------------------------------------

// Clip kinds a cutscene man plays, each a role of the catalogue.
enum ClipKind { CLIP_CELEBRATE, CLIP_IDLE, CLIP_REACT, CLIP_STAND, CLIP_KINDS };

// The roles of the bank's animations (ids that have a slot), by family, in
// slot order.
std::vector<AnimRole> RolesOf(AnimFamily family)
{
    std::vector<AnimRole> out;
    for (const AnimIdRun &run : kAnimIdRuns)
        for (int id = run.first; id <= run.last; id++) {
            const AnimRole r = AnimCatalogue_MatchRole(id);
            if (r.family != family || r.length <= 0) continue;
            // A cutscene man keeps his mark: roles that travel are left out.
            if (std::fabs(r.forward) + std::fabs(r.side) > 1.0f) continue;
            out.push_back(r);
        }
    return out;
}

struct RoleSets {
    std::vector<AnimRole> byKind[CLIP_KINDS];
};

const RoleSets &Roles()
{
    static RoleSets sets = [] {
        RoleSets s;
        const AnimFamily families[CLIP_KINDS] = {FAM_CELEBRATE, FAM_IDLE, FAM_REACT, FAM_STAND};
        for (int k = 0; k < CLIP_KINDS; k++) s.byKind[k] = RolesOf(families[k]);
        return s;
    }();
    return sets;
}

// The n-th role of a kind (round the list), falling back to standing.
AnimRole RoleFor(int kind, int n)
{
    const RoleSets &s = Roles();
    const std::vector<AnimRole> *list = &s.byKind[kind];
    if (list->empty()) list = &s.byKind[CLIP_STAND];
    return (*list)[(size_t)n % list->size()];
}

// ---- members -------------------------------------------------------------------------

void Put32(std::string &b, size_t at, uint32_t v)
{
    for (int k = 0; k < 4; k++) b[at + k] = (char)(uint8_t)(v >> (8 * k));
}
void PutF(std::string &b, size_t at, float f)
{
    uint32_t v;
    memcpy(&v, &f, sizeof v);
    Put32(b, at, v);
}
void Append32(std::string &b, uint32_t v)
{
    b.resize(b.size() + 4);
    Put32(b, b.size() - 4, v);
}
void AppendF(std::string &b, float f)
{
    b.resize(b.size() + 4);
    PutF(b, b.size() - 4, f);
}

// A clip member: the header, then the role's keyframe animation as part 0.
std::string ClipMember(const AnimRole &role)
{
    const std::string anim = AnimBankWriter_Anim(AnimMotion_BuildClip(role));
    std::string b(ANIMCLIP_HEADER_SIZE, '\0');
    Put32(b, 0, (uint32_t)role.length);
    Put32(b, 4, 0); // flags: none
    Put32(b, 8, ANIMCLIP_HEADER_SIZE); // part 0; the other parts are absent
    return b + anim;
}

// Morph keys: a kind and its (time, weight) keys, per entry.
struct MorphEntry {
    uint32_t kind;
    std::vector<std::pair<float, float>> keys;
};
std::string MorphMember(const std::vector<MorphEntry> &entries)
{
    std::string b;
    for (const MorphEntry &e : entries) {
        Append32(b, e.kind);
        Append32(b, (uint32_t)e.keys.size());
        for (const auto &k : e.keys) {
            AppendF(b, k.first);
            AppendF(b, k.second);
        }
    }
    return b;
}

// Raw data for the man of a clip: a key count and {time ms, first head
// turn, second head turn} keys, as the man's reader takes them.
struct RawKey {
    float timeMs, firstTurn, secondTurn;
};
std::string RawMember(const std::vector<RawKey> &keys)
{
    std::string b;
    Append32(b, (uint32_t)keys.size());
    for (const RawKey &k : keys) {
        AppendF(b, k.timeMs);
        AppendF(b, k.firstTurn);
        AppendF(b, k.secondTurn);
    }
    return b;
}

AnimBankWriterBallKey BallKey(float t, float x, float y, float z)
{
    AnimBankWriterBallKey k{};
    k.time = t;
    k.x = x;
    k.y = y;
    k.z = z;
    return k;
}

// ---- scripts -------------------------------------------------------------------------

// The node's fields at their places in its record.
std::string NodeBytes(const CutsceneNode &n)
{
    std::string b(CUTSCRIPT_NODE_BYTES, '\0');
    Put32(b, CUTNODE_AT_ELEMENT, (uint32_t)n.element);
    Put32(b, CUTNODE_AT_TYPE, (uint32_t)n.type);
    Put32(b, CUTNODE_AT_START_MS, (uint32_t)n.startMs);
    for (int k = 0; k < 3; k++) PutF(b, CUTNODE_AT_POS + 4 * k, n.pos[k]);
    for (int k = 0; k < 4; k++) PutF(b, CUTNODE_AT_POS2 + 4 * k, n.pos2[k]);
    Put32(b, CUTNODE_AT_WORD, (uint32_t)n.word);
    Put32(b, CUTNODE_AT_PARAM, (uint32_t)n.param);
    Put32(b, CUTNODE_AT_PARAM2, (uint32_t)n.param2);
    Put32(b, CUTNODE_AT_FLAG72, (uint32_t)n.flag72);
    Put32(b, CUTNODE_AT_FLAG76, (uint32_t)n.flag76);
    return b;
}

struct Vec {
    float x, y, z;
};

// One cutscene being written: its nodes and members by type.
struct Cut {
    int category = 0, variant = 0;
    int32_t endMs = 0;
    std::vector<CutsceneNode> nodes;
    std::vector<std::string> clips;     // ".cak"
    std::vector<int> clipLength;        // their lengths (ms)
    std::vector<std::string> morphs;    // ".mok"
    std::vector<std::string> ballKeys;  // ".kfe", the k-th for clip k
    std::vector<std::string> freeBalls; // ".kfc"
    std::vector<std::string> raws;      // ".dat", the k-th for clip k

    CutsceneNode &Add(int element, int type, int32_t at)
    {
        CutsceneNode n{};
        n.element = element;
        n.type = type;
        n.startMs = at;
        n.param = 0;
        nodes.push_back(n);
        return nodes.back();
    }
    int AddClip(const AnimRole &role)
    {
        clips.push_back(ClipMember(role));
        clipLength.push_back(role.length);
        return (int)clips.size() - 1;
    }
    // A man on his mark playing `clip` from `from` to the end: placed again
    // each time the clip ends, so he keeps moving.
    void Stage(int element, Vec at, float heading, int clip, int32_t from = 0)
    {
        const int32_t len = std::max(200, clipLength[(size_t)clip]);
        for (int32_t t = from; t < endMs; t += len) {
            CutsceneNode &n = Add(element, CUTNODE_PLACE, t);
            n.pos[0] = at.x, n.pos[1] = at.y, n.pos[2] = at.z;
            n.pos2[3] = heading;
            n.param = clip;
        }
    }
    // A camera shot from `from` to `to`: a cut to the first eye, then a
    // drift to the second over the shot.
    void Shot(int32_t from, int32_t to, Vec target, Vec eye, Vec drift, float fov)
    {
        CutsceneNode &cut = Add(CUTELEM_CAMERA, CUTNODE_CAMERA_CUT, from);
        cut.pos[0] = target.x, cut.pos[1] = target.y, cut.pos[2] = target.z;
        cut.pos2[0] = eye.x, cut.pos2[1] = eye.y, cut.pos2[2] = eye.z, cut.pos2[3] = fov;
        cut.word = 0;
        CutsceneNode &move = Add(CUTELEM_CAMERA, CUTNODE_CAMERA_MOVE, from + 40);
        move.pos[0] = target.x, move.pos[1] = target.y, move.pos[2] = target.z;
        move.pos2[0] = eye.x + drift.x, move.pos2[1] = eye.y + drift.y, move.pos2[2] = eye.z + drift.z;
        move.pos2[3] = fov;
        move.word = std::max(40, to - from - 40);
    }
    void Focus(int element, int32_t from, int32_t to, float height = 1.6f)
    {
        CutsceneNode &f = Add(element, CUTNODE_FOCUS, from);
        f.param = -1;
        f.pos2[3] = height;
        Add(element, CUTNODE_FOCUS_END, to);
    }
    void Crowd(int row, int32_t at) { Add(CUTELEM_CROWD, CUTNODE_CROWD_CLIP, at).param = row; }
};

// Cast elements: side 0's k-th man and side 1's.
int Home(int k) { return CUTELEM_CAST_FIRST + k; }
int Away(int k) { return CUTELEM_CAST_FIRST + CUTSCENE_ON_PITCH + k; }
constexpr int kFocusProp = CUTELEM_PROP_FIRST;
constexpr int kReferee = CUTELEM_EXTRA_FIRST;

// Crowd rows the scripts cue.
enum CrowdRow {
    CROWD_ANTICIPATION = 0,
    CROWD_GOAL = 1,
    CROWD_DECISION = 2,     // moved to the other side's reaction by the decision's team
    CROWD_HARD_DECISION = 3,
    CROWD_INJURY = 4,
    CROWD_RESULT = 5,       // moved by the result
    CROWD_SUBSTITUTION = 18, // moved by the incoming man's team
};

// The opening of every script: the focus prop at the centre and the
// camera told of it (the mirror choice keeps that prop on the pitch).
void Open(Cut &c, Vec centre)
{
    CutsceneNode &prop = c.Add(kFocusProp, CUTNODE_SET_POSITION, 0);
    prop.pos[0] = centre.x, prop.pos[1] = centre.y, prop.pos[2] = centre.z;
    c.Add(CUTELEM_CAMERA, CUTNODE_FOCUS_PROP, 0).param = kFocusProp;
}

void Close(Cut &c) { c.Add(CUTELEM_SCRIPT, CUTNODE_END, c.endMs); }

Vec Plus(Vec a, Vec b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }

// Three shots round a centre; the middle one on a man.
void Shots(Cut &c, Vec centre, int closeOn, int variant)
{
    const int32_t t1 = c.endMs / 3, t2 = 2 * c.endMs / 3;
    const float side = (variant % 2) ? -1.0f : 1.0f;
    const Vec look = Plus(centre, {0, 1.2f, 0});
    c.Shot(0, t1, look, Plus(centre, {7.0f * side, 3.5f, -9.0f}), {-2.0f * side, -0.5f, 1.5f}, 42.0f);
    c.Shot(t1, t2, look, Plus(centre, {2.5f * side, 1.7f, -3.5f}), {0.8f * side, 0.1f, 0.4f}, 34.0f);
    c.Focus(closeOn, t1, t2);
    c.Shot(t2, c.endMs, look, Plus(centre, {-6.0f * side, 2.8f, 7.0f}), {1.5f * side, 0.6f, 1.0f}, 48.0f);
}

// The line-up: both teams in a row either side of the halfway line,
// facing the main stand, the camera running along them.
Cut LineUp()
{
    Cut c;
    c.endMs = 6000;
    const Vec centre{0.0f, 0.0f, -20.0f};
    Open(c, centre);
    const int stand = c.AddClip(RoleFor(CLIP_STAND, 0));
    const int idle = c.AddClip(RoleFor(CLIP_IDLE, 1));
    for (int k = 0; k < CUTSCENE_ON_PITCH; k++) {
        c.Stage(Home(k), {-1.1f - 1.1f * (float)k, 0.0f, centre.z}, 270.0f, k % 2 ? idle : stand);
        c.Stage(Away(k), {1.1f + 1.1f * (float)k, 0.0f, centre.z}, 270.0f, k % 2 ? stand : idle);
    }
    // Wide along both rows, in along each team, then their captains.
    const int32_t t1 = 2000, t2 = 4000;
    c.Shot(0, t1, Plus(centre, {0, 1.0f, 0}), Plus(centre, {0.0f, 3.0f, -16.0f}), {0, -0.5f, 2.0f}, 50.0f);
    c.Shot(t1, t2, Plus(centre, {-6.0f, 1.2f, 0}), Plus(centre, {-1.0f, 1.7f, -5.0f}), {-8.0f, 0, 0}, 40.0f);
    c.Shot(t2, c.endMs, Plus(centre, {6.0f, 1.2f, 0}), Plus(centre, {1.0f, 1.7f, -5.0f}), {8.0f, 0, 0}, 40.0f);
    c.Crowd(CROWD_ANTICIPATION, 0);
    return c;
}

// A goal: the scorer (cast slot 0 of his side) celebrates with the ball
// under his arm, team mates join him one by one, the other side stands; the ball in
// the net behind rolls to rest. `end`: +1 scripts at the +x goal, -1 at
// the -x goal (the director mirrors them to the scorer's end).
Cut Goal(int variant, float end)
{
    Cut c;
    c.endMs = 4500 + 250 * (variant % 3);
    const Vec centre{end * (38.0f - (float)(variant % 4)), 0.0f, (float)(variant % 5 - 2) * 6.0f};
    Open(c, centre);
    const int celebrate = c.AddClip(RoleFor(CLIP_CELEBRATE, variant));
    const int joins = c.AddClip(RoleFor(CLIP_CELEBRATE, variant + 1));
    const int idle = c.AddClip(RoleFor(CLIP_IDLE, variant));
    const float facing = end > 0 ? 270.0f : 90.0f;
    c.Stage(Home(0), centre, facing, celebrate);
    for (int k = 1; k <= 3; k++) {
        const Vec at = Plus(centre, {-end * (1.5f + 1.2f * (float)k), 0.0f, (float)(k - 2) * 1.8f});
        c.Stage(Home(k), at, facing, joins, 300 * k);
    }
    for (int k = 0; k < 3; k++) c.Stage(Away(k), Plus(centre, {end * (6.0f + (float)k), 0.0f, 4.0f + 2.0f * (float)k}), 180.0f, idle);
    // The ball under the scorer's arm while he celebrates.
    const float len = (float)c.clipLength[(size_t)celebrate];
    c.ballKeys.push_back(AnimBankWriter_BallTrack(
        {BallKey(0.0f, 18.0f, 20.0f, 15.0f), BallKey(len * 0.5f, 20.0f, 25.0f, 12.0f), BallKey(len, 18.0f, 20.0f, 15.0f)},
        len));
    // The scorer's face: a grin held through the close shot.
    c.morphs.push_back(MorphMember({{(uint32_t)(variant % MORPHKEYS_KINDS), {{0.0f, 0.0f}, {300.0f, 1.0f}, {2500.0f, 1.0f}, {3000.0f, 0.0f}}},
                                    {(uint32_t)((variant + 7) % MORPHKEYS_KINDS), {{0.0f, 0.0f}, {500.0f, 0.6f}, {2000.0f, 0.0f}}}}));
    c.Add(Home(0), CUTNODE_MORPH, c.endMs / 3).param = 0;
    // He looks up to the crowd and back (raw data of the celebration clip).
    c.raws.push_back(RawMember({{0.0f, 0.0f, 0.0f}, {400.0f, 0.4f, 0.3f}, {len, 0.0f, 0.0f}}));
    Shots(c, centre, Home(0), variant);
    c.Crowd(CROWD_GOAL, 0);
    return c;
}

// A free ball rolling into the net and settling (centimetres, the
// cutscene's frame).
std::string NetBall(float end)
{
    const float x = end * 5200.0f;
    return AnimBankWriter_BallTrack({BallKey(0.0f, x, 11.0f, 0.0f), BallKey(600.0f, x + end * 150.0f, 11.0f, 40.0f),
                                     BallKey(1400.0f, x + end * 200.0f, 11.0f, 60.0f)},
                                    1400.0f);
}

// A decision of the referee's (cards, offside): the offender (cast slot 0)
// and the referee face each other, the referee reacts (shows the card or
// signals), a victim or two players round them.
Cut Decision(int category, int variant, int row)
{
    Cut c;
    c.endMs = 4000 + 300 * (variant % 3);
    const Vec centre{0.0f, 0.0f, 0.0f};
    Open(c, centre);
    const int react = c.AddClip(RoleFor(CLIP_REACT, variant + category));
    const int idle = c.AddClip(RoleFor(CLIP_IDLE, variant));
    const int stand = c.AddClip(RoleFor(CLIP_STAND, variant));
    c.Stage(Home(0), centre, 90.0f, idle);
    c.Stage(kReferee, Plus(centre, {1.6f, 0.0f, 0.3f}), 270.0f, react);
    c.Stage(Home(1), Plus(centre, {-2.5f, 0.0f, 2.0f}), 60.0f, stand);
    c.Stage(Away(0), Plus(centre, {0.5f, 0.0f, -2.5f}), 20.0f, idle);
    c.Stage(Away(1), Plus(centre, {3.5f, 0.0f, -1.5f}), 300.0f, stand);
    // The close shot is the referee's.
    Shots(c, centre, kReferee, variant);
    c.Crowd(row, 200);
    // Shake the wide shot a little on a red card.
    if (category == CUTCAT_RED_CARD) {
        CutsceneNode &on = c.Add(CUTELEM_CAMERA, CUTNODE_CAMERA_SHAKE, 100);
        on.pos[0] = 0.2f;
        on.flag72 = 1;
        c.Add(CUTELEM_CAMERA, CUTNODE_CAMERA_SHAKE, 900).flag72 = 0;
    }
    return c;
}

// Men on the pitch round a centre: the focus man (cast slot 0) and a few
// others, for the remaining categories.
Cut Group(int variant, Vec centre, int focusKind, int row, int32_t endMs)
{
    Cut c;
    c.endMs = endMs;
    Open(c, centre);
    const int main = c.AddClip(RoleFor(focusKind, variant));
    const int idle = c.AddClip(RoleFor(CLIP_IDLE, variant + 2));
    const int stand = c.AddClip(RoleFor(CLIP_STAND, variant + 1));
    c.Stage(Home(0), centre, 90.0f, main);
    c.Stage(Home(1), Plus(centre, {-2.0f, 0.0f, 1.5f}), 90.0f, idle);
    c.Stage(Home(2), Plus(centre, {-2.0f, 0.0f, -1.5f}), 90.0f, stand);
    c.Stage(Away(0), Plus(centre, {3.0f, 0.0f, 1.0f}), 270.0f, idle);
    c.Stage(Away(1), Plus(centre, {4.0f, 0.0f, -2.0f}), 270.0f, stand);
    Shots(c, centre, Home(0), variant);
    c.Crowd(row, 0);
    return c;
}

// A substitution at the halfway line: the man going off (cast slot 1)
// beside the man coming on (cast slot 2) at the touchline.
Cut Substitution(int category, int variant)
{
    Cut c;
    c.endMs = 4000;
    const Vec centre{0.0f, 0.0f, -32.0f};
    Open(c, centre);
    const int walk = c.AddClip(RoleFor(category == CUTCAT_SUBSTITUTION_INJURED ? CLIP_REACT : CLIP_IDLE, variant + 3));
    const int stand = c.AddClip(RoleFor(CLIP_STAND, variant));
    c.Stage(Home(1), Plus(centre, {-2.0f, 0.0f, 2.0f}), 200.0f, walk);
    c.Stage(Home(2), Plus(centre, {1.0f, 0.0f, -1.0f}), 0.0f, stand);
    Shots(c, centre, Home(2), variant);
    c.Crowd(CROWD_SUBSTITUTION, 0);
    return c;
}

Cut Build(int category, int variant)
{
    Cut c;
    switch (category) {
    case CUTCAT_LINE_UP: c = LineUp(); break;
    case CUTCAT_GOAL_A: c = Goal(variant, 1.0f); break;
    case CUTCAT_GOAL_B: {
        c = Goal(variant, -1.0f);
        // Some goal cutscenes show the ball settling in the net first.
        if (variant % 2 == 1) {
            c.freeBalls.push_back(NetBall(-1.0f));
            c.Add(CUTELEM_BALL, CUTNODE_PLACE, 0).param2 = 0;
        }
        break;
    }
    case CUTCAT_YELLOW_CARD:
    case CUTCAT_SECOND_YELLOW: c = Decision(category, variant, CROWD_DECISION); break;
    case CUTCAT_RED_CARD: c = Decision(category, variant, CROWD_HARD_DECISION); break;
    case CUTCAT_OFFSIDE: c = Decision(category, variant, CROWD_DECISION); break;
    // The offender's own area: the director mirrors the script unless his
    // side attacks towards +x.
    case CUTCAT_PENALTY: c = Group(variant, {-40.0f, 0.0f, 0.0f}, CLIP_REACT, CROWD_DECISION, 4000); break;
    case CUTCAT_INJURY: c = Group(variant, {0.0f, 0.0f, 0.0f}, CLIP_REACT, CROWD_INJURY, 4000); break;
    case CUTCAT_SHOOTOUT_GOAL: c = Goal(variant, -1.0f); break;
    case CUTCAT_WINNER: c = Group(variant, {0.0f, 0.0f, 0.0f}, CLIP_CELEBRATE, CROWD_RESULT, 5000); break;
    case CUTCAT_SUBSTITUTION:
    case CUTCAT_SUBSTITUTION_INJURED: c = Substitution(category, variant); break;
    default: c = Group(variant, {0.0f, 0.0f, 0.0f}, CLIP_IDLE, CROWD_ANTICIPATION, 4000); break;
    }
    c.category = category;
    c.variant = variant;
    Close(c);
    return c;
}

// Every category and variant the director can ask for.
struct Wanted {
    int category, first, last;
};
const Wanted kWanted[] = {
    {CUTCAT_YELLOW_CARD, 1, 3},  {CUTCAT_RED_CARD, 1, 3},     {CUTCAT_SECOND_YELLOW, 2, 2},
    {CUTCAT_SUBSTITUTION, 1, 2}, {CUTCAT_SUBSTITUTION_INJURED, 1, 1}, {CUTCAT_INJURY, 1, 1},
    {CUTCAT_GOAL_A, 1, 2},       {CUTCAT_SHOOTOUT_GOAL, 2, 3}, {CUTCAT_PENALTY, 1, 1},
    {CUTCAT_25, 1, 1},           {CUTCAT_OFFSIDE, 3, 3},      {CUTCAT_GOAL_B, 1, 13},
    {CUTCAT_LINE_UP, 1, 1},      {CUTCAT_WINNER, 1, 1},
};

std::string MemberName(int category, int variant, const char *ext)
{
    char name[24];
    snprintf(name, sizeof name, "%.2d_%.2d%s", category, variant, ext);
    return name;
}

std::string ScriptBytes(const Cut &c)
{
    std::string b;
    for (const CutsceneNode &n : c.nodes) b += NodeBytes(n);
    return b;
}

// The members of every cutscene, each script first, then its members by type.
std::vector<BigWriterEntry> Members(const std::vector<Cut> &cuts)
{
    std::vector<BigWriterEntry> out;
    for (const Cut &c : cuts) {
        out.push_back({MemberName(c.category, c.variant, ".cut"), ScriptBytes(c)});
        for (const std::string &m : c.clips) out.push_back({MemberName(c.category, c.variant, ".cak"), m});
        for (const std::string &m : c.morphs) out.push_back({MemberName(c.category, c.variant, ".mok"), m});
        for (const std::string &m : c.ballKeys) out.push_back({MemberName(c.category, c.variant, ".kfe"), m});
        for (const std::string &m : c.freeBalls) out.push_back({MemberName(c.category, c.variant, ".kfc"), m});
        for (const std::string &m : c.raws) out.push_back({MemberName(c.category, c.variant, ".dat"), m});
    }
    return out;
}

// ---- the read-back -------------------------------------------------------------------

int g_loadedCounts[CUTSCENE_MEMBER_TYPES];
int g_loadedCalls;

// The player's loaded callback: notes what was placed and ends the load
// (no match runs here to play it in).
void OnLoaded()
{
    g_loadedCalls++;
    for (int t = 0; t < CUTSCENE_MEMBER_TYPES; t++) g_loadedCounts[t] = Cutscene_GetLoadedCount(t);
    Cutscene_Stop();
}

bool Fail(const Cut &c, const char *why)
{
    fprintf(stderr, "cutscenegen: %s: %s\n", MemberName(c.category, c.variant, ".cut").c_str(), why);
    return false;
}

// Each member's own reader, and the script bound against what the
// cutscene holds with no node left out.
bool CheckMembers(const Cut &c)
{
    for (const std::string &m : c.clips) {
        AnimClipRelocated clip{};
        if (AnimClip_Relocate(m.data(), (uint32_t)m.size(), &clip) != ANIMCLIP_OK) return Fail(c, "a clip does not relocate");
        BankAnim anim{};
        if (!clip.parts[0] || BankAnim_Parse(&anim, clip.parts[0], clip.partSizes[0]) != BANKANIM_OK)
            return Fail(c, "a clip's animation does not parse");
        if (std::fabs(BankAnim_GetDuration(&anim) - (float)clip.lengthMs) > 0.5f) return Fail(c, "a clip's length is not its animation's");
    }
    for (const std::string &m : c.morphs) {
        MorphKeyTable table{};
        if (MorphKeys_Bind(m.data(), (uint32_t)m.size(), &table) != MORPHKEYS_OK || table.bound == 0)
            return Fail(c, "morph keys do not bind");
    }
    for (const std::string &m : c.raws)
        if (Man_ApplyCutsceneData(m.data(), (uint32_t)m.size(), nullptr, 0.0f) != MAN_CUTSCENE_DATA_OK)
            return Fail(c, "raw data the man's reader refuses");
    if (c.ballKeys.size() > c.clips.size() || c.raws.size() > c.clips.size()) return Fail(c, "a ball track or raw data without its clip");
    const CutsceneBindLimits limits = {(int)c.clips.size(), (int)c.morphs.size(), (int)c.freeBalls.size()};
    static CutsceneScript script;
    const std::string bytes = ScriptBytes(c);
    if (CutsceneScript_Bind((const uint8_t *)bytes.data(), (uint32_t)bytes.size(), limits, &script) != CUTBIND_OK)
        return Fail(c, "the script does not bind");
    if (script.skipped != 0 || script.count != (int)c.nodes.size()) return Fail(c, "a node is left out");
    if (script.endMs != c.endMs) return Fail(c, "the end node is not the cutscene's end");
    for (int i = 0; i < script.count; i++) {
        const CutsceneNode &a = script.nodes[i], &b = c.nodes[(size_t)i];
        if (a.element != b.element || a.type != b.type || a.startMs != b.startMs || a.param != b.param ||
            a.param2 != b.param2 || a.word != b.word || a.flag72 != b.flag72 || a.flag76 != b.flag76 ||
            memcmp(a.pos, b.pos, sizeof a.pos) != 0 || memcmp(a.pos2, b.pos2, sizeof a.pos2) != 0)
            return Fail(c, "a node does not read back as written");
    }
    return true;
}

// The archive opened and sized by the player, and every cutscene loaded
// through it with every member placed.
bool ReadBack(const std::string &dataFolder, const std::vector<Cut> &cuts)
{
    // The file layers stand on the engine's heap (the archive's directory).
    Destruct_Init(nullptr);
    SystemParams sp;
    System_GetDefaults(&sp);
    System_Init(&sp);
    HeapParams hp;
    Heap_GetDefaults(&hp);
    hp.arenaSize = 1u << 20;
    Heap_Init(&hp);
    File_Init(nullptr);
    BigFile_Init(nullptr);
    File_SetDataFolder(dataFolder.c_str());
    System_SetFileRoot(FILE_ROOT_DATA);
    const int opened = Cutscene_LoadArchive(1);
    if (opened != 0) {
        fprintf(stderr, "cutscenegen: the player does not load the archive (%d)\n", opened);
        return false;
    }
    bool ok = true;
    for (const Cut &c : cuts) {
        if (!Cutscene_HasScript(c.category, c.variant)) {
            ok = Fail(c, "the player does not find it");
            continue;
        }
        g_loadedCalls = 0;
        for (int &n : g_loadedCounts) n = 0;
        if (Cutscene_Play(c.category, c.variant, OnLoaded, 0) != 1) {
            ok = Fail(c, "the player does not start it");
            continue;
        }
        for (int i = 0; i < 1000 && Cutscene_IsLoading(); i++) {
            File_PollAsync();
            Cutscene_Update();
        }
        const size_t want[CUTSCENE_MEMBER_TYPES] = {1, c.clips.size(), c.morphs.size(), c.ballKeys.size(), c.freeBalls.size(), c.raws.size()};
        bool placed = g_loadedCalls == 1 && Cutscene_GetLoadResult() == CUTLOAD_OK;
        for (int t = 0; t < CUTSCENE_MEMBER_TYPES; t++) placed = placed && g_loadedCounts[t] == (int)want[t];
        if (!placed) ok = Fail(c, "the player does not load every member");
    }
    Cutscene_LoadArchive(0);
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: cutscenegen <data folder>\n");
        return 2;
    }
    printf("cutscenegen: building the cutscenes\n");
    fflush(stdout);
    std::vector<Cut> cuts;
    for (const Wanted &w : kWanted)
        for (int v = w.first; v <= w.last; v++) cuts.push_back(Build(w.category, v));
    bool ok = true;
    for (const Cut &c : cuts) ok = CheckMembers(c) && ok;
    if (!ok) return 1;
    std::string error;
    const std::vector<uint8_t> image = BigWriter_Build(Members(cuts), 1, &error);
    if (image.empty()) {
        fprintf(stderr, "cutscenegen: %s\n", error.c_str());
        return 1;
    }
    const std::string path = std::string(argv[1]) + "/" + kArchive;
    if (!BigWriter_WriteFile(path, image, &error)) {
        fprintf(stderr, "cutscenegen: %s: %s\n", kArchive, error.c_str());
        return 1;
    }
    printf("cutscenegen: reading %zu cutscenes back through the player\n", cuts.size());
    fflush(stdout);
    if (!ReadBack(argv[1], cuts)) {
        remove(path.c_str());
        return 1;
    }
    printf("cutscenegen: %s written (%zu cutscenes, %zu bytes)\n", kArchive, cuts.size(), image.size());
    return 0;
}
