/*
 * Loads an archive of animations and the table that cuts it into slots, then answers questions
 * about them by slot or by animation id. A query turns an id into a slot, the slot into its
 * record, the record's first part into a clip, and the clip into an entry of the bank. All of this
 * hangs on one file-wide state, which a failed load leaves without a bank or table rather than
 * half filled. The bank has to be parsed before the table, because each clip is checked against
 * the bank's entry count. Outside front-end mode, lookups by id read a cache that
 * AnimBank_BuildIdCache must fill first.
 */
#include "game/characters/AnimBank.h"

#include "Core/file/BigFile.h"
#include "Core/file/LittleEndian.h"
#include "Core/system/FileLog.h"
#include "Core/system/Heap.h"
#include "game/characters/AnimBallPos.h"
#include "game/characters/AnimFacing.h"
#include "game/characters/AnimIdRuns.h"
#include "game/characters/AnimInfo.h"
#include "game/characters/AnimMorph.h"
#include "game/characters/CutsceneMorph.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Indexed by s.frontEnd, so element 0 serves the match and element 1 the front end. kTableFile
// must keep the same order, since a bank and its table are picked with the same index.
constexpr FileId kBankFile[2] = {96, 100};
constexpr FileId kTableFile[2] = {97, 101};

struct IdRange {
    int16_t first, last;
};
// Both ends of a range are inclusive. This list is searched before kSideClass2, so an id present
// in both would count as class 1.
const IdRange kSideClass1[] = {
    {20, 21}, {29, 29}, {116, 116}, {130, 130}, {150, 153}, {156, 157}, {161, 161}, {165, 172}, {201, 201}, {203,
    203}, {209, 209}, {216, 217}, {221, 222}, {226, 226}, {228, 229}, {233, 233}, {914, 914}, {924, 924}, {929,
    932}, {940, 940}, {943, 943}, {956, 956}, {964, 965}, {973, 973}, {978, 978}, {985, 988}, {990, 991}, {1000,
    1000}, {1002, 1002}, {1004, 1005}, {1007, 1007}, {1009, 1009}, {1103, 1103}, {1117, 1117}, {1248, 1249},
    {1503, 1503}, {1540, 1540}, {1548, 1549}, {1559, 1565}, {1579, 1579}, {1592, 1592}, {1605, 1605}, {1609,
    1609}, {1612, 1613}, {1714, 1717}, {1721, 1721}, {1723, 1723}, {1730, 1732}};
const IdRange kSideClass2[] = {
    {100, 100}, {102, 102}, {104, 106}, {109, 110}, {135, 135}, {154, 154}, {176, 199}, {210, 210}, {225, 225},
    {227, 227}, {230, 230}, {248, 248}, {905, 906}, {912, 912}, {925, 928}, {938, 938}, {950, 951}, {953, 953},
    {958, 959}, {963, 963}, {977, 977}, {984, 984}, {997, 999}, {1013, 1013}, {1015, 1015}, {1113, 1113}, {1120,
    1121}, {1200, 1200}, {1204, 1204}, {1206, 1207}, {1209, 1211}, {1219, 1221}, {1256, 1256}, {1500, 1501},
    {1513, 1522}, {1524, 1524}, {1568, 1573}, {1591, 1591}, {1604, 1604}, {1606, 1606}, {1610, 1611}, {1614,
    1614}, {1705, 1705}, {1718, 1718}, {1722, 1722}, {1724, 1727}, {1733, 1733}};

const char *const kPoseNames[4] = {"POSETYPE_DEFAULT", "POSETYPE_IDLE", "POSETYPE_RUN_LEFT_FOOT_DOWN",
                                   "POSETYPE_RUN_RIGHT_FOOT_DOWN"};

struct State {
    int frontEnd;
    void *bankImage;
    BankAnim *anims;
    int bankCount;
    void *table;
    AnimClip *clips;
    uint32_t clipCount;
    AnimSlotRecord *slots;
    int slotCount;
    // Holds -1 for an id without a slot. Until AnimBank_BuildIdCache runs it is all zeros, which
    // would read as slot 0 for every id.
    int32_t idCache[ANIMBANK_IDS];
    Quat mirror[ANIMBANK_MIRROR_COUNT];
    uint8_t missingReported[FILETABLE_COUNT];
    int reportCount;
    char lastReport[256];
};
State s;


