// animgen: the default animation set. From the role catalogue it builds
// every clip procedurally on the footballer skeleton and writes the match
// and front-end bank files, the ball tracks, the facing tracks with their
// raise windows, the morph files and the cutscene morphs into the data
// folder; with --props it writes the property rows and the move list as a
// C++ source for the game. The output depends on nothing but this program.
//
//   animgen <data folder>        the files under <data folder>/actions
//   animgen --props <file.cpp>   the property rows and move list
#include "game/characters/AnimFlagBits.h"
#include "game/characters/AnimFlags.h"
#include "game/characters/AnimIdRuns.h"
#include "tools/animbank/AnimBankWriter.h"
#include "tools/datagen/anim/AnimCatalogue.h"
#include "tools/datagen/anim/AnimMotion.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kMatchSlots = 1086;
constexpr int kFrontEndSlots = 42;
constexpr float kPi = 3.14159265f;

// ---- ball tracks ------------------------------------------------------------------------
bool HasBall(const AnimRole &r) { return r.contact > 0 || r.followUp == 1; }

// `keep`: the animation traps the ball at its contact without kicking it
// (the first-contact property without the kick's), so the ball stays with
// the man from the contact to the end. A single contact key would make the
// second contact the first, and the carry between them would never move it.
std::vector<AnimBankWriterBallKey> BallTrack(const AnimRole &r, bool keep)
{
    const float tc = (float)r.contact, D = (float)r.length;
    auto key = [](float t, float x, float y, float z) {
        AnimBankWriterBallKey k{};
        k.time = t;
        k.x = x;
        k.y = y;
        k.z = z;
        return k;
    };
    float before = std::max(20.0f, tc - 100.0f), after = std::min(D - 20.0f, tc + 80.0f);
    std::vector<AnimBankWriterBallKey> k;
    if (r.followUp == 1) {
        // A keyed save's hold: the ball stays gathered at the chest, where
        // the save's track left it, from the first frame to the last.
        return {key(0.0f, 0.0f, 60.0f, 30.0f), key(D * 0.5f, 0.0f, 55.0f, 32.0f), key(D, 0.0f, 60.0f, 30.0f)};
    }
    if (r.touch) {
        // A touch: the ball rolls in to the foot and is pushed on along the
        // ground, one contact for the trap and the push.
        return {key(before, r.ballX, r.ballY, r.ballZ + 30.0f), key(tc, r.ballX, r.ballY, r.ballZ),
                key(after, r.ballX * 0.5f, r.ballY, r.ballZ + 120.0f)};
    }
    switch (r.family) {
    case FAM_THROWIN:
    case FAM_GK_DISTRIB:
        // In the hands from the start, released at the contact.
        k = {key(0.0f, 0, r.ballY - 15.0f, -10.0f), key(tc, r.ballX, r.ballY, r.ballZ),
             key(after, r.ballX, r.ballY + 20.0f, r.ballZ + 220.0f)};
        break;
    case FAM_GK_SAVE: {
        // The keeper's hands meet the ball at the role's height above the
        // ground: the track is kept relative to the root, which stands at
        // its rest height plus the save's lift.
        AnimRole h = r;
        h.ballY = r.ballY - ANIMMOTION_ROOT_REST_HEIGHT - AnimMotion_LiftAt(r, tc);
        const AnimRole &r = h;
        if (r.holds) {
            // Caught at the reach point and gathered to the chest.
            k = {key(before, r.ballX, r.ballY, r.ballZ + 400.0f), key(tc, r.ballX, r.ballY, r.ballZ),
                 key(after, r.ballX * 0.5f, r.ballY * 0.5f + 40.0f, 40.0f), key(D, 0.0f, 60.0f, 30.0f)};
        } else {
            // Parried wide.
            k = {key(before, r.ballX, r.ballY, r.ballZ + 400.0f), key(tc, r.ballX, r.ballY, r.ballZ),
                 key(tc + 40.0f, r.ballX * 1.25f, r.ballY + 20.0f, r.ballZ + 60.0f),
                 key(after + 40.0f, r.ballX * 1.6f, r.ballY + 40.0f, r.ballZ + 160.0f)};
        }
        break;
    }
    case FAM_RECEIVE:
        k = {key(before, r.ballX, r.ballY, r.ballZ + 150.0f), key(tc, r.ballX, r.ballY, r.ballZ),
             key(D, 0.0f, r.ballY, 45.0f)};
        break;
    case FAM_RUN:
        // A run onto a ball: the foot meets it and it stays at his feet to
        // the run's end. The last key at the end keeps the second contact
        // there, so the ball is carried the whole way, not left where met.
        k = {key(before, r.ballX, r.ballY, r.ballZ + 60.0f), key(tc, r.ballX, r.ballY, r.ballZ),
             key(D, 0.0f, r.ballY, r.ballZ + 5.0f)};
        break;
    case FAM_TACKLE:
        k = {key(before, r.ballX, r.ballY, r.ballZ + 60.0f), key(tc, r.ballX, r.ballY, r.ballZ),
             key(after, r.ballX + 60.0f, r.ballY, r.ballZ + 120.0f)};
        break;
    default: // kicks and headers: the ball comes in and leaves forward
        k = {key(before, r.ballX, r.ballY, r.ballZ + 60.0f), key(tc, r.ballX, r.ballY, r.ballZ),
             key(after, r.ballX, r.ballY + 30.0f, r.ballZ + 250.0f)};
        break;
    }
    if (keep && k.size() == 3 && k[0].time > 0.0f && k[2].time < D) k[2] = key(D, r.ballX, r.ballY, r.ballZ);
    return k;
}

