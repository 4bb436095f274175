#include "game/actions/Action.h"

#include "game/actions/ActionHooks.h"
#include "game/actions/ManAction.h"
#include "game/actions/Run.h"
#include "game/common/Tweak.h"
#include "game/match/Footballer.h"
#include "game/match/Possession.h"

void Action_Request2(Footballer *f) { ManAction_PostRequest(f, 2); }

void Action_Request9(Footballer *f) { ManAction_PostRequest(f, 9); }

void Action_Request11(Footballer *f) { ManAction_PostRequest(f, 11); }

void Action_Request14(Footballer *f) { ManAction_PostRequest(f, 14); }

void Action_Request16(Footballer *f) { ManAction_PostRequest(f, 16); }

void Action_Request18(Footballer *f) { ManAction_PostRequest(f, 18); }

void Action_Request20(Footballer *f) { ManAction_PostRequest(f, 20); }

void Action_Request22(Footballer *f) { ManAction_PostRequest(f, 22); }

void Action_Request24(Footballer *f) { ManAction_PostRequest(f, 24); }

void Action_Request51(Footballer *f) { ManAction_PostRequest(f, 51); }

void Action_Request66(Footballer *f) { ManAction_PostAction(f, 66); }

void Action_Request68(Footballer *f, const Vector4 *direction)
{
    Footballer_SetActionForced(f, 1);
    ManAction_PostRequest(f, 68);
    ManAction_SetDirection(f, direction);
}

void Action_Request75(Footballer *f) { ManAction_PostAction(f, 75); }

void Action_Request76(Footballer *f) { ManAction_PostAction(f, 76); }

void Action_Request96(Footballer *f, const ActionParamBlock *params, int present)
{
    ManAction_SetParams(f, params, present);
    ManAction_PostAction(f, 96);
}

void Action_Request97(Footballer *f)
{
    // A human dribbler who just lost a loose touch lets the ball go before
    // he runs after it.
    const int team = Footballer_GetTeam(f);
    if (g_tweak.turfoLoseBallRuns && ActionHooks_Get()->activeManIsHumanControlled(team, Footballer_GetSlot(f)) &&
        !ActionHooks_Get()->powerBarIsShown(team) && Run_IsLooseTouchActive(team)) {
        Possession_ClearHolder();
        Possession_Reset();
    }
    ManAction_PostAction(f, 97);
}

void Action_Request99(Footballer *f, const Vector4 *direction)
{
    ManAction_PostAction(f, 99);
    ManAction_SetDirection(f, direction);
}

void Action_Request100(Footballer *f, const Vector4 *direction)
{
    ManAction_PostAction(f, 100);
    ManAction_SetDirection(f, direction);
}

void Action_Request101(Footballer *f, const Vector4 *direction)
{
    ManAction_PostAction(f, 101);
    ManAction_SetDirection(f, direction);
}

void Action_Request102(Footballer *f, const Vector4 *direction)
{
    ManAction_PostAction(f, 102);
    ManAction_SetDirection(f, direction);
}

void Action_Request103(Footballer *f, const Vector4 *direction)
{
    ManAction_PostAction(f, 103);
    ManAction_SetDirection(f, direction);
}

void Action_Request106(Footballer *f, const Vector4 *direction)
{
    ManAction_PostAction(f, 106);
    ManAction_SetDirection(f, direction);
}

void Action_Request107(Footballer *f, const Vector4 *direction)
{
    ManAction_PostAction(f, 107);
    ManAction_SetDirection(f, direction);
}

void Action_Request108(Footballer *f, const Vector4 *direction)
{
    ManAction_PostAction(f, 108);
    ManAction_SetDirection(f, direction);
}

void Action_Request109(Footballer *f, const Vector4 *direction)
{
    ManAction_PostAction(f, 109);
    ManAction_SetDirection(f, direction);
}

void Action_Request111(Footballer *f, const Vector4 *direction)
{
    ManAction_PostAction(f, 111);
    ManAction_SetDirection(f, direction);
}

void Action_Request112(Footballer *f, const Vector4 *direction)
{
    ManAction_PostAction(f, 112);
    ManAction_SetDirection(f, direction);
}

void Action_Request113(Footballer *f) { ManAction_PostAction(f, 113); }

void Action_Request114(Footballer *f) { ManAction_PostAction(f, 114); }

void Action_Request115(Footballer *f) { ManAction_PostAction(f, 115); }

void Action_Request116(Footballer *f) { ManAction_PostAction(f, 116); }

void Action_Request118(Footballer *f) { ManAction_PostAction(f, 118); }

void Action_Request119(Footballer *f) { ManAction_PostAction(f, 119); }

void Action_Request123(Footballer *f) { ManAction_PostAction(f, 123); }

void Action_Request124(Footballer *f) { ManAction_PostAction(f, 124); }

void Action_Request125(Footballer *f) { ManAction_PostAction(f, 125); }

void Action_Request128(Footballer *f)
{
    Footballer_SetActionForced(f, 1);
    ManAction_PostAction(f, 128);
}