// Depends on s.frontEnd, so the mode has to be set before a table is parsed; AnimBank_LoadBank
// does that.
int SlotLimit() { return s.frontEnd ? ANIMBANK_FE_SLOTS : ANIMBANK_SLOTS; }

bool InRanges(const IdRange *r, int n, int id)
{
    for (int i = 0; i < n; i++)
        if (id >= r[i].first && id <= r[i].last) return true;
    return false;
}

} // namespace

// ---- reports ------------------------------------------------------------------------

void AnimBank_Report(const char *file, const char *reason)
{
    // A longer text is cut to fit lastReport and still ends in a null. A null file prints as "?"
    // and a null reason as nothing.
    snprintf(s.lastReport, sizeof(s.lastReport), "animation bank: \"%s\" refused: %s", file ? file : "?",
             reason ? reason : "");
    s.reportCount++;
    fprintf(stderr, "%s\n", s.lastReport);
    if (FileLog_IsInitialised()) FileLog_Write(s.lastReport);
}

void AnimBank_ReportMissing(FileId id)
{
    // The range test comes first because id indexes missingReported. A second report of the same
    // file returns here, leaving the count and the last report as they were.
    if (id < 0 || id >= FILETABLE_COUNT || s.missingReported[id]) return;
    s.missingReported[id] = 1;
    snprintf(s.lastReport, sizeof(s.lastReport), "animation bank: \"%s\" missing", FileTable_GetName(id));
    s.reportCount++;
    fprintf(stderr, "%s\n", s.lastReport);
    if (FileLog_IsInitialised()) FileLog_Write(s.lastReport);
}

int AnimBank_GetReportCount() { return s.reportCount; }
const char *AnimBank_GetLastReport() { return s.lastReport; }

// Always returns 1, the loaders' failure code, so a loader can report and fail in a single return
// statement.
int AnimBank_Refuse(const char *name, const char *reason)
{
    AnimBank_Report(name, reason);
    return 1;
}

// The caller owns the returned block and frees it with Heap_Free. On failure the result is null
// and *size is 0. A missing file is reported once per id, but an existing file that yields no
// block is reported at each attempt.
void *AnimBank_LoadFile(FileId id, uint32_t *size, int high)
{
    *size = 0;
    if (!FileTable_Exists(id)) {
        AnimBank_ReportMissing(id);
        return nullptr;
    }
    void *block = high ? FileTable_LoadFileHigh(id, size) : FileTable_LoadFile(id, size);
    if (!block) {
        *size = 0;
        AnimBank_Report(FileTable_GetName(id), "empty");
    }
    return block;
}

void AnimBank_SetInMatch(int) {}

// ---- readers ------------------------------------------------------------------------

int AnimBank_ParseBank(void *image, uint32_t size, const char *name)
{
    // The old bank goes before the new image is examined, so a refused image leaves no bank at
    // all. The function takes ownership of image: it is kept on success and freed on each failure
    // path.
    AnimBank_FreeBank();
    uint32_t count = image ? BigFile_MemGetCount(image, size) : 0;
    if (count == 0) {
        if (image) Heap_Free(image);
        return AnimBank_Refuse(name, "not an archive");
    }
    BankAnim *anims = static_cast<BankAnim *>(Heap_Alloc(count * sizeof(BankAnim)));
    if (!anims) {
        Heap_Free(image);
        return AnimBank_Refuse(name, "no memory for the animation records");
    }
    for (uint32_t i = 0; i < count; i++) {
        // An entry without data is passed on with size 0, leaving BankAnim_Parse to judge it. One
        // bad entry refuses the whole archive.
        void *e = BigFile_MemGetData(image, size, (int32_t)i);
        int r = BankAnim_Parse(&anims[i], e, e ? BigFile_MemGetSize(image, size, (int32_t)i) : 0);
        if (r != BANKANIM_OK) {
            // Indexed by the BankAnim_Parse result, so the texts must stay in the order of its
            // codes, and a new code needs a new text here.
            static const char *const kWhy[] = {"", "animation shorter than its header",
                                               "animation with fewer than two keys or times not ascending",
                                               "animation array outside its entry", "animation bone range bad"};
            char why[96];
            snprintf(why, sizeof(why), "entry %u: %s", i, kWhy[r]);
            Heap_Free(anims);
            Heap_Free(image);
            return AnimBank_Refuse(name, why);
        }
    }
    // The state is written only once every entry has parsed, so queries can't meet a partly filled
    // record array.
    s.bankImage = image;
    s.anims = anims;
    s.bankCount = (int)count;
    return 0;
}

