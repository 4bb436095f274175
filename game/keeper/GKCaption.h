// Goalkeeper captions: the description of the save under way that the other
// keeper modules fill. The description is kept whole; choosing a caption
// from it is not in place yet: the choice finds none and starts the next
// description.
#pragma once
#include <cstdint>

#include "Core/math/MathFunctions.h"

constexpr int GKCAPTION_CANDIDATE_WORDS = 20;
// What an unset word of the candidate copy holds (123456789 in single
// precision), and the copy's kind and animation words.
constexpr float GKCAPTION_UNSET_MARKER = 123456792.0f;
constexpr int GKCAPTION_WORD_KIND = 8;
constexpr int GKCAPTION_WORD_ANIM = 16;
constexpr int32_t GKCAPTION_KIND_NONE = 9;
// The caption index when none is chosen, and after a choice that found none.
constexpr int GKCAPTION_INDEX_NONE = 75;
constexpr int GKCAPTION_INDEX_NOT_FOUND = 76;
constexpr int GKCAPTION_SITUATION_WORDS = 8;
constexpr int GKCAPTION_STEP_WORDS = 12;
// The text output mode at match start.
constexpr int GKCAPTION_OUTPUT_MODE_START = 2;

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

// Match start: output mode 2, description reset, initialised flag.
void GKCaption_Init();
// The description's words back to their unset values.
void GKCaption_ResetDescription(SaveDescription *d);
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
// The caption step at the end of a save: the index becomes 76 (none found)
// and the description is reset for the next save.
void GKCaption_Choose();
// Whether a keeper is rushing, for the caption's choice.
void GKCaption_SetRushFlag(int value);
int GKCaption_GetRushFlag();
const SaveDescription *GKCaption_GetDescription();
int GKCaption_GetIndex();