void Action_Request129(Footballer *f) { ManAction_PostAction(f, 129); }

void Action_Request130(Footballer *f)
{
    Footballer_SetActionForced(f, 1);
    ManAction_PostAction(f, 130);
}

void Action_Request131(Footballer *f)
{
    Footballer_SetActionForced(f, 1);
    ManAction_PostAction(f, 131);
}

void Action_Request132(Footballer *f)
{
    Footballer_SetActionForced(f, 1);
    ManAction_PostAction(f, 132);
}

void Action_Request134(Footballer *f)
{
    ManAction_ClearPending(f);
    ManAction_PostAction(f, 134);
}

void Action_Request135(Footballer *f)
{
    ManAction_ClearPending(f);
    ManAction_PostAction(f, 135);
}

void Action_Request136(Footballer *f) { ManAction_PostAction(f, 136); }

void Action_Request137(Footballer *f) { ManAction_PostAction(f, 137); }

void Action_Request138(Footballer *f) { ManAction_PostAction(f, 138); }

void Action_Request140(Footballer *f) { ManAction_PostAction(f, 140); }

void Action_Request141(Footballer *f) { ManAction_PostAction(f, 141); }

void Action_Request142(Footballer *f) { ManAction_PostAction(f, 142); }

void Action_Request143(Footballer *f)
{
    ManAction_ClearPending(f);
    ManAction_PostAction(f, 143);
}

void Action_Request144(Footballer *f, const ActionParamBlock *params, int present)
{
    ManAction_ClearPending(f);
    ManAction_PostAction(f, 144);
    ManAction_SetParams(f, params, present);
    Footballer_SetBrainState(f, 0);
}

void Action_Request145(Footballer *f)
{
    ManAction_ClearPending(f);
    ManAction_PostAction(f, 145);
}

void Action_Request147(Footballer *f) { ManAction_PostAction(f, 147); }

void Action_Request149(Footballer *f) { ManAction_PostAction(f, 149); }

void Action_Request150(Footballer *f) { ManAction_PostAction(f, 150); }

void Action_Request157(Footballer *f) { ManAction_PostAction(f, 157); }

void Action_Request158(Footballer *f) { ManAction_PostAction(f, 158); }

void Action_Request217(Footballer *f) { ManAction_PostAction(f, 217); }

void Action_Request218(Footballer *f) { ManAction_PostAction(f, 218); }

void Action_Request221(Footballer *f) { ManAction_PostAction(f, 221); }

void Action_Request222(Footballer *f) { ManAction_PostAction(f, 222); }

void Action_Request223(Footballer *f) { ManAction_PostAction(f, 223); }

void Action_Request224(Footballer *f) { ManAction_PostAction(f, 224); }

void Action_Request225(Footballer *f) { ManAction_PostAction(f, 225); }

void Action_Request228(Footballer *f) { ManAction_PostAction(f, 228); }

void Action_Request239(Footballer *f) { ManAction_PostAction(f, 239); }

void Action_Request240(Footballer *f) { ManAction_PostAction(f, 240); }

void Action_Request241(Footballer *f) { ManAction_PostAction(f, 241); }

void Action_Request242(Footballer *f) { ManAction_PostAction(f, 242); }

void Action_Request243(Footballer *f) { ManAction_PostAction(f, 243); }

void Action_Request244(Footballer *f) { ManAction_PostAction(f, 244); }

void Action_Request245(Footballer *f) { ManAction_PostAction(f, 245); }

void Action_Request246(Footballer *f) { ManAction_PostAction(f, 246); }

void Action_Request247(Footballer *f) { ManAction_PostAction(f, 247); }

void Action_Request248(Footballer *f) { ManAction_PostAction(f, 248); }

void Action_Request249(Footballer *f) { ManAction_PostAction(f, 249); }

void Action_Request250(Footballer *f) { ManAction_PostAction(f, 250); }

void Action_Request252(Footballer *f, const Vector4 *direction)
{
    ManAction_SetDirection(f, direction);
    ManAction_PostAction(f, 252);
}

void Action_Request253(Footballer *f, const Vector4 *direction)
{
    ManAction_SetDirection(f, direction);
    ManAction_PostAction(f, 253);
}

void Action_Request255(Footballer *f) { ManAction_PostAction(f, 255); }

void Action_Request256(Footballer *f) { ManAction_PostAction(f, 256); }

void Action_Request260(Footballer *f, const ActionParamBlock *params, int present)
{
    ManAction_ClearPending(f);
    ManAction_PostRequest(f, 260);
    ManAction_SetParams(f, params, present);
}

void Action_Request261(Footballer *f) { ManAction_PostAction(f, 261); }

void Action_Request262(Footballer *f) { ManAction_PostAction(f, 262); }

void Action_Request263(Footballer *f) { ManAction_PostAction(f, 263); }

void Action_Request264(Footballer *f) { ManAction_PostAction(f, 264); }
