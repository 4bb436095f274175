// The animation bank: the footballer animations held while a match (or the
// front-end preview) runs. Five files (and the ball tracks) are loaded
// through the file table and parsed into native records at load; every
// count, offset, bone, clip and slot they name is checked against the file,
// and a file that does not fit is refused with a report naming it. Without
// a usable keyframe bank and animation table no AnimInfo exists and every
// lookup fails softly (false, 0, -1 or none).
//
// Animation ids (0..2117 in a match, 10000..10041 in the front end) map to
// bank slots through a fixed table; the slot indexes every per-animation
// table. Bank times are milliseconds.
#pragma once
#include "Core/math/MathFunctions.h"
#include "game/characters/BankAnim.h"
#include "game/characters/MorphTrack.h"
#include "game/common/FileTable.h"

#include <cstdint>

constexpr int ANIMBANK_SLOTS = 1086;
constexpr int ANIMBANK_FE_SLOTS = 42;
constexpr int ANIMBANK_IDS = 2118;
constexpr int ANIMBANK_FE_ID_BASE = 10000;
constexpr int ANIMBANK_MAX_PARTS = 7;      // the start ring's room
constexpr int ANIMBANK_CUTSCENE_MORPHS = 13;

enum : int {
    POSETYPE_DEFAULT = 0,
    POSETYPE_IDLE = 1,
    POSETYPE_RUN_LEFT_FOOT_DOWN = 2,
    POSETYPE_RUN_RIGHT_FOOT_DOWN = 3,
    POSETYPE_NONE = 4,
};

// A usable piece of one BankAnim with its cut-in event frames.
struct AnimClip {
    int16_t bankIndex;
    int16_t eventCount2;
    int16_t eventCount3;
    const uint8_t *events2; // s16 frames
    const uint8_t *events3;
};

struct AnimPart {
    int16_t clip;
    int16_t startFrame;
    int16_t endFrame;
    int16_t startPose;
    int16_t endPose;
};

// One numbered animation.
struct AnimSlotRecord {
    int32_t partCount; // 1..7
    int32_t length;    // never 0
    AnimPart parts[ANIMBANK_MAX_PARTS];
};

// ---- loading ----------------------------------------------------------------
// Loads the match set (0) or the front-end set (1), then builds the AnimInfo
// table. 0 when the keyframe bank and animation table loaded; otherwise the
// bank stays empty (already reported) and lookups fail softly.
int AnimBank_Load(int frontEnd);
void AnimBank_Unload();
int AnimBank_IsLoaded();
// Step 1 alone (the keyframe archive) and its release.
int AnimBank_LoadBank(int frontEnd);
void AnimBank_FreeBank();
void AnimBank_FreeSubBanks();

// The in-memory readers (each takes a heap block it then owns, or refuses
// and frees it): what the loaders run on each file's image. `name` names
// the file in the report. 0 on success.
int AnimBank_ParseBank(void *image, uint32_t size, const char *name);
int AnimBank_ParseTable(void *blob, uint32_t size, const char *name);

// Reports a refused or missing bank file (stderr and the file log); each
// file id's absence is reported once per process.
void AnimBank_Report(const char *file, const char *reason);
void AnimBank_ReportMissing(FileId id);
// Reports a refused file and gives the readers' refusal code, 1.
int AnimBank_Refuse(const char *name, const char *reason);
// Loads a file whole (high memory when `high`), or reports it missing;
// null either way when absent.
void *AnimBank_LoadFile(FileId id, uint32_t *size, int high);
// Reports made so far and the last one's text ("" when none).
int AnimBank_GetReportCount();
const char *AnimBank_GetLastReport();

// Not used by the match logic this build offers: kept for the handler.
void AnimBank_SetInMatch(int inMatch);

// ---- bank queries ---------------------------------------------------------------
int AnimBank_GetBankCount();
const BankAnim *AnimBank_GetBankAnim(int index);
int AnimBank_GetSlotCount(); // loaded slots (1086, 42 front end, 0 none)
const AnimSlotRecord *AnimBank_GetSlotRecord(int slot);
const AnimSlotRecord *AnimBank_GetSlotRecordById(int animId);
const AnimClip *AnimBank_GetClip(uint32_t clip);
// The BankAnim of a slot's first part's clip, or none.
const BankAnim *AnimBank_GetSlotBankAnim(int slot);
float AnimBank_GetLengthBySlot(int slot);
float AnimBank_GetLength(int animId);
float AnimBank_GetStartFrame(int animId);
float AnimBank_GetEndFrame(int animId);
int AnimBank_GetStartPose(int animId, int mirrored);
int AnimBank_GetEndPose(int animId, int mirrored);
int AnimBank_PosesDiffer(int animA, int mirroredA, int animB, int mirroredB);
const char *AnimBank_GetPoseTypeName(int pose);

// ---- id maps ----------------------------------------------------------------------
int AnimBank_MapIdToSlot(int animId);
void AnimBank_BuildIdCache();
int AnimBank_GetCachedSlot(int animId);
// Slot of an id in the current mode; -1 when unmapped or beyond the loaded slots.
int AnimBank_GetSlot(int animId);
int AnimBank_GetAnimId(int slot);
// The match id of a slot whatever the mode (-1 outside 0..1085).
int AnimBank_MapSlotToMatchId(int slot);
// The same answer found by scanning the id runs (what the table is built from).
int AnimBank_ScanSlotToMatchId(int slot);
// 1: AnimBank_MapSlotToMatchId scans the runs instead of reading the table
// (the comparison for the benchmarks; 0 at start).
void AnimBank_SetScanLookup(int on);
int AnimBank_IsFrontEnd();
const char *AnimBank_GetAnimName(int animId);
int AnimBank_GetSideClass(int animId);

// ---- mirror rotations and raise windows ------------------------------------------------
// The rotations a mirrored pose is turned through: +-pi/2 about the
// vertical axis and about z, A = Y- x Z-, B = Z+ x Y+.
enum : int {
    ANIMBANK_MIRROR_Y_POS = 0,
    ANIMBANK_MIRROR_Y_NEG = 1,
    ANIMBANK_MIRROR_Z_POS = 2,
    ANIMBANK_MIRROR_Z_NEG = 3,
    ANIMBANK_MIRROR_A = 4,
    ANIMBANK_MIRROR_B = 5,
    ANIMBANK_MIRROR_COUNT = 6,
};
// Builds the mirror rotations (the facing tracks' start-up).
void AnimBank_BuildMirrorRotations();
const Quat *AnimBank_GetMirrorRotation(int which);
int AnimBank_HasWindow(int slot);
int AnimBank_ContactInRaiseWindow(int slot);
int AnimBank_FrameInRaiseWindow(int slot, float frameOffset);
float AnimBank_GetWindowWeight(int slot, float frame);
