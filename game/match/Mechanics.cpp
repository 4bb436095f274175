/*
 * Turns a requested distance or angle into stored kick parameters, and a move or row into dribble
 * values, using two file-wide tables that Mechanics_Load fills after checking their size and
 * ranges. Kick readers get a word offset from Mechanics_EntryWord and pass it to CopyKick or
 * Word6, which give zeros until the table is loaded. Dribble rows are read directly; rows 84 to
 * 143 come from constants laid over the loaded ones. The later part generates tables by simulating
 * the ball and bisecting the kick power, and writes kicks to the caller's buffer, so building
 * leaves the kick table in use untouched.
 */
#include "game/match/Mechanics.h"

#include "Core/system/CRand.h"
#include "Core/system/Heap.h"
#include "Core/system/Runtime.h"
#include "game/match/Ball.h"
#include "game/match/FrameTiming.h"
#include "game/common/FileTable.h"
#include "game/common/FileWrapper.h"
#include "Core/file/LittleEndian.h"
#include "Core/math/MathFunctions.h"

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <initializer_list>

namespace {

MechanicsHooks s_hooks = {};

} // namespace

// The hooks are copied, so the caller's struct need not outlive the call; null clears them.
// Mechanics_BuildDribbleFile calls animPropResolveId, so install it before building.
void Mechanics_SetHooks(const MechanicsHooks *hooks) { s_hooks = hooks ? *hooks : MechanicsHooks{}; }

