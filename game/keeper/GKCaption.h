// Goalkeeper captions: the description of the save under way that the other
// keeper modules fill. Only the description's planner parts are kept so far;
// choosing and writing a caption is not in place yet.
#pragma once
#include <cstdint>

constexpr int GKCAPTION_CANDIDATE_WORDS = 20;
// What an unset word of the candidate copy holds (123456789 in single
// precision), and the copy's kind and animation words.
constexpr float GKCAPTION_UNSET_MARKER = 123456792.0f;
constexpr int GKCAPTION_WORD_KIND = 8;
constexpr int GKCAPTION_WORD_ANIM = 16;
constexpr int32_t GKCAPTION_KIND_NONE = 9;
// The caption index when none is chosen.
constexpr int GKCAPTION_INDEX_NONE = 75;
// The text output mode at match start.
constexpr int GKCAPTION_OUTPUT_MODE_START = 2;

struct SaveDescription {
    uint32_t planCandidate[GKCAPTION_CANDIDATE_WORDS]; // the planner's chosen candidate, word for word
    int32_t animationSet;
    int32_t noPlan; // the planner found no plan for an engaged keeper this frame
};

// Match start: output mode 2, description reset, initialised flag.
void GKCaption_Init();
// The description's words back to their unset values.
void GKCaption_ResetDescription(SaveDescription *d);
// The planner's chosen candidate (its 20 words); clears the animation-set flag.
void GKCaption_SetPlanCandidate(const void *words);
void GKCaption_SetNoPlan(int value);
// Whether a keeper is rushing, for the caption's choice.
void GKCaption_SetRushFlag(int value);
int GKCaption_GetRushFlag();
const SaveDescription *GKCaption_GetDescription();
int GKCaption_GetIndex();
