// The taking of goal kicks, corners, throw-ins and free kicks: aim, kick
// shape, power bar and the kick. One take-step machine serves both takers:
// a human one through his pad's buttons and sticks (reached through the
// set-piece buttons), a computer one through the aim, shape and armed kick
// the computer taker writes. The taker is kept behind the ball (a thrower
// turned to his aim, walking back for a long throw) until the kick action
// is posted.
#pragma once
#include <cstdint>

struct Footballer;
struct Vector4;

// The pad actions that choose a kick: the shoot button (the power-bar
// kick), the pass button and the second bar button.
enum SetPieceTakeButton {
    SETPIECETAKE_BUTTON_KICK = 5,
    SETPIECETAKE_BUTTON_PASS = 6,
    SETPIECETAKE_BUTTON_ALT = 7,
};

// The kick kind a button gives at a restart type (SETPIECEKICK_NONE where
// the button chooses none there).
int SetPieceTake_KickKindFor(int restartType, int button);
// The kick chosen by the pass, bar and second bar button: the restart kick
// filled from the aim, the shape and the bar, and take step 4. A type with
// no second-button kick keeps its kind.
void SetPieceTake_ChoosePassKick();
void SetPieceTake_ChooseBarKick();
void SetPieceTake_ChooseAltBarKick();
// The aim limited to the restart's range about its base; at a throw-in
// also never past the line to 2.5 m inside the touchline on the goal line
// of the throw's own half.
float SetPieceTake_ClampAim(float angle);
// The kick shape kept to -0.2 <= y <= 1 and a length of at most 1.
void SetPieceTake_ClampKickShape(float *x, float *y);
// The kick shape moved by a step per unit of (sx, sy) (x only where the
// restart lets the bend change), clamped and stored.
void SetPieceTake_NudgeKickShape(float sx, float sy);
// The throw-in's note: whether the throw goes within 10 degrees of the
// direction to the first target man's animation end, and that direction.
void SetPieceTake_NoteThrowReceiver();
// For the computer taker: whether the computer takes, and whether the aim,
// loft and bend have reached the wanted kick's (within 0.01).
void SetPieceTake_GetCpuAimState(int *outComputer, int *outAimReached, int *outLoftReached, int *outBendReached);
// The man's set-piece target point: the taker spot plus distance along the
// angle, kept on the pitch (|x| <= 50.46, |z| <= 32.8025).
void SetPieceTake_PlaceMan(Footballer *man, float distance, float angle);

// Button 5 pressed, held and released: the power-bar kick.
void SetPieceTake_OnKickPress(Footballer *taker);
void SetPieceTake_OnKickHeld(Footballer *taker);
void SetPieceTake_OnKickRelease(Footballer *taker);
// Button 6 pressed: the pass kick.
void SetPieceTake_OnPassPress(Footballer *taker);
// Button 7 pressed, held and released: the alternative bar kick.
void SetPieceTake_OnAltPress(Footballer *taker);
void SetPieceTake_OnAltHeld(Footballer *taker);
void SetPieceTake_OnAltRelease(Footballer *taker);
// The main stick turns the aim; the second stick shapes the kick.
void SetPieceTake_OnStick(Footballer *taker, const Vector4 *stick);
void SetPieceTake_OnSecondStick(Footballer *taker, const Vector4 *stick);
// The take steps' parts, each for the current restart and its taker.
// The computer's: the aim turned toward the wanted direction by the aim
// step (at once with the game camera; the wanted one shown), the shape by
// the shape step a frame, the armed kick fired (its bar charged first);
// the three in that order.
void SetPieceTake_CpuSteerAim();
void SetPieceTake_CpuSteerShape();
void SetPieceTake_CpuTriggerKick();
void SetPieceTake_CpuSteps();
// Waiting: the stand, the restless moves after 8 s without input; at a
// throw-in the run-up rules (none within 5.5 m of a goal line; a human
// after 3 s aimed up the line with at most 3 m walked, the computer while
// short of its wanted distance).
void SetPieceTake_UpdateReady();
// 1 once a thrower's run-up is over: he stands in his ready stance again
// (the take step leaves the run-up only on it).
int SetPieceTake_IsRunUpDone();
// The taker kept in place: a thrower turned to the aim; another behind the
// ball at the type's distance facing it, walking to his start spot first
// when far from it without the game camera (ApproachSpot: 1 while he walks).
void SetPieceTake_PositionTaker();
void SetPieceTake_ThrowerFaceAim();
int SetPieceTake_ApproachSpot();
// The first target man: the restart's receiver at goal kicks, corners and
// throw-ins, else the pass search along the aim.
void SetPieceTake_UpdateTargetMan();
// The throw-in's receiver 8 m along the aim (toward the attacked goal during
// the run-up) and the second man's marker 16 m toward him; the aim shown.
void SetPieceTake_PlaceThrowReceivers();
// The set-piece kick posted on the taker; the match camera back.
void SetPieceTake_PostKick();
// The aim clamped and stored; the wanted direction less the aim, wrapped;
// a kick shape clamped and stored; the match camera back.
void SetPieceTake_StoreAim(float angle);
float SetPieceTake_AimDifference();
void SetPieceTake_StoreKickShape(float x, float y);
void SetPieceTake_RestoreGameCamera();
// The fine-adjust step: entered from the aim (nothing enters it in play),
// left by the release of the restart switch button.
void SetPieceTake_EnterFineAdjust();
void SetPieceTake_OnFineAdjustRelease();
// The development overlay's circles about the taker of an aimed restart:
// the restart's distance of the taker from the ball, and how far he may
// stand from his start spot before he walks to it. Nothing at other
// restarts or without a taker.
constexpr uint32_t SETPIECETAKE_DEBUG_WALK_COLOUR = 0xFF00FFFFu;
constexpr uint32_t SETPIECETAKE_DEBUG_DISTANCE_COLOUR = 0xFFFFFF00u;
void SetPieceTake_DrawDebug();
// Every frame of a goal kick, corner, throw-in or free kick, by take step:
// aiming (the computer steered and fired, the waiting and restless moves,
// the throw-in run-up and men, the target man, the taker's place), the
// run-up, the power bar (a full bar kicks as a release), the kick posted.
void SetPieceTake_Update();