namespace {

constexpr FileId kDistanceFile = 102;
constexpr FileId kDribbleFile = 103;
// Replaces a distance outside 1 to 60; Mechanics_DistanceToIndex answers with the matching index,
// 57.
constexpr int kDefaultDistance = 58;
constexpr float kPi = 3.14159265f;

// loaded turns 1 only after a complete, checked copy. A block that is merely allocated holds unset
// words, so readers must test loaded and not the pointer.
struct MechanicsState {
    uint32_t *words; // the kick table block, MECHANICS_DISTANCE_WORDS words
    int loaded;
};

// Within a row, floats 0 and 6 are value 1 of the two halves, floats 1 and 7 value 2, and float 2
// the turn angle in radians. Loading fills the rows but not header, which
// Mechanics_BuildDribbleFile sets.
struct DribbleTable {
    int32_t header[MECHANICS_DRIBBLE_ROWS];
    float rows[MECHANICS_DRIBBLE_ROWS][MECHANICS_DRIBBLE_ROW_FLOATS];
};

MechanicsState s_mech;
DribbleTable s_dribble;

struct MovePair {
    int16_t move;
    int16_t row;
};

// Order matters: several moves share a row, and Mechanics_FindMoveForRow takes the first pair
// listed. Row 44 gives move 764, because that pair stands before the one for 740.
const MovePair kMoveRows[] = {
    {123, 0}, {134, 0}, {135, 0}, {136, 0}, {124, 0}, {125, 0}, {735, 0}, {734, 0},
    {141, 12345}, {148, 12345}, {142, 4}, {149, 4}, {157, 9}, {160, 9}, {144, 5}, {151, 5},
    {158, 10}, {161, 10}, {146, 6}, {153, 6}, {159, 11}, {162, 11}, {155, 7}, {156, 7},
    {163, 12}, {164, 12}, {165, 14}, {166, 14}, {117, 15}, {118, 15}, {186, 16}, {189, 16},
    {187, 17}, {190, 17}, {188, 18}, {191, 18}, {192, 19}, {193, 20}, {196, 20}, {194, 21},
    {197, 21}, {195, 22}, {198, 22}, {199, 23}, {702, 28}, {726, 28}, {703, 29}, {727, 29},
    {704, 30}, {728, 30}, {705, 31}, {729, 31}, {706, 36}, {730, 36}, {707, 37}, {731, 37},
    {708, 38}, {732, 38}, {709, 39}, {733, 39}, {710, 24}, {718, 24}, {711, 25}, {719, 25},
    {712, 26}, {720, 26}, {713, 27}, {721, 27}, {714, 32}, {722, 32}, {715, 33}, {723, 33},
    {716, 34}, {724, 34}, {717, 35}, {725, 35}, {736, 40}, {760, 40}, {737, 41}, {761, 41},
    {738, 42}, {762, 42}, {739, 43}, {763, 43}, {764, 44}, {765, 45}, {766, 46}, {767, 47},
    {768, 48}, {769, 49}, {770, 50}, {771, 51}, {772, 52}, {773, 53}, {740, 44}, {741, 54},
    {742, 55}, {743, 56}, {744, 48}, {745, 49}, {746, 57}, {747, 58}, {748, 59}, {749, 53},
    {774, 60}, {775, 61}, {776, 62}, {777, 63}, {778, 64}, {779, 65}, {780, 66}, {781, 67},
    {782, 68}, {783, 69}, {750, 60}, {751, 70}, {752, 71}, {753, 72}, {754, 64}, {755, 65},
    {756, 73}, {757, 74}, {758, 75}, {759, 69}, {574, 1}, {575, 1}, {576, 2}, {577, 2},
    {578, 3}, {579, 3}, {211, 8}, {212, 13}, {1183, 79}, {1191, 79}, {1192, 79}, {1190, 79},
    {1188, 82}, {1189, 82}, {1184, 82}, {1185, 82}, {1186, 82}, {1187, 82}, {1195, 80}, {1196, 80},
    {1197, 80}, {1198, 80}, {1199, 80}, {1200, 80}, {1201, 80}, {1202, 80}, {1193, 80}, {1194, 80},
    {1205, 81}, {1206, 81}, {1207, 81}, {1208, 81}, {1209, 81}, {1210, 81}, {1211, 81}, {1212, 81},
    {1203, 81}, {1204, 81}, {1215, 83}, {1216, 83}, {1217, 83}, {1218, 83}, {1213, 83}, {1214, 83},
    {1226, 0}, {1227, 0}, {1338, 0}, {1339, 0}, {1340, 0}, {1341, 0},
};
static_assert(sizeof(kMoveRows) / sizeof(kMoveRows[0]) == 174, "174 move pairs");

// Built-in rows 84 to 143: value 1, value 2 in both halves.
struct BuiltInRow {
    int16_t first, last;
    float v1, v2;
};

// The ranges are inclusive and neither overlap nor leave gaps, so each row from 84 to 143 has
// exactly one source here.
const BuiltInRow kBuiltInRows[] = {
    {84, 84, 2.8f, 0.1f},    {85, 85, 2.2f, 0.1f},    {86, 86, 3.2f, 0.2f},    {87, 87, 3.7f, 0.2f},
    {88, 88, 3.0f, 0.1f},    {89, 89, 4.0f, 0.2f},    {90, 90, 3.7f, 0.2f},    {91, 91, 2.2f, 0.1f},
    {92, 95, 5.3f, -0.1f},   {96, 96, 2.2f, 0.2f},    {97, 97, 3.0f, -0.1f},   {98, 101, 3.5f, 0.2f},
    {102, 102, 1.8f, 0.0f},  {103, 103, 3.4f, -0.13f}, {104, 106, 3.7f, 0.0f}, {107, 109, 3.4f, -0.2f},
    {110, 116, 3.5f, -0.1f}, {117, 117, 5.2f, 0.5f},  {118, 118, 5.4f, 0.5f},  {119, 119, 5.4f, 0.45f},
    {120, 120, 5.5f, 0.45f}, {121, 121, 5.5f, 0.22f}, {122, 122, 5.3f, 0.22f}, {123, 124, 4.5f, 0.22f},
    {125, 125, 4.0f, 0.0f},  {126, 126, 3.7f, 0.0f},  {127, 130, 3.6f, 0.1f},  {131, 134, 3.5f, 0.0f},
    {135, 135, 3.0f, -0.19f}, {136, 136, 3.5f, 0.19f}, {137, 137, 3.7f, 0.1f}, {138, 141, 3.0f, -0.2f},
    {142, 142, 3.0f, 0.0f},  {143, 143, 4.0f, 0.0f},
};

void ApplyBuiltInRows()
{
    // Whole rows are rewritten, so their turn angle becomes 0 too. This has to follow the copy of
    // the file's rows, or the file would replace the built-in values.
    for (const BuiltInRow &r : kBuiltInRows)
        for (int row = r.first; row <= r.last; ++row) Mechanics_GetBuiltInRow(row, s_dribble.rows[row]);
}



// Replaces instead of clamping: 0 and 75 both become 58, while 60 stays 60.
int DistanceOrDefault(int distance) { return (distance < 1 || distance > 60) ? kDefaultDistance : distance; }

// Copies the six kick words of the entry at `word`; zeros without a table.
void CopyKick(KickParams *out, int word)
{
    if (!out) return;
    // Mechanics_EntryWord answers a bad request with -1, which ends here as a zero kick. The upper
    // test uses the end of the entry, so a partial one is not read.
    if (!s_mech.loaded || word < 0 || word + MECHANICS_ENTRY_WORDS > (int)MECHANICS_DISTANCE_WORDS) {
        *out = KickParams{};
        return;
    }
    // Floats are stored as raw bits and the ground flag as an integer. Words 6 to 8 are not part
    // of the kick; Word6 reads the first of them.
    const uint32_t *w = &s_mech.words[word];
    out->power = std::bit_cast<float>(w[0]);
    out->elevation = std::bit_cast<float>(w[1]);
    out->direction = std::bit_cast<float>(w[2]);
    out->sidespin = std::bit_cast<float>(w[3]);
    out->topspin = std::bit_cast<float>(w[4]);
    out->ground = (int32_t)w[5];
}

// The meaning of word 6 depends on the section: a level threshold for the distance section, a
// frame count for the others. 0 when there is no table or no such entry.
int Word6(int word)
{
    if (!s_mech.loaded || word < 0 || word + MECHANICS_ENTRY_WORDS > (int)MECHANICS_DISTANCE_WORDS) return 0;
    return (int32_t)s_mech.words[word + 6];
}

// Kind, level and variant are clamped, but a bad distance becomes 58. Distance 20, level 1, kind
// 2, variant 1 gives 3285 + 4860 + 3240 + 540 + 180 = word 12105.
int DistanceWord(int distance, int level, int kind, int variant)
{
    return Mechanics_EntryWord(MECH_SECTION_DISTANCE, MathFunctions_ClampInt(kind, 0, 2), MathFunctions_ClampInt(level, 0, 2), MathFunctions_ClampInt(variant, 0, 2),
                               DistanceOrDefault(distance));
}

// Here the angle is clamped too, so 3 reads the entry for 5 and 80 the one for 65.
int AngleWord(int kind, int angle, int variant)
{
    return Mechanics_EntryWord(MECH_SECTION_ANGLE, MathFunctions_ClampInt(kind, 0, 1), 0, MathFunctions_ClampInt(variant, 0, 2), MathFunctions_ClampInt(angle, 5, 65));
}

[[noreturn]] void FatalFile(const char *name, uint32_t size, uint32_t expected)
{
    char message[256];
    std::snprintf(message, sizeof message, "Mechanics: \"%s\" is %u bytes; it must be %u bytes.", name,
                  (unsigned)size, (unsigned)expected);
    Runtime_Report(message, RUNTIME_FATAL);
    // A fatal report does not return; should it ever, stopping is still the
    // only safe course.
    std::abort();
}

// The ranges the table builder writes each word of a kick entry in: power
// (lobs stored / 0.7), elevation, direction, side and top spin, the ground
// flag, the level threshold or frame count, the target distance and the
// arrival time. Unused entries are all zero.
bool KickWordInRange(int field, uint32_t word)
{
    // Words 5 and 6 are integers and must be tested before the bits are taken as a float. Being
    // unsigned, a negative number shows up as a huge one and is refused.
    if (field == 5) return word <= 1;
    // 400 equals kLandingFrames, where Mechanics_RunLanding stops counting.
    if (field == 6) return word <= 400;
    float f = std::bit_cast<float>(word);
    if (!std::isfinite(f)) return false;
    switch (field) {
    // Leaves room for the stored lobs: the highest fitted power of 160 becomes about 228.6 after
    // the division by 0.7.
    case 0: return f >= 0.0f && f <= 300.0f;
    case 1: return f >= -kPi && f <= kPi;
    case 2: return f >= -2.0f * kPi && f <= 2.0f * kPi;
    case 3:
    case 4: return std::fabs(f) <= 1.0f;
    case 7: return f >= 0.0f && f <= 100.0f;
    default: return f >= 0.0f && f <= 60000.0f;
    }
}

// Dribble rows hold touch powers, elevations and turn angles.
bool DribbleValueInRange(float f) { return std::isfinite(f) && std::fabs(f) <= 1000.0f; }

// Index of the first word of the kick table out of range, or -1.
int FirstBadKickWord(const uint8_t *bytes)
{
    // The remainder gives the field within the entry. That works because entries are packed from
    // word 0 and each section starts on a multiple of nine words.
    for (uint32_t i = 0; i < MECHANICS_DISTANCE_WORDS; ++i)
        if (!KickWordInRange((int)(i % MECHANICS_ENTRY_WORDS), LittleEndian_U32(bytes + 4 * i))) return (int)i;
    return -1;
}

// Index of the first float out of range, counted through the rows in file order, or -1.
int FirstBadDribbleValue(const uint8_t *bytes)
{
    for (uint32_t i = 0; i < MECHANICS_DRIBBLE_BYTES / 4; ++i)
        if (!DribbleValueInRange(LittleEndian_F32(bytes + 4 * i))) return (int)i;
    return -1;
}

[[noreturn]] void FatalValue(const char *name, int index)
{
    char message[256];
    std::snprintf(message, sizeof message,
                  "Mechanics: \"%s\" holds a value out of range (value %d); the file is damaged.", name, index);
    Runtime_Report(message, RUNTIME_FATAL);
    std::abort();
}

// Loads a file by number and checks its exact size; the fatal report names
// the file when it is missing, empty or of another size.
uint8_t *LoadExact(FileId id, uint32_t expected)
{
    uint32_t size = 0;
    auto *bytes = (uint8_t *)FileTable_LoadFile(id, &size);
    if (!bytes || size != expected) {
        if (bytes) Heap_Free(bytes);
        const char *name = FileTable_GetName(id);
        FatalFile(name ? name : "?", bytes ? size : 0, expected);
    }
    // The buffer now belongs to the caller, who releases it with Heap_Free.
    return bytes;
}

} // namespace

