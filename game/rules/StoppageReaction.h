// Stoppage reactions: when play stops, some men near the ball react with a
// short script of animations (the scorers after a goal, the attackers after
// a goal kick or a corner off the keeper, both sides in a shoot-out). The
// list of reacting men is built at the stoppage and each man's script runs
// as his set-piece position step (action 244) while the stoppage lasts.
#pragma once
#include <cstdint>

struct ActionPlan;
struct Footballer;
struct ManRef;

// The reaction kinds 0..12 index the scripts; this one means none.
constexpr int kStoppageReactionNone = 13;
constexpr int kStoppageReactionKinds = 13;
constexpr int kStoppageReactionMaxEntries = 12;
// Men listed per team within 40 m of the ball (the key man comes on top).
constexpr int kStoppageReactionNearMen = 4;
constexpr int kStoppageReactionMaxCandidates = 5;
constexpr float kStoppageReactionRadius = 40.0f;

// Who the stoppage is about: the key team and man, and the enlist words.
struct StoppageContext {
    int32_t keyManEnlists;
    int32_t keyTeam; // 0 or 1; anything else: no context
    int32_t keyMan;
    int32_t celebrate;
    int32_t othersEnlist;
    int32_t plainEnlist;
};

struct StoppageReactionEntry {
    int32_t team;
    int32_t slot;
    int32_t kind;
    uint8_t step;
    uint8_t repeat;
};

void StoppageReaction_Init();
void StoppageReaction_DeInit();
int StoppageReaction_IsInitialised();
// Enabled with no entries (the per-man flags stay as they were).
void StoppageReaction_Enable();
// Disabled, no entries, every man's flag and index cleared.
void StoppageReaction_Clear();
int StoppageReaction_IsEnabled();
int StoppageReaction_GetCount();
const StoppageReactionEntry *StoppageReaction_GetEntry(int index);
// Adds the man with the kind: 1 when added; refused for a kind of 13 or
// more, a full list or a man already enlisted.
int StoppageReaction_Enlist(ManRef man, int kind);
// Removes the entry (the last one takes its place): 1 when removed.
int StoppageReaction_Remove(int entry);
// 1 when the list is enabled and the man enlisted.
int StoppageReaction_IsEnlisted(ManRef man);
// At a stoppage: the context, the men near the ball and their reactions.
void StoppageReaction_Assign();
// The context of the stoppage for the restart controller's mode; 0 and a
// cleared context when there is none.
int StoppageReaction_BuildContext(StoppageContext *out);
// The kind for a candidate's six condition values and masks: one of the
// matching table rows drawn with generator 0, or 13 when none matches.
int StoppageReaction_ChooseKind(const int32_t values[6], const int32_t masks[6]);
// Action 244: plays the man's script into the plan's chain.
void StoppageReaction_Execute(ActionPlan *plan, Footballer *f);
