#include "game/control/Aftertouch.h"

int Aftertouch_IsActive() { return 0; }
int Aftertouch_GetKind() { return 0; }

void Aftertouch_ApplyToKick(KickParams *) {}

namespace {
const Footballer *s_kicker;
int s_kind;
} // namespace

void Aftertouch_Start(const Footballer *f, int kind)
{
    s_kicker = f;
    s_kind = kind;
}
int Aftertouch_GetStartKind() { return s_kind; }
const Footballer *Aftertouch_GetStartKicker() { return s_kicker; }

void Aftertouch_Init()
{
    s_kicker = nullptr;
    s_kind = 0;
}
void Aftertouch_Update() {}

void Aftertouch_Arm(int, Footballer *) {}