// ---- facing tracks ---------------------------------------------------------------------------
AnimBankWriterFacing Facing(const AnimRole &r)
{
    AnimBankWriterFacing f;
    for (int i = 0; i <= 4; i++) {
        int ms = r.length * i / 4;
        f.keys.push_back({ANIMMOTION_REST_HEADING + AnimMotion_HeadingAt(r, (float)ms / (float)r.length), ms});
    }
    if (const int peak = AnimMotion_RaisePeak(r)) {
        f.windowStart = std::max(0, peak - 240);
        f.windowPeak = peak;
        f.windowEnd = std::min(r.length, peak + 240);
    }
    return f;
}

// ---- slots -------------------------------------------------------------------------------------
int SlotToId(int slot)
{
    for (const AnimIdRun &run : kAnimIdRuns)
        if (slot >= run.slot && slot <= run.slot + (run.last - run.first)) return run.first + (slot - run.slot);
    return -1;
}

std::vector<AnimRole> Roles(int frontEnd)
{
    std::vector<AnimRole> roles;
    int n = frontEnd ? kFrontEndSlots : kMatchSlots;
    for (int s = 0; s < n; s++)
        roles.push_back(frontEnd ? AnimCatalogue_FrontEndRole(s) : AnimCatalogue_MatchRole(SlotToId(s)));
    return roles;
}

int16_t StartPose(const AnimRole &r)
{
    if (r.family == FAM_RUN) return 3;
    return (r.family == FAM_STAND || r.family == FAM_IDLE) ? 1 : 0;
}
int16_t EndPose(const AnimRole &r)
{
    // A cycle starts on the right foot and ends on the left.
    if (r.family == FAM_RUN) return 2;
    return (r.family == FAM_STAND || r.family == FAM_IDLE) ? 1 : 0;
}

struct SetFiles {
    std::vector<uint8_t> bank, table, facing, morph, balls;
};

bool TrapsWithoutKick(int slot);