// ---- life -----------------------------------------------------------------

void Mechanics_Init() {}
void Mechanics_DeInit() {}
void Mechanics_Update() {}

int Mechanics_AllocDistanceTable()
{
    // An existing block is kept together with its loaded flag, so a reload overwrites it in place
    // and a repeated call costs nothing.
    if (s_mech.words) return 0;
    s_mech.words = (uint32_t *)Heap_Alloc(MECHANICS_DISTANCE_BYTES);
    s_mech.loaded = 0;
    return s_mech.words ? 0 : 1;
}

// loaded is cleared together with the pointer, so readers return zeros instead of touching freed
// memory.
void Mechanics_FreeDistanceTable()
{
    if (s_mech.words) Heap_Free(s_mech.words);
    s_mech.words = nullptr;
    s_mech.loaded = 0;
}

int Mechanics_IsLoaded() { return s_mech.loaded; }

int Mechanics_LoadDistanceBytes(const uint8_t *bytes, uint32_t size)
{
    // Everything is checked before the first word is written, so refused bytes leave an earlier
    // table usable. Returns 1 for missing bytes, wrong size or no memory, and 2 for a value out of
    // range.
    if (!bytes || size != MECHANICS_DISTANCE_BYTES) return 1;
    if (FirstBadKickWord(bytes) >= 0) return 2;
    if (Mechanics_AllocDistanceTable() != 0) return 1;
    for (uint32_t i = 0; i < MECHANICS_DISTANCE_WORDS; ++i) s_mech.words[i] = LittleEndian_U32(bytes + 4 * i);
    s_mech.loaded = 1;
    return 0;
}

int Mechanics_LoadDribbleBytes(const uint8_t *bytes, uint32_t size)
{
    if (!bytes || size != MECHANICS_DRIBBLE_BYTES) return 1;
    // As with the kick table, the check comes first, so a refused file changes no row.
    if (FirstBadDribbleValue(bytes) >= 0) return 2;
    for (int r = 0; r < MECHANICS_DRIBBLE_ROWS; ++r)
        for (int i = 0; i < MECHANICS_DRIBBLE_ROW_FLOATS; ++i)
            s_dribble.rows[r][i] = LittleEndian_F32(bytes + 4 * (r * MECHANICS_DRIBBLE_ROW_FLOATS + i));
    // Must stay after the copy loop, which has just written rows 84 to 143 from the file.
    ApplyBuiltInRows();
    return 0;
}

void Mechanics_Load()
{
    uint8_t *bytes = LoadExact(kDistanceFile, MECHANICS_DISTANCE_BYTES);
    // Mechanics_LoadDistanceBytes repeats this check, but reports just a code; checking here lets
    // the fatal message name the file and the value's index.
    int bad = FirstBadKickWord(bytes);
    if (bad >= 0) {
        Heap_Free(bytes);
        const char *name = FileTable_GetName(kDistanceFile);
        FatalValue(name ? name : "?", bad);
    }
    int failed = Mechanics_LoadDistanceBytes(bytes, MECHANICS_DISTANCE_BYTES);
    Heap_Free(bytes);
    // Size and values have passed by now, so the allocation is the one failure left.
    if (failed) Runtime_Report("Mechanics: no memory for \"mech\\distance.bin\".", RUNTIME_FATAL);

    bytes = LoadExact(kDribbleFile, MECHANICS_DRIBBLE_BYTES);
    bad = FirstBadDribbleValue(bytes);
    if (bad >= 0) {
        Heap_Free(bytes);
        const char *name = FileTable_GetName(kDribbleFile);
        FatalValue(name ? name : "?", bad);
    }
    Mechanics_LoadDribbleBytes(bytes, MECHANICS_DRIBBLE_BYTES);
    Heap_Free(bytes);
}

// ---- kick table -----------------------------------------------------------

