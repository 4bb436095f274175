// The calls the actions make up to the modules above them: the human
// controls (who is controlled, the power bar, selection, pass targeting,
// shot aiming, tackles), the player AI, the keeper, the referee's restarts
// and the presentation. Those modules sit above the actions and install the
// calls at start-up; a field is named after the call it stands for.
#pragma once
#include "Core/math/MathFunctions.h"
#include "game/match/ControlTypes.h"
#include "game/match/PitchZoneTypes.h"

#include <cstdint>

// Declarations are enough because the table only passes these types by pointer, so this header
// need not include the modules above the actions.
struct ActionChain;
struct ActionPlan;
struct BallState;
struct ChallengeDeflection;
struct Footballer;
struct KickMateGeometry;
struct ManRef;
struct ObstacleList;
struct PassAim;
struct PassFan;
struct PassLine;
struct PlayerAIMoveScales;
struct RefereeDecision;
struct ShotAimTarget;

// A plain table of function pointers, copied whole when installed, so the installer's own table
// may be temporary. A second install replaces every field: one left out becomes null and does not
// keep its earlier call. The executor calls through the table without testing for null, so the
// fields it uses must be filled before the first action runs. A new field starts as null until its
// module sets it.
struct ActionHooks {
    // ai/CallForBall
    int (*callForBallGetCaller)(int team);
    float (*callForBallGetLongMaxDistance)();
    float (*callForBallGetLongMinDistance)();
    void (*callForBallMake)(Footballer *f);
    // ai/Intercept
    int (*interceptGetBestStep)();
    int (*interceptGetTeamBestSlot)(int team);
    int (*interceptGetTeamBestStep)(int team);
    int (*interceptIsInPath)();
    // ai/PitchZone
    int (*pitchZoneIsIn)(int kind, const Vector4 *position, int attackSign);
    // ai/PlayerAI
    void (*playerAIDropStalePlay)(Footballer *f);
    int (*playerAIGetLookTarget)(const Footballer *f, Vector4 *out);
    // Serves four player AI codes at once, and `code` says which one is being run. The answer is
    // used as the row's animation id, so ACTION_NO_ANIM is the right answer when only the plan's
    // chain should play.
    int (*playerAIHandOverAction)(ActionPlan *plan, Footballer *f, int code);
    int (*playerAIIsReachable)(const Footballer *f);
    // The team's lead chaser of the loose ball; null when none.
    Footballer *(*playerAIGetLeadChaser)(int team);
    void (*playerAIResetForHolder)(const Footballer *f);
    void (*playerAIResetForState)(const Footballer *f, int clearEpisode);
    void (*playerAIResetMan)(int team, int slot);
    void (*playerAIUpdatePathFacts)();
    // The player AI's record of the man: his reach point and time to reach
    // (0 without a record, the outputs untouched), and the flag his think
    // ran this frame.
    int (*playerAIReadReach)(const Footballer *f, Vector4 *outPoint, float *outTimeToReach);
    void (*playerAISetThought)(const Footballer *f, int thought);
    int (*playerAIHasThought)(const Footballer *f);
    // ai/PlayerAI: moves
    int (*playerAIExecuteMove)(Footballer *f, int kind, const Vector4 *target, float heading,
                               const PlayerAIMoveScales *scales, int extraFrames);
    // ai/PlayerAI: thinks
    void (*playerAIAfterTouchThink)(Footballer *f);
    // ai/PlayerAI: the ball race's winner (none while undecided) and the
    // reach index of a man's plan.
    Footballer *(*playerAIGetBallRaceWinner)();
    int (*playerAIGetReachIndex)(const Footballer *f);
    void (*playerAIChaseThink)(Footballer *f);
    void (*playerAIHolderThink)(Footballer *f);
    void (*playerAIOneTwoThink)(Footballer *f, int touchedLastFrame);
    void (*playerAIPickFirstTouchTarget)(Footballer *f);
    void (*playerAIReceiverThink)(Footballer *f);
    // control/ActiveMan
    int (*activeManGetControlMode)(int side, int man);
    // The slot of the man the side's selection would pick first, -1 when none.
    int (*activeManFindBestCandidate)(int side);
    int (*activeManGetMan)(int side, int slot);
    int (*activeManGetSlotCount)(int side);
    int (*activeManGetSlotOfFootballer)(const Footballer *f, int *outSlot);
    int (*activeManGetSlotOfMan)(int side, int man);
    // `man` is the footballer's own slot in his team, as the executor passes Footballer_GetSlot
    // here. The answer decides who aims a shot, how strong an aimed shot is, who takes a penalty
    // through the kick code, and whether a tackle arms aftertouch.
    int (*activeManIsHumanControlled)(int side, int man);
    int (*activeManIsUserControlled)(int side, int man);
    void (*activeManLockSlot)(const Footballer *f);
    // control/Aftertouch
    void (*aftertouchArm)(int deflectKind, Footballer *f);
    void (*aftertouchStart)(const Footballer *f, int kind);
    // control/Challenge
    float (*challengeGetTuning)(int i);
    int (*challengePassesEdgeTest)(const Footballer *f);
    // Works through the plan: the executor does not read the returned number and starts only what
    // the chain holds. It is called before the tackle is recorded and the challenge marked.
    // Challenge words left in the plan are taken over before the man is started.
    int (*challengeSetup)(ActionPlan *plan, BallState *ball, Footballer *f);
    // control/OnBallEval
    void (*onBallEvalClearQueuedSettle)();
    int (*onBallEvalGetLandingPoint)(Vector4 *out);
    int (*onBallEvalGetQueuedSettle)(ManRef *out);
    void (*onBallEvalGetTargetPoint)(const Footballer *f, Vector4 *out);
    float (*onBallEvalGetTuning)(int i);
    int (*onBallEvalIsOptionAnim)(int animId);
    void (*onBallEvalResetLanding)();
    // control/PadSlot
    int (*padSlotGetTeam)(int port);
    int (*padSlotIsActive)(int port);
    int (*padSlotGetTeamPad)(int side, int n);
    // control/PassTarget
    void (*passTargetBuildFans)(PassFan *fan, const KickMateGeometry *mates, int sector, const Footballer *passer,
                                int distanceKind, float minimum);
    int (*passTargetChoosePassAnim)(ActionPlan *plan, Footballer *f, float heading, int foot, int mode);
    int (*passTargetChooseReceiver)(const PassFan *fan, const KickMateGeometry *mates, int sector, Footballer *passer);
    int (*passTargetClassifyReceiver)(const Footballer *passer, int receiver);
    int (*passTargetCollectObstacles)(ObstacleList *out, const Footballer *passer, float width, float halfAngle,
                                      const PassLine *line);
    // Must leave its kick in the plan's chain, because the executor fits that chain straight
    // afterwards and an empty one counts as a failed fit. The returned id alone would start an
    // animation but no pass.
    int (*passTargetExecPass)(ActionPlan *plan, BallState *ball, Footballer *f);
    float (*passTargetFindGap)(const ObstacleList *list, const PassLine *line, float maxDeviation);
    const ManRef *(*passTargetGetReceiver)();
    float (*passTargetGetTuning)(int index);
    int (*passTargetHasReceiver)();
    void (*passTargetMakePassLine)(PassLine *out, const PassAim *aim, const Vector4 *origin);
    float (*passTargetRandomSpread)(int kind);
    int (*passTargetSectorForDirection)(const Footballer *f, float heading, int useStick);
    void (*passTargetSetTuning)(int index, float value);
    // Called only after the fit succeeded, so the chain in the plan is already shifted and timed
    // to the ball. For a pass to a chosen receiver, that receiver has been committed by then.
    void (*passTargetStartPass)(Footballer *f, ActionPlan *plan);
    void (*passTargetUpdateForHolder)(Footballer *holder);
    // control/PowerBar
    void (*powerBarConsumeRelease)(int team, int button);
    int (*powerBarGetButton)(int team);
    float (*powerBarGetHeading)();
    int (*powerBarGetKickVariant)(int team);
    // Kept per team, not per man, and read at the moment the kick is executed. Power kicks use it
    // for everyone, the two aimed rows only for computer men; a human's aimed shot passes 0.65 and
    // never asks.
    float (*powerBarGetPower)(int team);
    int (*powerBarHasReachedMax)(int team, const Footballer *f);
    int (*powerBarIsCharging)(int team);
    int (*powerBarIsReleased)(int team);
    int (*powerBarIsShown)(int team);
    int (*powerBarIsWaitingRelease)(int team);
    void (*powerBarPress)(int team, int button, const Footballer *f);
    void (*powerBarRelease)(int team, int button);
    void (*powerBarReset)(int team);
    void (*powerBarSetKickVariant)(int team, int flag);
    void (*powerBarSetPower)(int team, float value);
    void (*powerBarTakeHeading)(const Footballer *f);
    // control/Selection
    float (*selectionDisallowMan)(const Footballer *f, int reason);
    int (*selectionFindRecordOfFootballer)(const Footballer *f);
    int (*selectionFindTeamFlag9)(int side);
    int (*selectionGetDisallowFrames)(float seconds);
    Footballer *(*selectionGetSelectedMan)(int side);
    int (*selectionGetTargetPoint)(const Footballer *f, Vector4 *out);
    int (*selectionIsControlled)(const Footballer *f);
    // Called for standing challenges and slides, after the tackle is recorded, and for computer
    // men as well as humans. The ACTION_TACKLE_ANIM row records its tackle but does not call this.
    void (*selectionMarkChallenge)(const Footballer *f);
    void (*selectionNextCandidate)(const Footballer *f);
    void (*selectionSetStickAngle)(const Footballer *f, float angle);
    int (*selectionSideHasRecord)(int side);
    void (*selectionSwitchTo)(int side, int record, int man, int timer);
    // control/SetPieceButtons
    void (*setPieceButtonsHold4)(Footballer *f);
    void (*setPieceButtonsHold5)(Footballer *f);
    void (*setPieceButtonsHold6)(Footballer *f);
    void (*setPieceButtonsHold7)(Footballer *f);
    void (*setPieceButtonsLeftStick)(Footballer *f, const Vector4 *stick);
    int (*setPieceButtonsPress4)(Footballer *f);
    int (*setPieceButtonsPress5)(Footballer *f);
    int (*setPieceButtonsPress6)(Footballer *f);
    int (*setPieceButtonsPress7)(Footballer *f);
    void (*setPieceButtonsRelease5)(Footballer *f);
    void (*setPieceButtonsRelease7)(Footballer *f);
    void (*setPieceButtonsRightStick)(Footballer *f, const Vector4 *stick);
    // control/ShotAim
    int (*shotAimAimShot)(ActionPlan *plan, BallState *ball, Footballer *f, int attribute, float barValue, int kind,
                          float elevation, const ShotAimTarget *aim, int mode);
    // Writes the target that the aim call above then reads, so it has to run first. The executor
    // passes 16 as the sector for both the normal and the chip mode.
    void (*shotAimComputeTarget)(Footballer *f, ShotAimTarget *out, int sector);
    float (*shotAimGetTuning)(int i);
    // control/Slide
    int (*slideSetup)(ActionPlan *plan, BallState *ball, Footballer *f);
    // control/Support
    int (*supportIsSupporterSlot)(int team);
    int (*supportIsSupporter)(int team, int slot);
    int (*supportGetSpotForMan)(const Footballer *man, Vector4 *outSpot);
    // control/Tackle
    int (*tackleCheckStanding)(BallState *ball, Footballer *f);
    void (*tackleUpdateMan)(Footballer *f);
    // Fills the caller's plan with a tackle prepared earlier. Its row returns no id, so without
    // chain entries the man starts nothing.
    void (*tackleTakePlan)(ActionPlan *plan, Footballer *f);
    // control/TackleOutcome
    void (*tackleOutcomeRecordTackle)(const Footballer *challenger);
    // keeper/GKAction
    int (*gkActionIsSaveAnim)(int animId);
    int (*gkActionGetSaveAnimInfo)(int animId, Vector4 *outOffset, float *outTime);
    // Expects the chain to be in the plan already: the executor calls it right after the plan,
    // penalty dive and recovery chains are taken, never before.
    void (*gkActionPrepareContact)(ActionPlan *plan, BallState *ball, Footballer *keeper);
    // keeper/GKPenaltyDive
    void (*gkPenaltyDiveTakeChain)(ActionPlan *plan, Footballer *keeper);
    // keeper/GKPosition
    void (*gkPositionRefreshKeeperModes)();
    // keeper/GKPlan
    int (*gkPlanHasCandidate)(int team);
    // The row returns id 1181 beside the chain. That id is started by itself only when this call
    // leaves the chain empty.
    void (*gkPlanTakeChain)(ActionPlan *plan, Footballer *keeper);
    // keeper/GKRecover
    void (*gkRecoverTakeChain)(ActionPlan *plan, Footballer *keeper);
    // keeper/GKSave
    int (*gkSaveIsSaving)(int team);
    // Unlike the other keeper chains, this one is not followed by the contact preparation and has
    // no id to fall back on, so an empty chain means no animation.
    void (*gkSaveTakeChain)(ActionPlan *plan, Footballer *keeper);
    // keeper/GKSaveDecision
    void (*gkSaveDecisionNoteKick)(const Footballer *kicker, int attribute);
    // keeper/GKShotWatch
    void (*gkShotWatchOnShot)(const Footballer *shooter, int moveId, const ActionPlan *plan);
    // presentation/Audio
    int (*audioIsSoundPlaying)(int soundId);
    void (*audioPlaySound)(int soundId);
    // presentation/Cutscene
    int (*cutsceneIsPlaying)();
    // presentation/KeeperHold
    void (*keeperHoldPosture)(ActionPlan *plan);
    // Receives only the plan and returns nothing, so the turn has to be put into the plan's chain
    // to be played.
    void (*keeperHoldTurn)(ActionPlan *plan);
    // rules/ChallengeEval
    float (*challengeEvalGetDistance)(const Footballer *a, const Footballer *b);
    // rules/ChallengeReport
    void (*challengeReportClearDeflection)();
    const ChallengeDeflection *(*challengeReportGetDeflection)();
    // The reaction move the last report holds for the man (0 for none).
    int (*challengeReportGetReactionMove)(const Footballer *f);
    // rules/Offside
    float (*offsideGetDefenceLineX)(int team);
    int (*offsideIsInOffsidePosition)(int team, int slot);
    // rules/PlayerRuns
    int (*playerRunsHasRun)(int team, int slot);
    int (*playerRunsHasSetPieceRun)(int team, int slot);
    // rules/RefereeHooks
    void (*refereeHooksDrawDebugText)(int font, float x, float y, uint32_t colour, const char *text);
    // rules/Restart
    const RefereeDecision *(*restartGetDecision)();
    int (*restartHasDecision)();
    // rules/SetPieceKick
    void (*setPieceKickSideStep)(Footballer *f, ActionPlan *plan);
    // No footballer is passed, so the call has to know the man from its own state. The same holds
    // for the other calls of this group that take only a plan or a chain.
    void (*setPieceKickStand)(ActionPlan *plan);
    void (*setPieceKickPenaltyReady)(ActionPlan *plan);
    // Not reached for a human's penalty, which the executor builds itself; all other set-piece
    // kicks come here.
    void (*setPieceKickKick)(ActionPlan *plan);
    // Given the chain alone, this call can add entries but cannot touch the plan's flags or exit
    // sector. The run-up, keeper bounce and walk to the ball are limited in the same way.
    void (*setPieceKickThrowerTurn)(ActionChain *chain);
    void (*setPieceKickThrowRunUp)(ActionChain *chain);
    void (*setPieceKickKeeperBounce)(ActionChain *chain);
    void (*setPieceKickRestless)(ActionPlan *plan);
    void (*setPieceKickWalkToBall)(ActionChain *chain);
    // rules/SetPiecePos
    void (*setPiecePosMemberAnim)(ActionPlan *plan, Footballer *f);
    // rules/SetPieceStart
    void (*setPieceStartOnTaken)();
    void (*setPieceStartSwitchRestart)();
    // The throw-in target man's flag layer comes off every frame.
    void (*setPieceStartPopTargetManFlag)();
    // rules/FreeKickWall
    void (*freeKickWallExecute)(ActionChain *chain, Footballer *f);
};

// Installs the calls (null clears them).
void ActionHooks_Set(const ActionHooks *hooks);
// The installed calls.
const ActionHooks *ActionHooks_Get();