SetFiles BuildSet(int frontEnd)
{
    std::vector<AnimRole> roles = Roles(frontEnd);
    std::vector<AnimBankWriterAnim> anims;
    std::vector<AnimBankWriterClip> clips;
    std::vector<AnimBankWriterSlot> slots;
    std::vector<int32_t> facingSlots, ballSlots, morphSlots;
    std::vector<AnimBankWriterFacing> facing;
    std::vector<std::vector<AnimBankWriterBallKey>> tracks;
    std::vector<float> ends;
    for (size_t s = 0; s < roles.size(); s++) {
        const AnimRole &r = roles[s];
        anims.push_back(AnimMotion_BuildClip(r));
        AnimBankWriterClip clip{(int16_t)s, {}, {}};
        // Cut-in moments: foot-downs of a cycle, else late in the clip.
        if (r.family == FAM_RUN) clip.events2 = {(int16_t)(r.length / 2), (int16_t)r.length};
        else clip.events2 = {(int16_t)(r.length * 3 / 4)};
        clip.events3 = {(int16_t)(r.contact > 0 ? std::min(r.length, r.contact + 120) : r.length * 3 / 4)};
        clips.push_back(clip);
        slots.push_back({r.length, {{(int16_t)s, 0, (int16_t)r.length, StartPose(r), EndPose(r)}}});
        facingSlots.push_back((int32_t)facing.size());
        facing.push_back(Facing(r));
        morphSlots.push_back(-1);
        if (HasBall(r)) {
            ballSlots.push_back((int32_t)s);
            tracks.push_back(BallTrack(r, !frontEnd && TrapsWithoutKick((int)s)));
            ends.push_back((float)r.length);
        }
    }
    SetFiles f;
    f.bank = AnimBankWriter_Bank(anims);
    f.table = AnimBankWriter_Table(clips, slots);
    f.facing = AnimBankWriter_Facing(facingSlots, facing);
    f.morph = AnimBankWriter_Morph(morphSlots, {});
    f.balls = AnimBankWriter_BallTracks(ballSlots, tracks, ends);
    return f;
}

// The 13 cutscene face morphs: a few targets eased in and out each.
std::vector<std::string> Cutscenes()
{
    std::vector<std::string> out;
    for (int i = 0; i < 13; i++) {
        std::string s;
        for (int t = 0; t < 2; t++) {
            uint16_t target = (uint16_t)((i * 3 + t * 7) % 35);
            int16_t n = 3;
            s.append(reinterpret_cast<const char *>(&target), 2);
            s.append(reinterpret_cast<const char *>(&n), 2);
            const int16_t keys[3][4] = {{0, 0, 0, 0}, {400, (int16_t)(256 + 16 * i), 0, 0}, {1200, 0, 0, 0}};
            s.append(reinterpret_cast<const char *>(keys), sizeof(keys));
        }
        out.push_back(s);
    }
    return out;
}

bool WriteFile(const std::string &path, const std::vector<uint8_t> &bytes)
{
    FILE *f = fopen(path.c_str(), "wb");
    if (!f) {
        fprintf(stderr, "animgen: cannot write %s\n", path.c_str());
        return false;
    }
    bool ok = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    ok = fclose(f) == 0 && ok;
    if (!ok) fprintf(stderr, "animgen: cannot write %s\n", path.c_str());
    return ok;
}

int WriteBank(const std::string &dir)
{
    const std::string a = dir + "/actions/";
    printf("animgen: match set (%d slots)\n", kMatchSlots);
    fflush(stdout);
    SetFiles m = BuildSet(0);
    printf("animgen: front-end set (%d slots)\n", kFrontEndSlots);
    fflush(stdout);
    SetFiles fe = BuildSet(1);
    std::vector<uint8_t> cs = AnimBankWriter_Cutscene(Cutscenes());
    bool ok = WriteFile(a + "anim44.b64", m.bank) && WriteFile(a + "anim44.xxx", m.table) &&
              WriteFile(a + "AnimData.big", m.facing) && WriteFile(a + "MorpData.b64", m.morph) &&
              WriteFile(a + "ballanim.b64", m.balls) && WriteFile(a + "animFE44.b64", fe.bank) &&
              WriteFile(a + "animFE44.xxx", fe.table) && WriteFile(a + "AnFEData.big", fe.facing) &&
              WriteFile(a + "MoFEData.b64", fe.morph) && WriteFile(a + "ballanFE.b64", fe.balls) &&
              WriteFile(a + "CSMokDat.b64", cs);
    return ok ? 0 : 1;
}

