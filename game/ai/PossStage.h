// The possessor brain's stage modules: the pass stages (plan, receiver
// scores and choice, pass direction, options A and B), the dribble sector
// choice, the shot stages (situation and option) and the cross targets,
// through-pass test and kick-off pass plan. Each stage reads the brain's
// working frame and fills its record in the team's memory or in the frame.
#pragma once
#include "game/ai/AIContext.h"

struct BrainFrame;
struct PressureRecord;
struct SpaceSectorTable;

// The stage modules, in the brain's order, each with an enabled flag (on
// after match init, off after reset-all).
enum PossStageId {
    POSSSTAGE_SITUATION = 0,
    POSSSTAGE_PRESSURE = 1,
    POSSSTAGE_DRIBBLE_SECTORS = 2,
    POSSSTAGE_DRIBBLE_OPTION = 3,
    POSSSTAGE_CROSS = 4,
    POSSSTAGE_PASS_PLAN = 5,
    POSSSTAGE_RECEIVER_SCORE = 6,
    POSSSTAGE_RECEIVER_CHOICE = 7,
    POSSSTAGE_PASS_DIRECTION = 8,
    POSSSTAGE_PASS_OPTIONS = 9,
    POSSSTAGE_SHOT_SITUATION = 10,
    POSSSTAGE_SHOT_OPTION = 11,
    POSSSTAGE_KICKOFF = 12,
    POSSSTAGE_COUNT = 13,
};

void PossStage_Init(int stage);
void PossStage_Reset(int stage);
int PossStage_IsEnabled(int stage);

// Record resets (the brain memory's reset calls each).
void PassPlan_Reset(PassPlan *plan);
void PassDirection_Reset(PassDirection *d);
void ReceiverScores_Reset(ReceiverScores *s);
void PassOptions_Reset(PassOptions *o);
void ReceiverChoice_Reset(ReceiverChoice *c);
void DribbleSectors_Reset(DribbleSectors *d);
void DribbleOption_Reset(DribbleOption *o);
void CrossTargets_Reset(CrossTargets *t);

// Dribble sector choice: among the rated, open entries clear by their
// threshold (1.8 m, 1.25 m with a tackle risk) the one nearest the desired
// sector (ties: more clearance); else the open rated entry with the most
// clearance over its threshold; else the desired sector.
int DribbleSectors_Choose(const DribbleSectorEntry entries[BRAIN_SECTORS], int desired);

// The dribble stage's skill-move classes (the option's extra word).
enum DribbleSkillClass {
    DRIBBLE_SKILL_NONE = 0,
    DRIBBLE_SKILL_STEP = 1,
    DRIBBLE_SKILL_FLICK = 2,
};

// Dribble stage: rates the compass sectors by how close the two nearest
// opponents within 3 m come while the holder runs that way, chooses the
// sector, the burst and the 8-point fallback of a low-skill holder.
void DribbleSectors_Run(DribbleSectors *sectors, const BrainFrame *frame);
// The way the holder wants to go: at the goal, at the wide aim point when
// the way to goal is marked in his space table, straight ahead in his half.
float DribbleSectors_DesiredAngle(const BrainFrame *frame, const SpaceSectorTable *space);
// Fills the entries of the rated sectors (nothing without an opponent within
// 3 m or when the man does not hold the ball).
void DribbleSectors_RateMoves(DribbleSectors *sectors, const BrainFrame *frame, const SpaceSectorTable *space);
// The chosen sector is his end heading, does not turn back in his own half,
// and the burst distance along it and both neighbours is free and on the pitch.
int DribbleSectors_CanBurst(const DribbleSectors *sectors, const BrainFrame *frame, const SpaceSectorTable *space);
// The dribble option along the chosen sector: sprint and a skill-move class
// when he can burst and has the energy.
void DribbleOption_Run(DribbleOption *option, const BrainFrame *frame, const DribbleSectors *sectors);
int DribbleOption_SkillClass(const BrainFrame *frame);
int DribbleSectors_GetSector(const DribbleSectors *sectors);
int DribbleSectors_CanBurstNow(const DribbleSectors *sectors);
int DribbleSectors_IsClean(const DribbleSectors *sectors);
int DribbleOption_IsValid(const DribbleOption *option);
int DribbleOption_IsNotClean(const DribbleOption *option);
void DribbleOption_Copy(BrainOption *out, const DribbleOption *option);