int Mechanics_EntryWord(int section, int kind, int level, int variant, int distance)
{
    auto in = [](int v, int low, int high) { return v >= low && v <= high; };
    switch (section) {
    case MECH_SECTION_ANGLE:
        if (!in(kind, 0, 1) || !in(variant, 0, 2) || !in(distance, 5, 65)) return -1;
        // 61 angles of 9 words make 549 per kind, and two kinds 1098 per variant. Kind 1, angle
        // 30, variant 2 gives 2196 + 549 + 225 = word 2970.
        return variant * 1098 + kind * 549 + (distance - 5) * 9;
    case MECH_SECTION_DISTANCE:
        if (!in(kind, 0, 2) || !in(level, 0, 2) || !in(variant, 0, 2) || !in(distance, 1, 60)) return -1;
        // Distances start at 1, so the base lies one entry low: the first entry is at 3285 + 9 =
        // 3294, directly after the angle section. 60 distances make 540 words per level.
        return 3285 + variant * 4860 + kind * 1620 + level * 540 + distance * 9;
    case MECH_SECTION_LOB1:
    case MECH_SECTION_LOB2:
        if (!in(variant, 0, 2) || !in(distance, 10, 50)) return -1;
        // The bases lie ten entries low because distances start at 10: 17784 + 90 = 17874 and
        // 18891 + 90 = 18981. 41 distances of 9 words make the 369 per variant.
        return (section == MECH_SECTION_LOB1 ? 17784 : 18891) + variant * 369 + distance * 9;
    case MECH_SECTION_INDEX:
        if (!in(variant, 0, 2) || !in(distance, 5, 40)) return -1;
        // Distances start at 5, so the first entry is at 20043 + 45 = 20088, where the second lob
        // section ends.
        return 20043 + variant * 324 + distance * 9;
    case MECH_SECTION_RANGE:
        if (!in(kind, 0, 2) || !in(distance, 10, 40)) return -1;
        // 31 distances make 279 words per kind, and the last entry ends at word 21896.
        return 21060 + kind * 279 + (distance - 10) * 9;
    default:
        return -1;
    }
}

void Mechanics_GetKickEntry4(KickParams *out, int distance, int level, int kind, int variant)
{
    CopyKick(out, DistanceWord(distance, level, kind, variant));
}

void Mechanics_GetKickEntry(KickParams *out, int distance, int level) { Mechanics_GetKickEntry4(out, distance, level, 0, 0); }

// Picks the level from the power, then copies that level's kick. A level fits when 20 times its
// threshold exceeds the power; with thresholds 5, 4 and 2 for levels 0 to 2, power 30 takes level
// 2, power 50 level 1 and power 80 level 0.
void Mechanics_GetKickByDistance(KickParams *out, int distance, int power, int kind, int variant)
{
    int taken = 0;
    // Runs from level 2 down so that the smallest threshold is tried first; the other way round,
    // level 0 would catch the weak kicks as well. A power above every threshold keeps level 0.
    for (int level = 2; level >= 0; --level)
        // Widened: a threshold from a damaged file must not overflow.
        if (20 * (int64_t)Word6(DistanceWord(distance, level, kind, variant)) > (int64_t)power) {
            taken = level;
            break;
        }
    CopyKick(out, DistanceWord(distance, taken, kind, variant));
    // The stored elevation is replaced for all kinds, also for kind 1, whose entries are fitted at
    // other elevations. Without a table the kick stays all zero.
    if (out && s_mech.loaded) out->elevation = MECHANICS_PASS_LOFT;
}

int Mechanics_GetRandomKickPower(int distance, int level)
{
    // One random number is drawn per call, even though a table from the builder holds the same
    // threshold in all three variants.
    int variant = CRand_Next() % 3;
    return Word6(DistanceWord(distance, level, 0, variant));
}

// Returns the raw threshold; multiply it by 20 to compare it with a power, as
// Mechanics_GetKickByDistance does.
int Mechanics_GetKickPower(int distance, int level, int kind, int variant)
{
    return Word6(DistanceWord(distance, level, kind, variant));
}

void Mechanics_GetKickByAngle(KickParams *out, int kind, int angle, int variant)
{
    CopyKick(out, AngleWord(kind, angle, variant));
}

void Mechanics_GetKickByAngleFirst(KickParams *out, int angle, int variant) { Mechanics_GetKickByAngle(out, 0, angle, variant); }

int Mechanics_GetKickAngleValue(int kind, int angle, int variant) { return Word6(AngleWord(kind, angle, variant)); }

namespace {
// Lob powers are stored divided by 0.7 and multiplied back here: a fitted 35 is stored as 50 and
// read as 35. The factor must stay equal to powerScale in SpecFor.
void GetLob(KickParams *out, int section, int a, int b)
{
    CopyKick(out, Mechanics_EntryWord(section, 0, 0, MathFunctions_ClampInt(b, 0, 2), MathFunctions_ClampInt(a, 10, 50)));
    if (out) out->power *= 0.7f;
}

int IndexWord(int a, int index) { return Mechanics_EntryWord(MECH_SECTION_INDEX, 0, 0, MathFunctions_ClampInt(index, 0, 2), MathFunctions_ClampInt(a, 5, 40)); }
} // namespace

void Mechanics_GetLobKick(KickParams *out, int a, int b) { GetLob(out, MECH_SECTION_LOB1, a, b); }
void Mechanics_GetLobKick2(KickParams *out, int a, int b) { GetLob(out, MECH_SECTION_LOB2, a, b); }
void Mechanics_GetKickByIndex(KickParams *out, int a, int index) { CopyKick(out, IndexWord(a, index)); }
int Mechanics_GetKickByIndexValue(int a, int index) { return Word6(IndexWord(a, index)); }

// Returns the index 0 to 30 and copies the kick for index + 10, so a value of 55 gives index 30
// and the entry for 40. Without a table the index is still returned, but out keeps its old
// contents.
int Mechanics_GetKickByRange(KickParams *out, int value, int kind)
{
    int index = Mechanics_RangeToIndex(value);
    if (!s_mech.loaded) return index;
    CopyKick(out, Mechanics_EntryWord(MECH_SECTION_RANGE, MathFunctions_ClampInt(kind, 0, 2), 0, 0, index + 10));
    return index;
}

// Kinds outside 1 to 5 return 0 without drawing, so they do not advance the random sequence.
int Mechanics_RandomVariant(int kind) { return (kind >= 1 && kind <= 5) ? CRand_Next() % 3 : 0; }