namespace {
// Can be called repeatedly, because the pointers are nulled after the frees. The counts drop to 0
// with them, which makes the bounds checks of the queries reject every index.
void ClearTable()
{
    if (s.table) Heap_Free(s.table);
    if (s.clips) Heap_Free(s.clips);
    if (s.slots) Heap_Free(s.slots);
    s.table = nullptr;
    s.clips = nullptr;
    s.slots = nullptr;
    s.clipCount = 0;
    s.slotCount = 0;
}
} // namespace

// The blob starts with the clip count C and the slot count S, then C clip offsets and S slot
// offsets, each 4 bytes and measured from the start of the blob. With C = 3 and S = 2 the offsets
// end at 8 + 12 + 8 = 28, so a smaller file is refused. Ownership of blob passes to this function,
// which keeps it on success and frees it on refusal.
int AnimBank_ParseTable(void *blob, uint32_t size, const char *name)
{
    ClearTable();
    const uint8_t *p = static_cast<const uint8_t *>(blob);
    const char *bad = nullptr;
    uint32_t C = 0, S = 0;
    if (!blob || size < 8) bad = "shorter than its header";
    if (!bad) {
        C = LittleEndian_U32(p);
        S = LittleEndian_U32(p + 4);
        if (S == 0 || S > (uint32_t)SlotLimit()) bad = "slot count outside the bank's";
        else if (C == 0 || C > size / 4 || 8 + 4ull * C + 4ull * S > size) bad = "tables longer than the file";
    }
    AnimClip *clips = nullptr;
    AnimSlotRecord *slots = nullptr;
    if (!bad) {
        // If just one of the two allocations succeeds, the shared failure path below frees it.
        clips = static_cast<AnimClip *>(Heap_Alloc(C * sizeof(AnimClip)));
        slots = static_cast<AnimSlotRecord *>(Heap_Alloc(S * sizeof(AnimSlotRecord)));
        if (!clips || !slots) bad = "no memory for the tables";
    }
    for (uint32_t i = 0; !bad && i < C; i++) {
        uint32_t o = LittleEndian_U32(p + 8 + 4 * i);
        // The sum is made in 64 bits because it could wrap in 32: an offset of 0xFFFFFFF0 plus 20
        // would become 4 and pass the test.
        if ((uint64_t)o + 20 > size) { bad = "clip outside the file"; break; }
        AnimClip &c = clips[i];
        c.bankIndex = LittleEndian_S16(p + o);
        c.eventCount2 = LittleEndian_S16(p + o + 4);
        c.eventCount3 = LittleEndian_S16(p + o + 6);
        uint32_t e2 = LittleEndian_U32(p + o + 12), e3 = LittleEndian_U32(p + o + 16);
        // The negative counts are ruled out before the range test, where a negative count would
        // turn into a huge unsigned number. Events take 2 bytes each, so 10 events at offset 100
        // need a file of at least 120 bytes.
        if (c.bankIndex < 0 || c.bankIndex >= s.bankCount) bad = "clip names an animation not in the bank";
        else if (c.eventCount2 < 0 || c.eventCount3 < 0) bad = "negative event count";
        else if ((uint64_t)e2 + 2ull * c.eventCount2 > size || (uint64_t)e3 + 2ull * c.eventCount3 > size)
            bad = "clip events outside the file";
        // The event pointers lead into the blob itself, so the blob must live as long as the
        // clips. That is why it is kept in s.table.
        c.events2 = p + e2;
        c.events3 = p + e3;
    }
    for (uint32_t i = 0; !bad && i < S; i++) {
        uint32_t o = LittleEndian_U32(p + 8 + 4 * C + 4 * i);
        if ((uint64_t)o + 8 > size) { bad = "slot record outside the file"; break; }
        AnimSlotRecord &r = slots[i];
        // Parts beyond partCount stay zero, as only the first partCount are filled below.
        memset(&r, 0, sizeof(r));
        r.partCount = (int32_t)LittleEndian_U32(p + o);
        r.length = (int32_t)LittleEndian_U32(p + o + 4);
        // Checked before the parts are read, because partCount sizes the read and indexes the
        // fixed parts array. A stored value above 0x7FFFFFFF becomes negative in the cast and
        // fails here too.
        if (r.partCount < 1 || r.partCount > ANIMBANK_MAX_PARTS) { bad = "slot part count outside 1..7"; break; }
        // Frame ratios divide by the length's low 16 bits.
        if ((r.length & 0xFFFF) == 0) { bad = "slot of length 0"; break; }
        // Each part takes 12 bytes after the 8-byte record header, so a slot of 7 parts needs 8 +
        // 84 = 92 bytes from its offset.
        if ((uint64_t)o + 8 + 12ull * r.partCount > size) { bad = "slot parts outside the file"; break; }
        for (int k = 0; k < r.partCount; k++) {
            const uint8_t *q = p + o + 8 + 12 * k;
            AnimPart &part = r.parts[k];
            part.clip = LittleEndian_S16(q);
            part.startFrame = LittleEndian_S16(q + 2);
            part.endFrame = LittleEndian_S16(q + 4);
            part.startPose = LittleEndian_S16(q + 8);
            part.endPose = LittleEndian_S16(q + 10);
            if (part.clip < 0 || (uint32_t)part.clip >= C) { bad = "part names a clip not in the table"; break; }
        }
    }
    // Every refusal ends here with the new arrays and the blob freed. The old table was cleared on
    // entry, so no table remains.
    if (bad) {
        if (clips) Heap_Free(clips);
        if (slots) Heap_Free(slots);
        if (blob) Heap_Free(blob);
        return AnimBank_Refuse(name, bad);
    }
    s.table = blob;
    s.clips = clips;
    s.slots = slots;
    s.clipCount = C;
    s.slotCount = (int)S;
    return 0;
}