// ---- property rows ---------------------------------------------------------------------------
struct PropRow {
    int id, playMode, p22, p23;
    float r79, r81;
    int v84, d27, d28;
    uint8_t flags[12];
};

struct FlagCount {
    int property, count;
};
// How many animations carry each flag property.
const FlagCount kCounts[] = {
    {3, 454}, {5, 351}, {6, 372}, {7, 361}, {8, 2}, {9, 91}, {10, 43}, {11, 5}, {12, 7}, {13, 37}, {14, 325},
    {15, 6}, {16, 14}, {17, 12}, {18, 2}, {19, 9}, {20, 22}, {21, 165}, {24, 65}, {25, 91}, {26, 846}, {29, 6},
    {30, 50}, {31, 6}, {32, 1}, {33, 1}, {34, 1}, {35, 1}, {36, 4}, {37, 3}, {38, 3}, {39, 159}, {40, 167},
    {41, 34}, {42, 128}, {43, 47}, {45, 2}, {46, 27}, {47, 19}, {48, 4}, {49, 212}, {50, 31}, {51, 21},
    {52, 20}, {53, 3}, {54, 3}, {55, 3}, {56, 28}, {57, 63}, {58, 111}, {59, 20}, {60, 54}, {61, 62}, {62, 130},
    {64, 1}, {65, 6}, {66, 26}, {67, 15}, {68, 15}, {69, 25}, {70, 43}, {71, 34}, {72, 48}, {73, 15}, {74, 89},
    {75, 2}, {76, 989}, {77, 9}, {78, 132}, {80, 10}, {82, 1}, {83, 25}, {85, 993}, {99, 953}, {100, 44},
    {101, 2}};

bool IsListSave(int id)
{
    for (int s : kAnimCatalogueSaves)
        if (s == id) return true;
    return false;
}
bool IsHoldFollowUp(int id)
{
    for (int i = 0; i < 31; i++)
        if (kAnimCatalogueSaveFollowUps[i] == id) return true;
    return false;
}
bool IsSaveFollowUp(int id)
{
    for (int s : kAnimCatalogueSaveFollowUps)
        if (s == id) return true;
    return false;
}
bool IsMeetingRun(int id)
{
    for (int k : kAnimCatalogueMeetingRuns)
        if (k == id) return true;
    return false;
}
bool IsSmother(int id) { return id == kAnimCatalogueSmothers[0] || id == kAnimCatalogueSmothers[1]; }

// The families a property is meant for; they are served first.
bool Prefers(int property, const AnimRole &r)
{
    AnimFamily f = r.family;
    bool keeper = f == FAM_GK_SAVE || f == FAM_GK_MOVE || f == FAM_GK_DISTRIB;
    switch (property) {
    case 3: return f == FAM_STAND || f == FAM_IDLE || f == FAM_RUN || f == FAM_STEP || f == FAM_TURN;
    case 5: case 6: return f == FAM_KICK || f == FAM_TACKLE || f == FAM_FALL || f == FAM_HEADER || f == FAM_GK_SAVE;
    case 7: case 14: case 39: return f == FAM_RUN || f == FAM_RECEIVE || f == FAM_STEP || f == FAM_TURN;
    case 9: return f == FAM_STAND || f == FAM_IDLE;
    case 10: return f == FAM_TURN;
    case 13: case 43: case 52: return f == FAM_RECEIVE;
    // Busy animations stop the keeper planner: never a save or a keeper move.
    case 21: case 51: return f == FAM_GETUP || f == FAM_FALL || f == FAM_REACT || f == FAM_CELEBRATE;
    case 58: return f == FAM_KICK;
    case 25: case 40: case 42: case 49: return f == FAM_KICK;
    case 30: case 100: case 45: return f == FAM_TACKLE;
    case 46: case 47: return f == FAM_FALL;
    case 57: return f == FAM_GK_DISTRIB || (f == FAM_GK_SAVE && r.holds);
    case 56: case 59: case 60: case 61: case 62: case 77:
    case 66: case 67: case 68: case 69: case 70: case 71: case 72: case 73: case 74: case 75:
        return f == FAM_GK_SAVE;
    case 76: case 85: case 99: case 26: return !keeper;
    case 78: return f == FAM_IDLE || f == FAM_CELEBRATE || f == FAM_REACT;
    default: return false;
    }
}