// ---- dribble table --------------------------------------------------------

int Mechanics_FindDribbleRow(int moveId)
{
    for (const MovePair &p : kMoveRows)
        if (p.move == moveId) return p.row;
    return MECHANICS_NO_DRIBBLE_ROW;
}

float Mechanics_GetDribbleValue(int row, int half)
{
    // The special row borrows value 1 from row 4, but has its own value 2 (0) and its own turn
    // angle.
    if (row == MECHANICS_SPECIAL_DRIBBLE_ROW) row = 4;
    if (row < 0 || row >= MECHANICS_DRIBBLE_ROWS || half < 0 || half > 1) return 0.0f;
    float v = s_dribble.rows[row][half * 6];
    // The factor is applied on reading, so the table and a file built from it keep the unscaled
    // value.
    return row == 81 ? v * 0.85f : v;
}

float Mechanics_GetDribbleValue2(int row, int half)
{
    if (row == MECHANICS_SPECIAL_DRIBBLE_ROW) return 0.0f;
    if (row < 0 || row >= MECHANICS_DRIBBLE_ROWS || half < 0 || half > 1) return 0.0f;
    return s_dribble.rows[row][half * 6 + 1];
}

float Mechanics_GetDribbleTurn(int row)
{
    // 0.3926991 is an eighth of a turn's half, pi / 8 or 22.5 degrees, half the angle the builder
    // gives row 4.
    if (row == MECHANICS_SPECIAL_DRIBBLE_ROW) return 0.3926991f;
    if (row < 0 || row >= MECHANICS_DRIBBLE_ROWS) return 0.0f;
    return s_dribble.rows[row][2];
}

// Copies the first half of the row as stored: row 81 comes without the 0.85 factor, and the
// special row is row 4 throughout, turn angle included. An unknown row gives six zeros.
void Mechanics_GetDribbleRow(float out[6], int row)
{
    if (row == MECHANICS_SPECIAL_DRIBBLE_ROW) row = 4;
    for (int i = 0; i < 6; ++i) out[i] = (row >= 0 && row < MECHANICS_DRIBBLE_ROWS) ? s_dribble.rows[row][i] : 0.0f;
}

int32_t Mechanics_GetDribbleHeader(int row)
{
    return (row >= 0 && row < MECHANICS_DRIBBLE_ROWS) ? s_dribble.header[row] : 0;
}

int Mechanics_GetAnimDribbleClass(int animId)
{
    static const int16_t class2[] = {116, 118, 119, 135, 146, 1706, 1707, 1719, 1720, 1733, 1929, 2014, 2015};
    static const int16_t class1[] = {147, 156, 157, 158, 163, 1701, 1702, 1708};
    static const int16_t class3[] = {162, 1709};
    for (int16_t a : class2)
        if (a == animId) return 2;
    for (int16_t a : class1)
        if (a == animId) return 1;
    for (int16_t a : class3)
        if (a == animId) return 3;
    return 0;
}

float Mechanics_GetDribbleConstant() { return -0.004f; }

// Shares the fallback of DistanceOrDefault: an invalid distance gives 57, the index of distance
// 58.
int Mechanics_DistanceToIndex(int distance) { return (distance >= 1 && distance <= 60) ? distance - 1 : 57; }
int Mechanics_AngleToIndex(int angle) { return MathFunctions_ClampInt(angle - 5, 0, 60); }
int Mechanics_RangeToIndex(int value) { return MathFunctions_ClampInt(value - 10, 0, 30); }

// The reverse of Mechanics_FindDribbleRow, not one to one: row 0 answers 123 although other moves
// use it too. 1452 means that no move has the row, as for rows 76 to 78.
int Mechanics_FindMoveForRow(int row)
{
    for (const MovePair &p : kMoveRows)
        if (p.row == row) return p.move;
    return 1452;
}

// Refreshes the headers, built-in rows and turn angles, then writes the rows to the dribble file.
// The other floats of rows 0 to 83 go out as they stand in memory, so load the table first to keep
// them. Returns 0 on success, 1 without a file name or when writing fails.
int Mechanics_BuildDribbleFile()
{
    for (int row = 0; row < 84; ++row) {
        int move = Mechanics_FindMoveForRow(row);
        s_dribble.header[row] = move != 1452 ? s_hooks.animPropResolveId(move) : 0;
    }
    ApplyBuiltInRows();
    // Turn angles by the direction each row's moves turn through.
    static const int8_t quarter1[] = {4, 9, 16, 20, 24, 28, 32, 36, 40, 76, 77, 78, 80};
    static const int8_t quarter2[] = {5, 10, 17, 21, 25, 29, 33, 37, 41, 81};
    static const int8_t quarter3[] = {6, 11, 18, 22, 26, 30, 34, 38, 42, 82};
    static const int8_t quarter4[] = {7, 12, 19, 23, 27, 31, 35, 39, 43, 83};
    // Cleared first, so a row in none of the four lists ends with no turn instead of an angle
    // loaded earlier.
    for (int row = 0; row < 84; ++row) s_dribble.rows[row][2] = 0.0f;
    for (int8_t r : quarter1) s_dribble.rows[r][2] = kPi / 4;
    for (int8_t r : quarter2) s_dribble.rows[r][2] = kPi / 2;
    for (int8_t r : quarter3) s_dribble.rows[r][2] = 3 * kPi / 4;
    for (int8_t r : quarter4) s_dribble.rows[r][2] = kPi;

    static uint8_t bytes[MECHANICS_DRIBBLE_BYTES];
    for (int r = 0; r < MECHANICS_DRIBBLE_ROWS; ++r)
        for (int i = 0; i < MECHANICS_DRIBBLE_ROW_FLOATS; ++i) {
            // Split by shifts, so the bytes are little-endian on any host, as LittleEndian_F32
            // expects when loading.
            uint32_t w = std::bit_cast<uint32_t>(s_dribble.rows[r][i]);
            uint8_t *p = bytes + 4 * (r * MECHANICS_DRIBBLE_ROW_FLOATS + i);
            p[0] = (uint8_t)w;
            p[1] = (uint8_t)(w >> 8);
            p[2] = (uint8_t)(w >> 16);
            p[3] = (uint8_t)(w >> 24);
        }
    const char *name = FileTable_GetName(kDribbleFile);
    return (name && FileWrapper_WriteFile(name, bytes, MECHANICS_DRIBBLE_BYTES)) ? 0 : 1;
}

