/*
 * Puts a pad into one of three resting states; Reset goes through Clear and so follows a change
 * made there, while Neutralise lists its own fields and has to be changed by hand.
 */
#include "game/ai/VirtualPad.h"

void VirtualPad_Clear(VirtualPad *pad)
{
    pad->stick = Vector4{0.0f, 0.0f, 0.0f, 0.0f};
    pad->button6 = pad->button7 = pad->button5 = pad->button4 = kPadIdle;
    pad->button10 = pad->button12 = pad->button11 = pad->button13 = kPadIdle;
    pad->aim = 0;
    pad->power = 0.0f;
    pad->noMove = 0;
}

void VirtualPad_Reset(VirtualPad *pad)
{
    VirtualPad_Clear(pad);
    pad->stick.w = 1.0f;
}

void VirtualPad_Neutralise(VirtualPad *pad)
{
    pad->stick = Vector4{0.0f, 0.0f, 0.0f, 1.0f};
    pad->button6 = pad->button7 = pad->button5 = pad->button4 = kPadIdle;
    pad->button10 = pad->button11 = kPadIdle;
}