// The properties the shielding duel reads off its animations.
bool IsShieldProperty(int property)
{
    switch (property) {
    case 9: case 14: case 31: case 36: case 40: case 45: case 53: case 54: case 99: return true;
    default: return false;
    }
}
bool Pinned(int property, const AnimRole &r);

// Properties a family must never carry (a run that is not interruptible
// is fine; a standing animation that clears the touch state is not).
bool Refuses(int property, const AnimRole &r)
{
    // A meeting run keeps the ball it meets: never a kick, and its track is
    // a contact.
    if (IsMeetingRun(r.id) && (property == ANIMPROP_BALL_CONTACT || property == ANIMPROP_NOT_A_CONTACT))
        return true;
    // A recovery never classes as one itself, so it cannot start another.
    if (AnimCatalogue_IsRecovery(r.id) && (property == 20 || property == 30)) return true;
    // A shielding animation carries the duel's properties only where stated.
    if (r.family == FAM_SHIELD && IsShieldProperty(property) && !Pinned(property, r)) return true;
    // A turn on the spot plays through: a man posted his run turn every
    // frame would otherwise cut it at once and never come round.
    if (property == ANIMPROP_INTERRUPTIBLE && r.family == FAM_TURN && r.forward <= 10.0f) return true;
    switch (property) {
    case 62: return r.family != FAM_GK_SAVE && !IsSaveFollowUp(r.id);
    case 56: return r.family != FAM_GK_SAVE || r.holds; // the saves that push the ball away
    case 59: return r.family != FAM_GK_SAVE || (IsListSave(r.id) && r.ballY >= 80.0f); // low saves
    case 60: return r.family != FAM_GK_SAVE;
    case 61: return r.family != FAM_GK_SAVE || (IsListSave(r.id) && !r.holds); // never a save that pushes away
    case 69: return IsListSave(r.id) && r.ballY < 80.0f;  // high saves are never low ones
    case 70: return IsListSave(r.id) && r.ballY >= 150.0f;
    case 58: return r.family != FAM_KICK; // only shooting animations
    // The keeper's stances and steps travel only as far as the move table
    // stretches them: an option's reach box would let a stance that stands
    // still carry him a metre or more. (Its count leaves the three keeper
    // moves that once drew it out, so no other animation changes.)
    case 50: return r.family == FAM_GK_MOVE;
    case 21: case 51:
        return r.family == FAM_GK_SAVE || r.family == FAM_GK_MOVE || r.family == FAM_STAND || r.family == FAM_STEP ||
               IsListSave(r.id) || IsSaveFollowUp(r.id);
    case 9: return r.family != FAM_STAND && r.family != FAM_IDLE && r.family != FAM_REACT && r.family != FAM_GK_MOVE;
    case 13: return r.family != FAM_RECEIVE; // receives that the challenge reaction may choose
    case 25: return r.family != FAM_KICK;    // the pass animations
    case 11: case 12: case 15: case 41: return true; // only the class samples below
    // The walk, back-walk, side-step and turn-back classes of the move
    // choice: a run or turning run is none of them.
    case 16: case 17: case 18: case 19: return r.family == FAM_RUN || r.family == FAM_TURN;
    default: return false;
    }
}