// ---- table building -------------------------------------------------------

namespace {

constexpr float kDegrees = 0.017453292f;
// Heights and distances are in metres. A pass must stay within the rise limit for its whole run
// and end no higher than the end limit, both measured at the ball's centre.
constexpr float kRiseLimit = 0.4f;
constexpr float kEndHeightLimit = 0.25f;
constexpr float kTolerance = 0.01f;
constexpr int kLandingFrames = 400;
constexpr float kPowerLow = 0.0f;
// Passes along the ground stay below the rise limit up to this power.
constexpr float kPassPowerHigh = 80.0f;
constexpr float kLoftPowerHigh = 160.0f;
constexpr float kLongPassRiseLimit = 3.0f;
constexpr float kLongPassPowerHigh = 200.0f;
constexpr int kBisections = 30;
constexpr int kWidenAttempts = 48;
// Attempts count from 0: 0 to 15 use the strict limits, 16 to 23 the relaxed ones and 24 to 47 a
// flat kick.
constexpr int kRelaxAttempt = 15;
constexpr int kFlatAttempt = 23;
constexpr float kWidenMs = 34.0f;
constexpr float kWidenElevation = 2.0f * 0.017453292f;

// Average pace (m/s) of a pass by level (0 the quickest) and the kind's factor.
constexpr float kLevelPace[3] = {16.0f, 12.0f, 9.0f};
constexpr float kKindPace[3] = {1.0f, 1.0f, 1.25f};
// Authored thresholds: a power below 20 x the threshold takes the level.
constexpr int32_t kLevelThreshold[3] = {5, 4, 2};
// Curl of the variants of a pass, compensated by the direction word.
constexpr float kVariantSidespin[3] = {0.0f, 0.01f, -0.01f};

// Gives each trial the same start, at the origin with the centre one radius up, so that
// differences between runs come from the kick.
void StartBall(BallState *ball)
{
    *ball = BallState{};
    Vector4 start = {0.0f, Ball_GetRadius(), 0.0f, 1.0f};
    Ball_Reset(ball, &start);
    Ball_SetNoEvents(ball, 1);
    Ball_SetNoGuide(ball, 1);
}

float Horizontal(const Vector4 &p) { return std::sqrt(p.x * p.x + p.z * p.z); }

// The recipe for one entry: SpecFor fills it, Measure and FitPower read it, and Mechanics_FitEntry
// loosens it between attempts.
struct FitSpec {
    int arrival;        // 1: arrive at the distance at `ms`; 0: land there
    float ms;
    // Seven places, exactly what the longest list in SpecFor needs; the lambda that fills them
    // does not check the count.
    float elevations[7]; // candidates (radians)
    int elevationCount;
    float sidespin, topspin;
    int32_t ground;
    float powerScale;   // stored power = fitted / this
    float riseLimit;    // passes: highest point allowed
    float powerHigh;
};

// Returns the horizontal distance reached and leaves the whole run in run. The target matters for
// arrival runs alone, where it sets the even pace that the lead is measured against.
float Measure(const FitSpec &spec, const KickParams &kick, MechanicsKickRun *run, float target)
{
    if (spec.arrival)
        Mechanics_RunArrival(run, &kick, spec.ms, target);
    else
        Mechanics_RunLanding(run, &kick);
    return run->distance;
}

// Bisects the power for the target at one elevation; 1 when within tolerance.
int FitPower(const FitSpec &spec, KickParams *kick, float target, MechanicsKickRun *run)
{
    float low = kPowerLow, high = spec.powerHigh;
    kick->power = high;
    // Bisection needs the target between the two ends. If even the highest power falls short there
    // is nothing to find, and kick keeps that power for the caller's fallback.
    if (Measure(spec, *kick, run, target) < target) return 0;
    // Assumes that more power means more distance. For target 10 with a top of 80 it tries 40; an
    // overshoot moves the top to 40 and the next try is 20.
    for (int i = 0; i < kBisections; ++i) {
        kick->power = 0.5f * (low + high);
        if (Measure(spec, *kick, run, target) < target)
            low = kick->power;
        else
            high = kick->power;
        // Stops at a quarter of the tolerance, 0.0025 m, well inside the 0.01 m accepted at the
        // end.
        if (std::fabs(run->distance - target) <= kTolerance * 0.25f) break;
    }
    Measure(spec, *kick, run, target);
    return std::fabs(run->distance - target) <= kTolerance && (!spec.arrival || run->distance > 0.0f);
}

// Expects coordinates Mechanics_EntryWord accepts, since they index the small arrays unchecked.
// The spec is rebuilt from nothing, so a second call also drops any widened time, raised elevation
// or relaxed limit.
void SpecFor(FitSpec *spec, int section, int kind, int level, int variant, int distance)
{
    *spec = FitSpec{};
    spec->powerScale = 1.0f;
    spec->riseLimit = kRiseLimit;
    spec->powerHigh = kLoftPowerHigh;
    auto elevations = [spec](std::initializer_list<float> degrees) {
        spec->elevationCount = 0;
        for (float d : degrees) spec->elevations[spec->elevationCount++] = d * kDegrees;
    };
    switch (section) {
    case MECH_SECTION_ANGLE: {
        static const float low[3] = {12, 16, 20}, high[3] = {28, 34, 40};
        elevations({kind == 0 ? low[variant] : high[variant]});
        spec->topspin = -0.004f;
        break;
    }
    case MECH_SECTION_DISTANCE:
    case MECH_SECTION_RANGE:
        spec->arrival = 1;
        spec->powerHigh = kPassPowerHigh;
        // Range entries have no level or pace kind of their own and use kind 0 at level 1, 12 m/s:
        // 30 m gets 2500 ms.
        spec->ms = Mechanics_ArrivalMs(section == MECH_SECTION_RANGE ? 0 : kind,
                                       section == MECH_SECTION_RANGE ? 1 : level, distance);
        // The range section's kinds are its variants.
        spec->sidespin = kVariantSidespin[section == MECH_SECTION_RANGE ? kind : variant];
        if (section == MECH_SECTION_DISTANCE && kind == 1) {
            // Several low elevations compete here, and Mechanics_FitEntry keeps the one with the
            // smallest lead. ground stays 0 for these.
            elevations({0, 1, 2, 3, 4, 5, 6});
        } else {
            // Ground passes carry the pass loft that the readers write in.
            spec->elevationCount = 1;
            spec->elevations[0] = MECHANICS_PASS_LOFT;
            spec->ground = 1;
        }
        break;
    case MECH_SECTION_LOB1:
    case MECH_SECTION_LOB2: {
        static const float lob1[3] = {35, 40, 45}, lob2[3] = {45, 50, 55};
        elevations({section == MECH_SECTION_LOB1 ? lob1[variant] : lob2[variant]});
        spec->powerScale = 0.7f;
        break;
    }
    case MECH_SECTION_INDEX: {
        static const float chip[3] = {18, 24, 30};
        elevations({chip[variant]});
        spec->topspin = -0.004f;
        break;
    }
    default:
        break;
    }
}

} // namespace

