// Ties a match footballer to his Man: before the Men are updated each
// footballer's Man is placed at his position and facing; afterwards the
// Man's root motion moves the footballer and his facing is taken back, and
// when a new animation began its end position, end heading, contact points
// and movement directions are worked out. Also the stamina and sprint
// energy drain and the per-frame action flag resets.
#pragma once
#include "game/match/AnimInfoTypes.h"

#include <cstdint>

struct ActionPlan;
struct Footballer;
struct Man;

// A kick that holds the man until it finishes, as property 62 does.
constexpr int FOOTBALLERANIM_ANIM_HOLDING = 907;
// An animation that sets the collision flag, as property 46 does.
constexpr int FOOTBALLERANIM_ANIM_COLLIDING = 605;

// Copies a started single-move action into the footballer (its play record,
// kick, heading and play-mode overrides, and with flag bit 2 its whole
// plan); the begin step hands it to his Man.
void FootballerAnim_StartAction(Footballer *f, int moveId, const ActionPlan *result);
// Copies a chained plan into the footballer for the begin plan step.
void FootballerAnim_StartPlan(Footballer *f, const ActionPlan *result);

// Places the Man at the footballer's position (height 0) and facing; in the
// frame an action started, hands its animations to the Man.
void FootballerAnim_BeginStep(Footballer *f);
// The same for a chained plan: every entry played, the first by its mode,
// the rest queued.
void FootballerAnim_BeginPlanStep(Footballer *f);
// Takes the Man's root motion and facing back into the footballer; runs
// the new-animation set-up when the Man started an animation this update.
void FootballerAnim_EndStep(Footballer *f);
// Where and facing which way the footballer will be when the animation
// `animId` that just began on his Man ends.
void FootballerAnim_SetupNewAnim(Footballer *f, Man *man, int animId);
// 1 with the yaw the footballer turns to by his own rule, 0 otherwise.
int FootballerAnim_AutoFaceAngle(Footballer *f, float *outAngle);
// Drains stamina and sprint energy once per frame.
void FootballerAnim_UpdateCondition(Footballer *f);
// Clears the per-frame action flags.
void FootballerAnim_ResetFrame(Footballer *f);
// Clears the action and contact state; with `keepFlag` 0 (the keeper who
// holds the ball at his restart) the ball is kept.
void FootballerAnim_ClearActionState(Footballer *f, int keepFlag);
// Keeper flags, the play state unless held, the on-ball flag and the
// request bits (a pending request becomes 2; a taken one is cleared).
void FootballerAnim_ClearPlayState(Footballer *f);
void FootballerAnim_ClearRequests(Footballer *f);
void FootballerAnim_ClearOnBall(Footballer *f);
// Reaction pending moves to its previous-frame flag; the frame's reaction,
// touch and contact words are cleared.
void FootballerAnim_RollReactions(Footballer *f);
void FootballerAnim_MarkValueA(Footballer *f);
// On-ball flag := its pending latch.
void FootballerAnim_LatchOnBall(Footballer *f);
// Brain sub-state, play state and option reset; the brain state too while
// the computer control is on.
void FootballerAnim_ResetPlay(Footballer *f);
// The module switch of the drain (1 at start): on, every man counts as
// sprinting and drains by his sprint attribute.
void FootballerAnim_SetMovementEquation(int on);
int FootballerAnim_GetMovementEquation();

// Questions about the current animation of the footballer's Man.
int FootballerAnim_GetAnimId(const Footballer *f);
// Frames left, stretched by the play record's changed frame count; rounded down.
int FootballerAnim_GetTicksLeft(const Footballer *f);
int FootballerAnim_IsFlag9To11(const Footballer *f);
int FootballerAnim_IsFlag21(const Footballer *f);
// Free to be replaced: (no property 62 and not the holding kick) or finishing.
int FootballerAnim_IsFree(const Footballer *f);
int FootballerAnim_IsSpecialAnim(const Footballer *f);
int FootballerAnim_IsNotHoldingBall(const Footballer *f);

