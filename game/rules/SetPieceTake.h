// The taking of goal kicks, corners, throw-ins and free kicks: aim, kick
// shape, power bar and the kick. A stand-in until the set-piece taking is
// built: the human taker's controls, reached through the set-piece buttons,
// do nothing yet.
#pragma once

struct Footballer;
struct Vector4;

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
// Every frame of a goal kick, corner, throw-in or free kick. Until the
// taking is built: once the men are set the taker gets the ball and play
// resumes where he stands.
void SetPieceTake_Update();