// ---- loading ------------------------------------------------------------------------

int AnimBank_LoadBank(int frontEnd)
{
    // Reduced to 0 or 1 because it is used as an array index. It is set even if the load then
    // fails, and AnimBank_Load relies on it to choose the table file.
    s.frontEnd = frontEnd ? 1 : 0;
    uint32_t size;
    FileId id = kBankFile[s.frontEnd];
    void *image = AnimBank_LoadFile(id, &size, 0);
    if (!image) {
        AnimBank_FreeBank();
        return 1;
    }
    return AnimBank_ParseBank(image, size, FileTable_GetName(id));
}

void AnimBank_FreeBank()
{
    if (s.bankImage) Heap_Free(s.bankImage);
    if (s.anims) Heap_Free(s.anims);
    s.bankImage = nullptr;
    s.anims = nullptr;
    s.bankCount = 0;
}

int AnimBank_Load(int frontEnd)
{
    int bank = AnimBank_LoadBank(frontEnd);
    int table = 1;
    uint32_t size;
    FileId id = kTableFile[s.frontEnd];
    // The table names bank entries: without the bank it cannot be checked.
    if (bank == 0) {
        void *blob = AnimBank_LoadFile(id, &size, 0);
        if (blob) table = AnimBank_ParseTable(blob, size, FileTable_GetName(id));
    }
    // Bank and table are kept together or not at all: a refused table also drops a bank that had
    // parsed well.
    if (table != 0) {
        AnimBank_FreeBank();
        ClearTable();
    }
    // The ball track module is initialised before its load, since the init empties the slot table
    // that the load fills. These steps run even when the bank was refused, and their outcome does
    // not affect the return value.
    AnimBallPos_Init(nullptr);
    AnimFacing_Init();
    AnimBallPos_Load(s.frontEnd);
    AnimFacing_Load(s.frontEnd);
    AnimMorph_Load(s.frontEnd);
    CutsceneMorph_Load();
    AnimInfo_BuildTable();
    return (bank == 0 && table == 0) ? 0 : 1;
}

// Frees the loaded data but leaves the mode, the id cache, the mirror rotations and the report
// history in place.
void AnimBank_Unload()
{
    ClearTable();
    AnimBank_FreeBank();
    AnimInfo_FreeTable();
    AnimBank_FreeSubBanks();
    AnimBallPos_Unload();
}

