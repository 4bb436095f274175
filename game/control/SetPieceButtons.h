// The human set-piece taker's buttons and sticks. A stand-in until the
// set-piece buttons are built: no handler consumes an event or does anything.
#pragma once

struct Footballer;
struct Vector4;

int SetPieceButtons_Press4(Footballer *f);
void SetPieceButtons_Hold4(Footballer *f);
int SetPieceButtons_Press5(Footballer *f);
void SetPieceButtons_Hold5(Footballer *f);
void SetPieceButtons_Release5(Footballer *f);
int SetPieceButtons_Press6(Footballer *f);
void SetPieceButtons_Hold6(Footballer *f);
int SetPieceButtons_Press7(Footballer *f);
void SetPieceButtons_Hold7(Footballer *f);
void SetPieceButtons_Release7(Footballer *f);
void SetPieceButtons_LeftStick(Footballer *f, const Vector4 *stick);
void SetPieceButtons_RightStick(Footballer *f, const Vector4 *stick);