// Animations a property is stated for: the standing animation is the
// sample of the standing class; the keeper's properties follow the
// planner's zone table: every save, follow-up and smother is a save
// animation; the saves that push the ball away carry 56, the catches and
// holds 57, the low saves at a holder's feet 59, the saves going down for a
// loose ball 60 (near an opponent) and 61 (free: the catches only), and the
// diving, high and low saves 67, 69 and 70.
bool Pinned(int property, const AnimRole &r)
{
    const int id = r.id;
    if (property == 9) return id == 908;
    // The keeper's ball-in-hands animations, and only they.
    if (property == 55) {
        for (int k : kAnimCatalogueBallInHands)
            if (k == id) return true;
        return false;
    }
    // A dribble touch runs on to its contact when the stick stays where it
    // was: it needs no dribble turn (which would start it again every frame).
    if (property == 49 && r.touch) return true;
    // The standing animation, and the keeper's stances and moves that save
    // execution re-selects at any moment (the move table's keyed entries):
    // they can be left at once, so a save or a new move cuts in.
    if (property == 3) {
        for (int k : kAnimCatalogueKeeperKeyedMoves)
            if (k == id) return true;
        return id == 908;
    }
    // The shielding duel: the stance turns the ball man's back (31) and
    // shields (14); the challenger's push carries the contest (36); held
    // off and round are followed up (53, 54); the positive bearings play
    // them mirrored (99).
    // The recoveries' mirrored moves take effect.
    if (property == 99 && AnimCatalogue_IsRecovery(id)) return true;
    const int shield = AnimCatalogue_ShieldFamily(id);
    if (shield >= 0 && IsShieldProperty(property)) {
        switch (property) {
        case 31: case 14: return shield == ANIMSHIELD_STANCE;
        case 36: return shield == ANIMSHIELD_CONTEST;
        case 53: return shield == ANIMSHIELD_HELD;
        case 54: return shield == ANIMSHIELD_ROUND;
        case 99: return true;
        default: return false;
        }
    }
    // The slides are served first with the slide's properties.
    if (property == ANIMPROP_CONTACT_TIMED || property == ANIMPROP_BUSY) {
        for (int s : AnimCatalogue_SlideAnims())
            if (s == id) return true;
    }
    const bool save = IsListSave(id);
    const bool low = r.ballY < 80.0f, high = r.ballY >= 150.0f;
    switch (property) {
    case 62: return save || IsSaveFollowUp(id) || IsSmother(id);
    case 56: return save && !r.holds;
    case 57: return (save && r.holds) || IsHoldFollowUp(id);
    case 59: case 70: return save && low;
    case 60: return save && !high;
    // A loose ball nobody is near is gathered, never pushed away.
    case 61: return save && !high && r.holds;
    case 67: return save && r.side != 0.0f;
    case 69: return save && high;
    case 58: return id == 929; // the strike every shot plays
    default: return false;
    }
}