int AnimBank_IsLoaded() { return s.slotCount > 0 && s.bankCount > 0; }

void AnimBank_FreeSubBanks()
{
    AnimFacing_Free();
    AnimMorph_Free();
    CutsceneMorph_Free();
}

void AnimBank_BuildMirrorRotations()
{
    // A quaternion holds the sine and cosine of half its angle, so these are quarter turns about Y
    // and Z with w stored last. The four single turns must be written before the two products,
    // which read them.
    const float h = 0.70710677f; // sin and cos of pi/4
    s.mirror[ANIMBANK_MIRROR_Y_POS] = {0, h, 0, h};
    s.mirror[ANIMBANK_MIRROR_Y_NEG] = {0, -h, 0, h};
    s.mirror[ANIMBANK_MIRROR_Z_POS] = {0, 0, h, h};
    s.mirror[ANIMBANK_MIRROR_Z_NEG] = {0, 0, -h, h};
    Quaternion_Multiply(&s.mirror[ANIMBANK_MIRROR_A], &s.mirror[ANIMBANK_MIRROR_Y_NEG], &s.mirror[ANIMBANK_MIRROR_Z_NEG]);
    Quaternion_Multiply(&s.mirror[ANIMBANK_MIRROR_B], &s.mirror[ANIMBANK_MIRROR_Z_POS], &s.mirror[ANIMBANK_MIRROR_Y_POS]);
}

const Quat *AnimBank_GetMirrorRotation(int which)
{
    return (which >= 0 && which < ANIMBANK_MIRROR_COUNT) ? &s.mirror[which] : nullptr;
}

// ---- bank queries ---------------------------------------------------------------------

int AnimBank_GetBankCount() { return s.bankCount; }
const BankAnim *AnimBank_GetBankAnim(int index)
{
    return (index >= 0 && index < s.bankCount) ? &s.anims[index] : nullptr;
}
// Gives 0 without a bank even if a table is present, so AnimBank_GetSlot then finds no slot for
// any id.
int AnimBank_GetSlotCount() { return s.bankCount > 0 ? s.slotCount : 0; }

// Slot -1 gives null, so the queries by id can pass on the result of a failed lookup without
// testing it.
const AnimSlotRecord *AnimBank_GetSlotRecord(int slot)
{
    if (!s.slots || slot < 0 || slot >= s.slotCount) return nullptr;
    return &s.slots[slot];
}
const AnimSlotRecord *AnimBank_GetSlotRecordById(int animId) { return AnimBank_GetSlotRecord(AnimBank_GetSlot(animId)); }

const AnimClip *AnimBank_GetClip(uint32_t clip) { return (s.clips && clip < s.clipCount) ? &s.clips[clip] : nullptr; }

// Follows the first part only. Part 0 exists in every record, because the parser refuses a part
// count below 1.
const BankAnim *AnimBank_GetSlotBankAnim(int slot)
{
    const AnimSlotRecord *r = AnimBank_GetSlotRecord(slot);
    if (!r) return nullptr;
    const AnimClip *c = AnimBank_GetClip((uint32_t)r->parts[0].clip);
    return c ? AnimBank_GetBankAnim(c->bankIndex) : nullptr;
}

float AnimBank_GetLengthBySlot(int slot)
{
    const AnimSlotRecord *r = AnimBank_GetSlotRecord(slot);
    return r ? (float)r->length : 0.0f;
}
float AnimBank_GetLength(int animId) { return AnimBank_GetLengthBySlot(AnimBank_GetSlot(animId)); }

float AnimBank_GetStartFrame(int animId)
{
    const AnimSlotRecord *r = AnimBank_GetSlotRecordById(animId);
    return r ? (float)r->parts[0].startFrame : 0.0f;
}
float AnimBank_GetEndFrame(int animId)
{
    const AnimSlotRecord *r = AnimBank_GetSlotRecordById(animId);
    return r ? (float)r->parts[0].endFrame : 0.0f;
}

namespace {
// Mirroring swaps the foot that is down, so the two running poses trade places and other poses
// stay as they are.
int MirrorPose(int pose, int mirrored)
{
    if (mirrored && pose == POSETYPE_RUN_LEFT_FOOT_DOWN) return POSETYPE_RUN_RIGHT_FOOT_DOWN;
    if (mirrored && pose == POSETYPE_RUN_RIGHT_FOOT_DOWN) return POSETYPE_RUN_LEFT_FOOT_DOWN;
    return pose;
}
} // namespace

