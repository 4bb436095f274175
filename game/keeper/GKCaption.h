// Goalkeeper save captions: one sentence describing a keeper's save. While a
// save happens the other keeper modules fill the save description (what the
// planner chose, held, parried or released, rushing, which way the shot
// went); when the keeper touches the ball at the end of the save the caption
// step computes the caption flags, tests each caption's condition and picks
// one of those that hold at random. The index is kept; the text is written
// only in text output mode 3.
#pragma once
#include <cstddef>
#include <cstdint>

#include "Core/math/MathFunctions.h"

constexpr int GKCAPTION_CANDIDATE_WORDS = 20;
// What an unset word of the candidate copy holds (123456789 in single
// precision), and the copy's kind and animation words.
constexpr float GKCAPTION_UNSET_MARKER = 123456792.0f;
constexpr int GKCAPTION_WORD_KIND = 8;
constexpr int GKCAPTION_WORD_ANIM = 16;
constexpr int32_t GKCAPTION_KIND_NONE = 9;
// Candidate kinds the captions tell apart.
constexpr int32_t GKCAPTION_KIND_HOLDER_76 = 4;
constexpr int32_t GKCAPTION_KIND_HOLDER = 5;
constexpr int32_t GKCAPTION_KIND_LOOSE_FREE = 6;
constexpr int GKCAPTION_SITUATION_WORDS = 8;
constexpr int GKCAPTION_STEP_WORDS = 12;
// The step words read as description words 37 and 38.
constexpr int GKCAPTION_STEP_WORD_37 = 4;
constexpr int GKCAPTION_STEP_WORD_38 = 5;

// The captions: 0..74. The index when none is chosen, and after a choice
// that found none.
constexpr int GKCAPTION_COUNT = 75;
constexpr int GKCAPTION_INDEX_NONE = 75;
constexpr int GKCAPTION_INDEX_NOT_FOUND = 76;

// Text output modes: the module starts in mode 2; only mode 3 writes text.
enum GKCaptionOutputMode : int32_t {
    GKCAPTION_OUTPUT_MODE_QUIET = 2,
    GKCAPTION_OUTPUT_MODE_TEXT = 3,
};
constexpr int GKCAPTION_OUTPUT_MODE_START = GKCAPTION_OUTPUT_MODE_QUIET;

enum GKCaptionCategory : int32_t {
    GKCAPTION_CATEGORY_CONDITION = 0, // a caption with a condition
    GKCAPTION_CATEGORY_NEVER = 1,     // a caption that is never chosen
    GKCAPTION_CATEGORY_NONE = 2,      // not a caption
};

// The animation properties the captions read: 66..75.
constexpr int GKCAPTION_FIRST_PROPERTY = 66;
constexpr int GKCAPTION_PROPERTIES = 10;
// The shot's side beyond which a save counts as to one side.
constexpr float GKCAPTION_SIDE_LIMIT = 1.0f;
// The room for the longest text and its terminator.
constexpr size_t GKCAPTION_TEXT_SIZE = 80;

struct SaveDescription {
    uint32_t planCandidate[GKCAPTION_CANDIDATE_WORDS]; // the planner's chosen candidate, word for word
    int32_t animationSet;
    int32_t situation[GKCAPTION_SITUATION_WORDS]; // the planner's situation when it committed
    int32_t situationSet;
    int32_t step[GKCAPTION_STEP_WORDS]; // the ball at the contact step
    int32_t stepSet;
    float shotVector[4]; // the contact point, keeper-local (z the shot's side)
    int32_t shotVectorSet;
    int32_t held;
    int32_t contactResult;
    int32_t released;
    int32_t noPlan; // the planner found no plan for an engaged keeper this frame
    int32_t rushing;
    int32_t spareA;
    int32_t clearedForward;
    int32_t spareB;
};