// Shot stages. The threshold is 3.05 from init.
void ShotStage_Init();
float ShotStage_GetThreshold();
// Judges the shooting position and builds the run at goal in the zones 19
// and 20 (cleared elsewhere).
void ShotSituation_Run(ShotSituation *situation, const BrainFrame *frame, const PressureRecord *pressure,
                       const DribbleSectors *sectors);
// The shot pad: aimed and powered, a chip over an advanced keeper, or a
// side-foot finish past a keeper close in front.
void ShotOption_Run(BrainOption *option, const BrainFrame *frame, const ShotSituation *situation);
// The chip and side-foot tests by themselves. The aim: the side (-1, 0, 1)
// away from the keeper, moved a step by the team's aim change chance; the
// stick toward it when `stick` is not null.
int ShotOption_ChipCheck(const BrainFrame *frame);
int ShotOption_SideFootCheck(const BrainFrame *frame);
void ShotOption_SideFootDirection(Vector4 *out, const BrainFrame *frame);
int ShotOption_Aim(const BrainFrame *frame, Vector4 *stick);

// Cross targets (holder in zone 6 only): where each cross line meets each
// teammate's run to goal, the reachable ones and the chosen line.
void CrossTargets_Run(CrossTargets *targets, const BrainFrame *frame, const PressureRecord *pressure);
int CrossTargets_Line(const CrossTargets *targets);
// Distance from the holder to the chosen line's best point (0 without a line).
float CrossTargets_Distance(const CrossTargets *targets, const BrainFrame *frame);
// 13 (a low cross) through an open lane to a lightly pressed man, else 10.
int CrossTargets_KickClass(const CrossTargets *targets, const BrainFrame *frame, const PressureRecord *pressure);
int CrossTargets_RunOK(const CrossTargets *targets, const BrainFrame *frame, const PressureRecord *pressure);
// The current pass result's receiver lies in the box beside and ahead of
// the holder, both are in the attacking or middle third, the holder is more
// than 15 m from the goal mouth and the pass is not diverted.
int ThroughPass_Check(const BrainFrame *frame);

// Pass stages. The plan is kept across a possession; the scores, choice,
// direction and options are rebuilt each run.
void PassPlan_Start(PassPlan *plan, const BrainFrame *frame);
int PassPlan_HasReceiver(const PassPlan *plan);
// Scores every teammate as a receiver (reset when the plan was not started
// or a set piece is on).
void ReceiverScore_Run(ReceiverScores *scores, const BrainFrame *frame, const PassPlan *plan,
                       const PressureRecord *pressure);
void ReceiverScore_Rate(ReceiverScores *scores, const BrainFrame *frame, const PassPlan *plan,
                        const PressureRecord *pressure);
void ReceiverScore_RateThreat(ReceiverScores *scores, const BrainFrame *frame, const PassPlan *plan);
// Picks the best and the second receiver and writes them into the plan.
void ReceiverChoice_Run(ReceiverChoice *choice, const BrainFrame *frame, PassPlan *plan, ReceiverScores *scores);
void ReceiverChoice_Pick(ReceiverChoice *choice, const BrainFrame *frame, PassPlan *plan,
                         const ReceiverScores *scores);
// The pass result toward the planned receiver and the free sector nearest
// his direction.
void PassDirection_Run(PassDirection *direction, const BrainFrame *frame, const PassPlan *plan,
                       const DribbleSectors *sectors);
// Option A (a pass to the planned receiver) and option B (a driven kick to
// the second receiver).
void PassOptions_Run(PassOptions *options, const BrainFrame *frame, const PassDirection *direction,
                     const PassPlan *plan, const ReceiverScores *scores);
int PassOptions_SecondReceiverFree(const BrainFrame *frame, const PassPlan *plan, const ReceiverScores *scores);