int AnimBank_GetStartPose(int animId, int mirrored)
{
    const AnimSlotRecord *r = AnimBank_GetSlotRecordById(animId);
    return r ? MirrorPose(r->parts[0].startPose, mirrored) : POSETYPE_NONE;
}
int AnimBank_GetEndPose(int animId, int mirrored)
{
    const AnimSlotRecord *r = AnimBank_GetSlotRecordById(animId);
    return r ? MirrorPose(r->parts[0].endPose, mirrored) : POSETYPE_NONE;
}
// Returns 0 only if A's end pose equals B's start pose and neither is pose 0. For example, A
// ending with the left foot down and mirrored matches an unmirrored B that starts with the right
// foot down. Pose 0 counts as different even from itself.
int AnimBank_PosesDiffer(int animA, int mirroredA, int animB, int mirroredB)
{
    int a = AnimBank_GetEndPose(animA, mirroredA), b = AnimBank_GetStartPose(animB, mirroredB);
    return (a != 0 && b != 0 && a == b) ? 0 : 1;
}
const char *AnimBank_GetPoseTypeName(int pose) { return (pose >= 0 && pose < 4) ? kPoseNames[pose] : nullptr; }

// ---- id maps ------------------------------------------------------------------------

int AnimBank_MapIdToSlot(int animId)
{
    if (animId >= ANIMBANK_FE_ID_BASE && animId < ANIMBANK_FE_ID_BASE + ANIMBANK_FE_SLOTS)
        return animId - ANIMBANK_FE_ID_BASE;
    if (animId < 0 || animId >= ANIMBANK_IDS) return -1;
    // The first run that holds the id wins, and slots advance in step with ids. A run of ids 100
    // to 104 starting at slot 40 puts id 102 in slot 42.
    for (const AnimIdRun &r : kAnimIdRuns)
        if (animId >= r.first && animId <= r.last) return r.slot + (animId - r.first);
    return -1;
}

void AnimBank_BuildIdCache()
{
    for (int id = 0; id < ANIMBANK_IDS; id++) s.idCache[id] = AnimBank_MapIdToSlot(id);
}

int AnimBank_GetCachedSlot(int animId) { return (animId >= 0 && animId < ANIMBANK_IDS) ? s.idCache[animId] : -1; }

// The front end searches afresh because the cache covers only ids below ANIMBANK_IDS. The last
// test turns away a slot that the id map knows but the loaded table is too short to hold.
int AnimBank_GetSlot(int animId)
{
    int slot = s.frontEnd ? AnimBank_MapIdToSlot(animId) : AnimBank_GetCachedSlot(animId);
    return (slot >= 0 && slot < AnimBank_GetSlotCount()) ? slot : -1;
}

// Answers from the fixed id maps, so a valid id does not prove that the slot is loaded.
int AnimBank_GetAnimId(int slot)
{
    if (s.frontEnd) return (slot >= 0 && slot < ANIMBANK_FE_SLOTS) ? ANIMBANK_FE_ID_BASE + slot : -1;
    return AnimBank_MapSlotToMatchId(slot);
}

int AnimBank_ScanSlotToMatchId(int slot)
{
    if (slot < 0 || slot >= ANIMBANK_SLOTS) return -1;
    for (const AnimIdRun &r : kAnimIdRuns)
        if (slot >= r.slot && slot <= r.slot + (r.last - r.first)) return r.first + (slot - r.slot);
    return -1;
}

namespace {

// Slot -> match id, built once from the runs: the per-tick lookups (every
// animation property test goes through it) must not scan the runs.
struct SlotIdTable {
    int16_t ids[ANIMBANK_SLOTS]{};
};
constexpr SlotIdTable BuildSlotIds()
{
    SlotIdTable t;
    // Zero is a possible id, so slots that no run covers need -1 as their mark.
    for (int16_t &id : t.ids) id = -1;
    // The scan answers with the first run holding a slot: fill from the last
    // run back so that the first one's id is the one left.
    for (int i = (int)(sizeof(kAnimIdRuns) / sizeof(kAnimIdRuns[0])) - 1; i >= 0; i--) {
        const AnimIdRun &r = kAnimIdRuns[i];
        for (int k = 0; k <= r.last - r.first; k++)
            if (r.slot + k >= 0 && r.slot + k < ANIMBANK_SLOTS) t.ids[r.slot + k] = (int16_t)(r.first + k);
    }
    return t;
}
constexpr SlotIdTable kSlotIds = BuildSlotIds();

// Nonzero sends slot lookups through the run scan instead of the prebuilt table. Both answer with
// the first run that holds the slot, so the switch changes the cost and not the result.
int scanLookup;

} // namespace