// Distance divided by pace: 20 m at level 1, kind 0 takes 20000 / 12, about 1667 ms; at level 0,
// kind 2 the pace is 16 x 1.25 = 20 m/s and the time 1000 ms.
float Mechanics_ArrivalMs(int kind, int level, int distance)
{
    kind = MathFunctions_ClampInt(kind, 0, 2);
    level = MathFunctions_ClampInt(level, 0, 2);
    return (float)distance * 1000.0f / (kLevelPace[level] * kKindPace[kind]);
}

// Plays the kick for the given time and reports where the ball is then, how high it went and how
// far it ran ahead of an even pace.
void Mechanics_RunArrival(MechanicsKickRun *out, const KickParams *kick, float ms, float target)
{
    *out = MechanicsKickRun{};
    BallState ball;
    StartBall(&ball);
    // The ball is given a copy, so the caller's kick stays as it was.
    KickParams k = *kick;
    Ball_Kick(&ball, &k);
    FrameTimingSplit split;
    FrameTiming_SplitMs(&split, ms);
    // A time shorter than one frame still runs one frame, which then counts in full through the
    // fraction of 1 below.
    int frames = split.frames < 1 ? 1 : split.frames;
    float previous = 0.0f, reached = 0.0f;
    Vector4 previousPoint = ball.position, point = ball.position;
    int ran = 0;
    for (int i = 1; i <= frames; ++i) {
        previous = reached;
        previousPoint = point;
        Ball_StepFrame(&ball);
        ++ran;
        point = ball.position;
        reached = Horizontal(point);
        // Where a ball at constant speed would be: for 20 m in 40 frames, 5 m at frame 10. A ball
        // already at 7 m there has a lead of 2. The lead starts at 0, so lagging behind does not
        // make it negative.
        float even = target * (float)i / (float)frames;
        if (reached - even > out->lead) out->lead = reached - even;
        if (ball.position.y > out->maxHeight) out->maxHeight = ball.position.y;
    }
    // Tests the fixed 0.4 m, not the spec's riseLimit, which Mechanics_FitEntry checks itself
    // against maxHeight.
    out->rose = out->maxHeight > kRiseLimit;
    float f = split.frames < 1 ? 1.0f : split.fraction;
    // The last frame counts in part: with 1.9 m before it, 2.7 m after it and a fraction of 0.25,
    // the distance is 2.1 m. endHeight below is taken at the end of the whole frame.
    out->distance = previous + (reached - previous) * f;
    out->point.x = previousPoint.x + (point.x - previousPoint.x) * f;
    out->point.y = previousPoint.y + (point.y - previousPoint.y) * f;
    out->point.z = previousPoint.z + (point.z - previousPoint.z) * f;
    out->point.w = 1.0f;
    out->endHeight = ball.position.y;
    out->frames = ran;
}

// Plays the kick until the ball first meets the ground and reports that point.
void Mechanics_RunLanding(MechanicsKickRun *out, const KickParams *kick)
{
    *out = MechanicsKickRun{};
    BallState ball;
    StartBall(&ball);
    KickParams k = *kick;
    Ball_Kick(&ball, &k);
    for (int i = 1; i <= kLandingFrames; ++i) {
        Vector4 before = ball.position;
        Ball_StepFrame(&ball);
        if (Ball_HasBouncedThisFrame(&ball) || ball.onGround) {
            // The ground contact leaves x and z where the step took them.
            float t = Ball_HasBouncedThisFrame(&ball) ? ball.bounceFraction : 0.0f;
            out->point.x = before.x + (ball.position.x - before.x) * t;
            out->point.z = before.z + (ball.position.z - before.z) * t;
            out->point.y = Ball_GetRadius();
            out->point.w = 1.0f;
            out->distance = Horizontal(out->point);
            out->frames = i;
            out->landed = 1;
            out->endHeight = ball.position.y;
            return;
        }
    }
    // Still in the air after 400 frames: landed stays 0, and Mechanics_FitEntry refuses the kick
    // however well the distance fits.
    out->distance = Horizontal(ball.position);
    out->point = ball.position;
    out->frames = kLandingFrames;
    out->endHeight = ball.position.y;
}

