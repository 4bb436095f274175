// The posting wrappers: one fixed code each, posted into the footballer's
// action block as an action or a request; some clear the pending flags
// first, mark the action forced, or store a direction or a parameter block
// with the code.
#pragma once
#include "Core/math/MathFunctions.h"
#include "game/match/ActionPlan.h"

// Lets callers give a footballer his next action without naming a code or touching his action
// block directly. Any direction or parameter block travels in the same call as the code, so one
// call completes the post. Nothing is returned, so a caller cannot learn from these functions
// whether the action was taken up. Only pointers to the footballer are needed, hence the forward
// declaration instead of his full header.
struct Footballer;

void Action_Request2(Footballer *f);
void Action_Request9(Footballer *f);
void Action_Request11(Footballer *f);
void Action_Request14(Footballer *f);
void Action_Request16(Footballer *f);
void Action_Request18(Footballer *f);
void Action_Request20(Footballer *f);
void Action_Request22(Footballer *f);
void Action_Request24(Footballer *f);
void Action_Request51(Footballer *f);
void Action_Request66(Footballer *f);
// Marks the action forced, which the other functions taking a direction do not.
void Action_Request68(Footballer *f, const Vector4 *direction);
void Action_Request75(Footballer *f);
void Action_Request76(Footballer *f);
// The params pointer and present are handed on together and unchanged; nothing checks one against
// the other here, so the caller must keep them consistent.
void Action_Request96(Footballer *f, const ActionParamBlock *params, int present);
// May also clear the ball's holder, so possession read before this call can be out of date after
// it.
void Action_Request97(Footballer *f);
void Action_Request99(Footballer *f, const Vector4 *direction);
void Action_Request100(Footballer *f, const Vector4 *direction);
void Action_Request101(Footballer *f, const Vector4 *direction);
void Action_Request102(Footballer *f, const Vector4 *direction);
void Action_Request103(Footballer *f, const Vector4 *direction);
void Action_Request106(Footballer *f, const Vector4 *direction);
void Action_Request107(Footballer *f, const Vector4 *direction);
void Action_Request108(Footballer *f, const Vector4 *direction);
void Action_Request109(Footballer *f, const Vector4 *direction);
void Action_Request111(Footballer *f, const Vector4 *direction);
void Action_Request112(Footballer *f, const Vector4 *direction);
void Action_Request113(Footballer *f);
void Action_Request114(Footballer *f);
void Action_Request115(Footballer *f);
void Action_Request116(Footballer *f);
void Action_Request118(Footballer *f);
void Action_Request119(Footballer *f);
void Action_Request123(Footballer *f);
void Action_Request124(Footballer *f);
void Action_Request125(Footballer *f);
// Sets the forced mark, as do 130, 131 and 132; 129 does not.
void Action_Request128(Footballer *f);
void Action_Request129(Footballer *f);
void Action_Request130(Footballer *f);
void Action_Request131(Footballer *f);
void Action_Request132(Footballer *f);
void Action_Request134(Footballer *f);
void Action_Request135(Footballer *f);
void Action_Request136(Footballer *f);
void Action_Request137(Footballer *f);
void Action_Request138(Footballer *f);
void Action_Request140(Footballer *f);
void Action_Request141(Footballer *f);
void Action_Request142(Footballer *f);
void Action_Request143(Footballer *f);
// Besides posting, this drops pending flags and sets the brain state to BRAIN_NONE. A caller that
// wants a brain state afterwards must set it after this call.
void Action_Request144(Footballer *f, const ActionParamBlock *params, int present);
void Action_Request145(Footballer *f);
void Action_Request147(Footballer *f);
void Action_Request149(Footballer *f);
void Action_Request150(Footballer *f);
void Action_Request157(Footballer *f);
void Action_Request158(Footballer *f);
void Action_Request217(Footballer *f);
void Action_Request218(Footballer *f);
void Action_Request221(Footballer *f);
void Action_Request222(Footballer *f);
void Action_Request223(Footballer *f);
void Action_Request224(Footballer *f);
void Action_Request225(Footballer *f);
void Action_Request228(Footballer *f);
void Action_Request239(Footballer *f);
void Action_Request240(Footballer *f);
void Action_Request241(Footballer *f);
void Action_Request242(Footballer *f);
void Action_Request243(Footballer *f);
void Action_Request244(Footballer *f);
void Action_Request245(Footballer *f);
void Action_Request246(Footballer *f);
void Action_Request247(Footballer *f);
void Action_Request248(Footballer *f);
void Action_Request249(Footballer *f);
void Action_Request250(Footballer *f);
void Action_Request252(Footballer *f, const Vector4 *direction);
void Action_Request253(Footballer *f, const Vector4 *direction);
void Action_Request255(Footballer *f);
void Action_Request256(Footballer *f);
// Clears pending flags before posting, so whatever was waiting for this footballer is lost.
void Action_Request260(Footballer *f, const ActionParamBlock *params, int present);
void Action_Request261(Footballer *f);
void Action_Request262(Footballer *f);
void Action_Request263(Footballer *f);
void Action_Request264(Footballer *f);