int AnimBank_MapSlotToMatchId(int slot)
{
    if (scanLookup) return AnimBank_ScanSlotToMatchId(slot);
    return (slot >= 0 && slot < ANIMBANK_SLOTS) ? kSlotIds.ids[slot] : -1;
}

void AnimBank_SetScanLookup(int on) { scanLookup = on ? 1 : 0; }

int AnimBank_IsFrontEnd() { return s.frontEnd; }
const char *AnimBank_GetAnimName(int) { return "Unknown"; }

// The lists take precedence over the measured displacement: id 20 is class 1 whatever its z. An id
// in neither list is classed by the sign of z, with -0.1 to 0.1 inclusive giving 0. An id without
// info gives 0 before the lists are consulted.
int AnimBank_GetSideClass(int animId)
{
    AnimInfo info;
    if (!AnimBank_GetInfo(&info, animId)) return 0;
    if (InRanges(kSideClass1, (int)(sizeof(kSideClass1) / sizeof(kSideClass1[0])), animId)) return 1;
    if (InRanges(kSideClass2, (int)(sizeof(kSideClass2) / sizeof(kSideClass2[0])), animId)) return 2;
    if (info.displacement.z > 0.1f) return 1;
    if (info.displacement.z < -0.1f) return 2;
    return 0;
}

// ---- raise windows ---------------------------------------------------------------------

namespace {
// A window counts only when start, peak and end are all set; -1 marks one that is not. The callers
// can then use all three without further tests.
const FacingTrack *Window(int slot)
{
    const FacingTrack *t = AnimFacing_GetTrack(slot);
    if (!t || t->windowStart == -1 || t->windowPeak == -1 || t->windowEnd == -1) return nullptr;
    return t;
}
} // namespace

int AnimBank_HasWindow(int slot) { return Window(slot) != nullptr; }

// Both ends are exclusive: with a window of 10 to 20, a contact at frame 20 is outside.
int AnimBank_ContactInRaiseWindow(int slot)
{
    const FacingTrack *t = Window(slot);
    AnimInfo info;
    if (!t || !AnimInfo_GetBySlot(&info, slot)) return 0;
    return info.contactFrame1 > (float)t->windowStart && info.contactFrame1 < (float)t->windowEnd;
}

int AnimBank_FrameInRaiseWindow(int slot, float frameOffset)
{
    const FacingTrack *t = Window(slot);
    AnimInfo info;
    if (!t || !AnimInfo_GetBySlot(&info, slot)) return 0;
    // The offset counts from the slot's start frame and the sum is cut to a whole frame. With
    // start frame 5 and a window of 12 to 20, an offset of 7.9 gives 12, which is outside, while
    // 8.0 gives 13, which is inside. Unlike the contact test, the end frame itself counts as
    // inside.
    int32_t f = (int32_t)((float)info.startFrame + frameOffset);
    return f > t->windowStart && f <= t->windowEnd;
}

float AnimBank_GetWindowWeight(int slot, float frame)
{
    if (AnimBank_GetAnimId(slot) < 0) return 0.0f;
    const FacingTrack *t = Window(slot);
    if (!t) return 0.0f;
    float st = (float)t->windowStart, pk = (float)t->windowPeak, en = (float)t->windowEnd;
    // The weight climbs from 0 at the start to 1 at the peak and falls back to 0 at the end. For
    // 10, 14 and 22, frame 12 gives 2/4 = 0.5 and frame 18 gives 1 - 4/8 = 0.5. The strict lower
    // bounds also guard the divisions: a branch is entered only if its span is longer than 0.
    if (st < frame && frame <= pk) return (frame - st) / (pk - st);
    if (pk < frame && frame <= en) return 1.0f - (frame - pk) / (en - pk);
    return 0.0f;
}