// Finds the kick that covers the distance under the section's conditions and writes its nine
// words. Returns 1 when one was found. On 0 the words hold the last kick tried, or zeros if the
// coordinates have no entry.
int Mechanics_FitEntry(uint32_t words[MECHANICS_ENTRY_WORDS], int section, int kind, int level, int variant,
                       int distance)
{
    for (int i = 0; i < MECHANICS_ENTRY_WORDS; ++i) words[i] = 0;
    if (Mechanics_EntryWord(section, kind, level, variant, distance) < 0) return 0;
    FitSpec spec;
    SpecFor(&spec, section, kind, level, variant, distance);
    float target = (float)distance;

    KickParams best{};
    MechanicsKickRun bestRun{};
    int found = 0;
    // A pass too long for its pace is given more time; a lofted kick too
    // long for its elevation is lofted higher.
    for (int attempt = 0; attempt < kWidenAttempts && !found; ++attempt) {
        // Starts above any expected lead. The other candidates of an attempt are still tried after
        // a fit, so the steadiest one wins and not the first.
        float bestLead = 1000.0f;
        for (int e = 0; e < spec.elevationCount; ++e) {
            KickParams kick{};
            kick.elevation = spec.elevations[e];
            kick.sidespin = spec.sidespin;
            kick.topspin = spec.topspin;
            kick.ground = spec.ground;
            MechanicsKickRun run;
            int ok = FitPower(spec, &kick, target, &run);
            // The right distance is not enough: a pass also has to stay low and be near the ground
            // on arrival, a lofted kick must really have landed.
            if (spec.arrival)
                ok = ok && run.maxHeight <= spec.riseLimit && run.endHeight <= kEndHeightLimit;
            else
                ok = ok && run.landed;
            if (ok && run.lead < bestLead) {
                bestLead = run.lead;
                best = kick;
                bestRun = run;
                found = 1;
            }
            // Without a fit, the last candidate is remembered so that the entry is not left empty;
            // found stays 0 and the entry counts as a miss.
            if (!found && e == spec.elevationCount - 1) {
                best = kick;
                bestRun = run;
            }
        }
        // Leaves before the spec is loosened, so word 8 stores the time that fitted.
        if (found) break;
        if (spec.arrival) {
            // 34 ms per failed attempt: the first phase goes up to 15 x 34 = 510 ms over the
            // planned time.
            spec.ms += kWidenMs;
            // The pass loft lifts a hard pass off the ground: a pass too long
            // to stay low is first let rise, and where even that falls short
            // (drag grows with the square of the speed) it is laid flat on the
            // ground with no loft.
            if (attempt == kRelaxAttempt) {
                // Rebuilding the spec also undoes the added time, so the relaxed search starts
                // again from the planned arrival. The two limits must be set after it.
                SpecFor(&spec, section, kind, level, variant, distance);
                spec.riseLimit = kLongPassRiseLimit;
                spec.powerHigh = kLongPassPowerHigh;
            } else if (attempt == kFlatAttempt) {
                // Brings back the strict rise limit and the power top of 80, as well as the
                // planned time; only the elevations change.
                SpecFor(&spec, section, kind, level, variant, distance);
                for (int e = 0; e < spec.elevationCount; ++e) spec.elevations[e] = 0.0f;
            }
        } else {
            // Two degrees per attempt: a first lob of variant 0 is tried at 35, 37, 39 degrees and
            // so on.
            for (int e = 0; e < spec.elevationCount; ++e) spec.elevations[e] += kWidenElevation;
        }
    }
    // A curling kick is aimed off by the angle it curls through, so that it
    // ends on the line of the kick's direction.
    if (best.sidespin != 0.0f) best.direction = -std::atan2(bestRun.point.z, bestRun.point.x);
    // For lobs this undoes in advance the 0.7 that GetLob applies; elsewhere the scale is 1.
    words[0] = std::bit_cast<uint32_t>(best.power / spec.powerScale);
    words[1] = std::bit_cast<uint32_t>(best.elevation);
    words[2] = std::bit_cast<uint32_t>(best.direction);
    words[3] = std::bit_cast<uint32_t>(best.sidespin);
    words[4] = std::bit_cast<uint32_t>(best.topspin);
    words[5] = (uint32_t)best.ground;
    // Distance entries carry the authored threshold that Mechanics_GetKickByDistance compares with
    // the power, the others the frames their run took.
    words[6] = (uint32_t)(section == MECH_SECTION_DISTANCE ? kLevelThreshold[level] : bestRun.frames);
    words[7] = std::bit_cast<uint32_t>(target);
    words[8] = std::bit_cast<uint32_t>(spec.arrival ? spec.ms : 0.0f);
    return found;
}

// Fills a buffer of MECHANICS_DISTANCE_WORDS words owned by the caller and returns the number of
// misses. onMiss may be null. A missed entry still holds the best-effort kick from
// Mechanics_FitEntry.
int Mechanics_BuildDistanceTable(uint32_t *words, MechanicsMissReport onMiss)
{
    for (uint32_t i = 0; i < MECHANICS_DISTANCE_WORDS; ++i) words[i] = 0;
    int misses = 0;
    auto fit = [&](int section, int kind, int level, int variant, int distance) {
        int w = Mechanics_EntryWord(section, kind, level, variant, distance);
        if (w < 0) return;
        if (Mechanics_FitEntry(&words[w], section, kind, level, variant, distance)) return;
        ++misses;
        if (onMiss) onMiss(section, kind, level, variant, distance);
    };
    // The loops cover the same ranges that Mechanics_EntryWord accepts, in total 2433 entries of 9
    // words; change both together, or entries stay zero.
    for (int v = 0; v < 3; ++v)
        for (int k = 0; k < 2; ++k)
            for (int d = 5; d <= 65; ++d) fit(MECH_SECTION_ANGLE, k, 0, v, d);
    for (int v = 0; v < 3; ++v)
        for (int k = 0; k < 3; ++k)
            for (int l = 0; l < 3; ++l)
                for (int d = 1; d <= 60; ++d) fit(MECH_SECTION_DISTANCE, k, l, v, d);
    for (int b = 0; b < 3; ++b)
        for (int a = 10; a <= 50; ++a) {
            fit(MECH_SECTION_LOB1, 0, 0, b, a);
            fit(MECH_SECTION_LOB2, 0, 0, b, a);
        }
    for (int i = 0; i < 3; ++i)
        for (int a = 5; a <= 40; ++a) fit(MECH_SECTION_INDEX, 0, 0, i, a);
    for (int k = 0; k < 3; ++k)
        for (int v = 10; v <= 40; ++v) fit(MECH_SECTION_RANGE, k, 0, 0, v);
    return misses;
}

// Both halves get the same two values and the rest is 0. A row outside 84 to 143 gives all zeros.
void Mechanics_GetBuiltInRow(int row, float out[MECHANICS_DRIBBLE_ROW_FLOATS])
{
    for (int i = 0; i < MECHANICS_DRIBBLE_ROW_FLOATS; ++i) out[i] = 0.0f;
    for (const BuiltInRow &r : kBuiltInRows)
        if (row >= r.first && row <= r.last) {
            out[0] = out[6] = r.v1;
            out[1] = out[7] = r.v2;
        }
}