// Everything the footballer asks of his Man (placing, playback, the
// animation bank, property table and summaries) and of the modules that
// decide his actions (requests, timers, AI, selection, squad records) lies
// above the match records.
struct FootballerAnimHooks {
    // The actions: requests, timers, the property table.
    void (*actionRequestClearTurnRequest)();
    int (*actionRequestPossessionSwitch)();
    int (*actionRequestReceiveTurnSwitch)();
    int (*actionRequestIsHumanControlled)(const Footballer *f);
    int (*actionTimerPlayEntryAnim)(const AnimInfoCopy *copy, Man *man, int startMode, int moveId, int anim);
    void (*footballerApplyContactClass)(Footballer *f, const ActionPlan *plan);
    int (*manAnimStartMove)(const AnimInfoCopy *record, Man *man, int mode, int moveId);
    int (*animPropResolveId)(int moveId);
    int (*animPropValue2)(int animId);
    void (*teamActionRotateByAngle)(Vector4 *dst, const Vector4 *src, float angle);
    // The AI.
    int (*cpuPadIsEnabled)();
    void (*playerAIFacingTarget)(const Footballer *f, Vector4 *out);
    // The animation table, bank and summaries.
    int *(*animFlagsDirectionMirrored)(int *holder, int animId, int mirrored, int property);
    int (*animFlagsValue84)(int *out, int animId, int property);
    int (*animFlagsTest)(int *outFlag, int animId, int property);
    int (*animBankCopyInfo)(AnimInfoCopy *out, int animId);
    void (*animInfoContactOffset)(Vector4 *out, const AnimInfoCopy *c, float height);
    void (*animInfoDisplacement)(Vector4 *out, const AnimInfoCopy *c);
    void (*animInfoSecondContactOffset)(Vector4 *out, const AnimInfoCopy *c, float height);
    float (*animInfoTurn)(const AnimInfoCopy *c);
    void (*animInfoReset)(AnimInfo *info);
    void (*animInfoSetFacingOverride)(AnimInfoCopy *c, float value);
    // The Man and his playback.
    void (*manApplyVelocity)(Man *man);
    void (*manCopyPosition)(const Man *man, Vector4 *out);
    float (*manAnchorFacing)(const Man *man);
    void (*manAnchorPosition)(const Man *man, Vector4 *out);
    void (*manFacing)(const Man *man, Vector4 *out, int withAnimation);
    float (*manHeight)(const Man *man);
    void (*manMoveTo)(Man *man, float x, float y, float z);
    float (*manQuantiseAngle)(float angle);
    void (*manSetFacing)(Man *man, float xAngle, float facing, float zAngle, int withAnimation);
    int (*manAnimAnimId)(const Man *man);
    int (*manAnimHasStarted)(const Man *man);
    int (*manAnimIsFinishing)(const Man *man);
    int (*manAnimPlay)(Man *man, int mode, int animId, const AnimInfoCopy *copy);
    const AnimInfoCopy *(*manAnimCopy)(const Man *man);
    float (*manAnimElapsed)(const Man *man);
    // The selection of the men the pads drive.
    int (*selectionFlag1)(int ignored, const Footballer *f);
    int (*selectionFlag9)(const Footballer *f);
    int (*selectionIsTeamMateOfControlled)(const Footballer *f);
    // The competition and squad records.
    int (*competitionKind)();
    int (*competitionMatchLength)();
    int32_t (*matchPlayerAttribute)(int side, int slot, int attribute);
    // The Man drops the root turn of his current animation (a footballer
    // facing by his own rule).
    void (*discardAnimTurn)(Man *man);
    // The working copy the Man's current animation plays with (the bank's
    // own when he has none) and its adjusted word: non-zero when the copy's
    // getters already give the bent, mirrored values.
    void (*playedAnim)(Man *man, AnimInfoCopy *working, uint32_t *adjusted);
    // The bank summary of the animation the Man is playing; 0 without one.
    int (*currentAnimInfo)(const Man *man, AnimInfo *out);
};
// Installs the calls (null clears them).
void FootballerAnim_SetHooks(const FootballerAnimHooks *hooks);