uint32_t Mix(uint32_t x)
{
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

int DirectionCode(float forward, float side)
{
    if (fabsf(forward) < 1.0f && fabsf(side) < 1.0f) return 16;
    // Game z is minus bank x; code 8 is straight ahead on the mirror axis.
    float a = atan2f(-side, forward);
    int c = 8 + (int)lroundf(a / (kPi / 8.0f));
    return c < 1 ? 1 : (c > 15 ? 15 : c);
}

void SetFlag(PropRow &row, int property, bool on)
{
    for (const AnimFlagBit &b : kAnimFlagBits)
        if (b.property == property) {
            if (on) row.flags[b.byte] = (uint8_t)(row.flags[b.byte] | b.mask);
            else row.flags[b.byte] = (uint8_t)(row.flags[b.byte] & ~b.mask);
        }
}

std::vector<PropRow> PropertyRows()
{
    std::vector<AnimRole> roles = Roles(0);
    std::vector<PropRow> rows(kMatchSlots + 1);
    auto slotOf = [](int id) {
        for (const AnimIdRun &run : kAnimIdRuns)
            if (id >= run.first && id <= run.last) return run.slot + (id - run.first);
        return -1;
    };
    for (int s = 0; s < kMatchSlots; s++) {
        const AnimRole &r = roles[s];
        PropRow &p = rows[s];
        memset(&p, 0, sizeof(p));
        p.id = r.id;
        p.playMode = r.playMode;
        p.p22 = r.side22;
        p.p23 = r.family == FAM_GK_SAVE ? (r.ballY < 80.0f ? 0 : (r.ballY < 150.0f ? 1 : 2)) : r.end23;
        p.r79 = p.r81 = 1.0f;
        p.v84 = (r.family == FAM_STAND || r.family == FAM_IDLE || r.family == FAM_REACT ||
                 r.family == FAM_CELEBRATE) ? 1 : 0;
        p.d27 = DirectionCode(r.forward, r.side);
        p.d28 = r.contact > 0 ? DirectionCode(1.0f, 0.0f) : 16;
    }
    PropRow &last = rows[kMatchSlots];
    memset(&last, 0, sizeof(last));
    last.id = -1;
    last.r79 = last.r81 = 1.0f;
    last.d27 = last.d28 = 16;

    // Deterministic order for the slots outside a property's families.
    std::vector<int> order(kMatchSlots);
    for (int s = 0; s < kMatchSlots; s++) order[s] = s;
    for (const FlagCount &fc : kCounts) {
        std::vector<int> o = order;
        std::stable_sort(o.begin(), o.end(), [&](int a, int b) {
            // The standing animation is the sample of the standing class.
            bool ka = Pinned(fc.property, roles[a]), kb = Pinned(fc.property, roles[b]);
            if (ka != kb) return ka;
            bool pa = Prefers(fc.property, roles[a]), pb = Prefers(fc.property, roles[b]);
            if (pa != pb) return pa;
            return Mix((uint32_t)(a * 131 + fc.property)) < Mix((uint32_t)(b * 131 + fc.property));
        });
        int given = 0;
        for (int s : o) {
            if (given == fc.count) break;
            if (Refuses(fc.property, roles[s])) continue;
            SetFlag(rows[s], fc.property, true);
            given++;
        }
    }
    // Property 4: exactly these; the classes of the turn tables' samples.
    for (int id : kAnimCatalogueProperty4) SetFlag(rows[slotOf(id)], ANIMPROP_LEAVE_AT_ONCE, true);
    SetFlag(rows[slotOf(130)], ANIMPROP_LOCOMOTION_C, true);
    SetFlag(rows[slotOf(135)], ANIMPROP_TURN_CLASS_A, true);
    SetFlag(rows[slotOf(2)], ANIMPROP_TURN_CLASS_B, true);
    SetFlag(rows[slotOf(3)], ANIMPROP_FOOT_CLASS, true);
    const int more11[] = {156, 157, 158, 159}, more12[] = {136, 137, 138, 139, 140, 141};
    for (int id : more11) SetFlag(rows[slotOf(id)], ANIMPROP_LOCOMOTION_C, true);
    for (int id : more12) SetFlag(rows[slotOf(id)], ANIMPROP_TURN_CLASS_A, true);
    const int more15[] = {4, 6, 7, 8, 9}, more41[] = {10, 11, 12, 13, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25,
                                                      27, 28, 29, 30, 31, 33, 34, 37, 38, 39, 40, 41, 42, 43, 44,
                                                      45, 46, 47};
    for (int id : more15) SetFlag(rows[slotOf(id)], ANIMPROP_TURN_CLASS_B, true);
    for (int id : more41) SetFlag(rows[slotOf(id)], ANIMPROP_FOOT_CLASS, true);
    // A touch run meets the ball at its one contact: first contact and kick.
    for (int s = 0; s < kMatchSlots; s++)
        if (roles[s].touch) {
            SetFlag(rows[s], ANIMPROP_BALL_CONTACT, true);
            SetFlag(rows[s], ANIMPROP_CLEARS_TOUCH, true);
        }
    // A meeting run traps the ball at its contact and keeps it.
    for (int id : kAnimCatalogueMeetingRuns) SetFlag(rows[slotOf(id)], ANIMPROP_CLEARS_TOUCH, true);
    // Every save of the list is a save animation.
    for (int id : kAnimCatalogueSaves) SetFlag(rows[slotOf(id)], ANIMPROP_KEEPER_SAVE, true);
    // Fixed rates for the animations with property 78 and 80.
    int k78 = 0, k80 = 0;
    for (int s = 0; s < kMatchSlots; s++) {
        int f78 = 0, f80 = 0;
        for (const AnimFlagBit &b : kAnimFlagBits) {
            if (b.property == 78) f78 = (rows[s].flags[b.byte] & b.mask) != 0;
            if (b.property == 80) f80 = (rows[s].flags[b.byte] & b.mask) != 0;
        }
        if (f78) rows[s].r79 = 0.8f + 0.05f * (float)(k78++ % 8);
        if (f80) rows[s].r81 = (k80++ % 2) ? 2.0f : 1.2f;
    }
    return rows;
}

bool HasFlag(const PropRow &row, int property)
{
    for (const AnimFlagBit &b : kAnimFlagBits)
        if (b.property == property) return (row.flags[b.byte] & b.mask) != 0;
    return false;
}

bool TrapsWithoutKick(int slot)
{
    static const std::vector<PropRow> rows = PropertyRows();
    const PropRow &r = rows[(size_t)slot];
    return HasFlag(r, ANIMPROP_CLEARS_TOUCH) && !HasFlag(r, ANIMPROP_BALL_CONTACT) &&
           !HasFlag(r, ANIMPROP_NOT_A_CONTACT);
}

std::string Float(float v)
{
    char b[32];
    snprintf(b, sizeof(b), "%.9gf", (double)v);
    std::string s = b;
    if (s.find_first_of(".e") == std::string::npos) s.insert(s.size() - 1, ".0");
    return s;
}

int WriteProps(const std::string &path)
{
    std::vector<PropRow> rows = PropertyRows();
    std::vector<AnimMove> moves = AnimCatalogue_Moves();
    std::string s = "// Generated by animgen from the animation catalogue. Do not edit.\n"
                    "#include \"game/characters/AnimFlagsData.h\"\n\n"
                    "const AnimPropRow kAnimPropRows[ANIMFLAGS_ROWS] = {\n";
    char line[256];
    for (const PropRow &r : rows) {
        snprintf(line, sizeof(line), "    {%d, %d, %d, %d, %s, %s, %d, %d, %d, {", r.id, r.playMode, r.p22, r.p23,
                 Float(r.r79).c_str(), Float(r.r81).c_str(), r.v84, r.d27, r.d28);
        s += line;
        for (int i = 0; i < 12; i++) {
            snprintf(line, sizeof(line), "%s%u", i ? ", " : "", r.flags[i]);
            s += line;
        }
        s += "}},\n";
    }
    s += "};\n\nconst AnimMoveRow kAnimMoveRows[ANIMFLAGS_MOVES] = {\n";
    for (size_t i = 0; i < moves.size(); i++) {
        // The rows of three move pairs hold each other's numbers.
        int number = (int)i;
        if (i == 410) number = 411;
        else if (i == 411) number = 410;
        else if (i == 955) number = 956;
        else if (i == 956) number = 955;
        else if (i == 965) number = 966;
        else if (i == 966) number = 965;
        snprintf(line, sizeof(line), "    {%d, %d, %d, 0, 0, 0u},\n", number, moves[i].animId, moves[i].mirrored);
        s += line;
    }
    s += "};\n";
    std::vector<uint8_t> bytes(s.begin(), s.end());
    return WriteFile(path, bytes) ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && strcmp(argv[1], "--props") == 0) return WriteProps(argv[2]);
    if (argc == 2) return WriteBank(argv[1]);
    fprintf(stderr, "usage: animgen <data folder> | animgen --props <file.cpp>\n");
    return 2;
}
