// The taking of goal kicks, corners, throw-ins and free kicks: aim, kick
// shape, power bar and the kick. The computer taker's steps are built: the
// aim and shape steered to what the computer taker wrote, its armed kick
// fired, the kick action posted. The human taker's controls, reached through
// the set-piece buttons, do nothing yet.
#pragma once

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
// Every frame of a goal kick, corner, throw-in or free kick. A computer
// taker is steered and kicks once his kick is armed; a human taker, until
// his controls are built, gets the ball once the men are set and play
// resumes where he stands.
void SetPieceTake_Update();