// The 22 caption flags of a description.
struct CaptionFlags {
    int32_t property[GKCAPTION_PROPERTIES]; // the save animation has property 66 + i
    int32_t left;                           // shot side < -1
    int32_t right;                          // shot side > 1
    int32_t held;
    int32_t contact; // contact result or released
    int32_t word37;
    int32_t word38;
    int32_t forward; // cleared forward
    int32_t rushing;
    int32_t kind45; // candidate kind 4 or 5
    int32_t kind6;
    int32_t spareA;
    int32_t spareB;
};
static_assert(sizeof(CaptionFlags) == 22 * 4, "22 flags");

// Match start: output mode 2, description reset, initialised flag.
void GKCaption_Init();
// Match-module reset: clears the initialised flag.
void GKCaption_Reset();
// The restart hook: description reset, no caption.
void GKCaption_OnRestart();
int GKCaption_IsInitialised();

// The description's words back to their unset values. Held, contact
// result, no plan, rushing, the spares and cleared forward always clear;
// released stays; the candidate, the two planner parts and the shot vector
// clear only once a save animation has used them.
void GKCaption_ResetDescription(SaveDescription *d);
// The same on the module's description.
void GKCaption_ResetOnly();
// The planner's chosen candidate (its 20 words); clears the animation-set flag.
void GKCaption_SetPlanCandidate(const void *words);
void GKCaption_SetNoPlan(int value);
// The save animation (sets the animation-set flag; the animation goes to
// the candidate copy's animation word).
void GKCaption_SetSaveAnim(int animId);
// The planner's situation (8 words), the ball at the contact step (12
// words) and the contact point; each sets its part's flag.
void GKCaption_SetReachRecord(const void *words);
void GKCaption_SetMeasureRecord(const void *words);
void GKCaption_SetShotVector(const Vector4 *v);
void GKCaption_SetHeld(int value);
void GKCaption_SetContactResult(int value);
void GKCaption_SetReleased(int value);
int GKCaption_GetReleased();
void GKCaption_SetClearedForward(int value);
// Whether the keeper is rushing, for the caption's choice.
void GKCaption_SetRushFlag(int value);
int GKCaption_GetRushFlag();
void GKCaption_SetSpareA(int value);
void GKCaption_SetSpareB(int value);
const SaveDescription *GKCaption_GetDescription();

// The caption step at the end of a save: with the description whole (save
// animation, both planner parts and the shot vector), a caption whose
// condition holds is picked at random, else 76; in mode 3 its text is
// written; the description is reset for the next save.
void GKCaption_Choose();
// The flags the last caption step computed (all 0 when its description
// was not whole).
const CaptionFlags *GKCaption_GetFlags();
// 0 = none (76) or the index of the r-th non-zero word, r = rand() modulo
// the number of non-zero words.
int GKCaption_PickRandom(const int32_t eligible[GKCAPTION_COUNT]);
// Computes the flags and each caption's eligibility (0 for a caption that
// is never chosen).
void GKCaption_MatchAll(const SaveDescription *d, CaptionFlags *outFlags, int32_t outEligible[GKCAPTION_COUNT]);
void GKCaption_ComputeFlags(const SaveDescription *d, CaptionFlags *out);
// 0 = a caption with a condition, 1 = never chosen, 2 = not a caption.
int GKCaption_GetCategory(int index);
// Whether caption `index`'s condition holds (false for one never chosen).
bool GKCaption_Matches(const CaptionFlags *flags, int index);
// The caption's text (75, 76 and any other index give their error texts).
const char *GKCaption_GetText(int index);
// Writes the text of `index` into `buffer` of `size` bytes, cut short to
// fit and always terminated (size > 0). Returns the length written.
int GKCaption_Format(char *buffer, size_t size, int index);
// The text the last caption step wrote in mode 3 ("" otherwise).
const char *GKCaption_GetOutput();
void GKCaption_SetOutputMode(int mode);
int GKCaption_GetOutputMode();

int GKCaption_GetIndex();
// 1 when the index is a caption (0 <= index < 75).
int GKCaption_HasCaption();
void GKCaption_ClearIndex();
