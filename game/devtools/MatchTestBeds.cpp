/*
 * Connects the match's start, end, pad, update and drawing steps to whichever test bed the chosen
 * match tool selects. Starting first ends what is still running, so test beds do not pile up
 * between matches. Pad input is converted once and can reach both a test bed and the phrase player
 * in the same frame.
 */
#include "game/devtools/MatchTestBeds.h"

#include "game/devtools/GKTestBed.h"
#include "game/common/MatchDevTool.h"
#include "game/devtools/PhrasePlayer.h"
#include "game/devtools/SetPieceTestBed.h"
#include "game/match/MatchHost.h"
#include "game/ui/menu/PadMap.h"

namespace {

PadActionRecord ToActionRecord(const MatchPadRecord &in)
{
    // The two record types are separate, so each action is copied field by field.
    PadActionRecord out{};
    for (int k = 0; k < PADMAP_ACTIONS; k++) {
        out.held[k] = in.held[k];
        out.pressed[k] = in.pressed[k];
        out.released[k] = in.released[k];
        out.doubleTap[k] = in.doubleTap[k];
        out.tripleTap[k] = in.tripleTap[k];
        out.value[k] = in.value[k];
        out.amount[k] = in.amount[k];
    }
    return out;
}

} // namespace

void MatchTestBeds_StartMatch()
{
    MatchTestBeds_EndMatch();
    if (MatchDevTool_IsTool11()) {
        GKTestBed_Start();
        GKTestBed_Activate(1);
    } else if (MatchDevTool_IsTool9()) {
        SetPieceTestBed_Start();
        SetPieceTestBed_Activate(1);
    }
}

void MatchTestBeds_EndMatch()
{
    // Asks what is running, not which tool is chosen, so a test bed is still closed after the tool
    // has changed. Each is deactivated before its shutdown.
    if (GKTestBed_IsRunning()) {
        GKTestBed_Activate(0);
        GKTestBed_Shutdown();
    }
    if (SetPieceTestBed_IsRunning()) {
        SetPieceTestBed_Activate(0);
        SetPieceTestBed_TakeDeactivated();
        SetPieceTestBed_Shutdown();
    }
}

void MatchTestBeds_RoutePads(const MatchPadRecord *primary)
{
    if (!primary) return;
    const PadActionRecord pad = ToActionRecord(*primary);
    if (MatchDevTool_IsTool9() && SetPieceTestBed_IsActive()) SetPieceTestBed_PadStep(&pad);
    if (MatchDevTool_IsTool11() && GKTestBed_IsActive()) GKTestBed_PadStep(&pad);
    if (PhrasePlayer_IsActive()) PhrasePlayer_PadStep(&pad);
}

void MatchTestBeds_Update()
{
    if (SetPieceTestBed_IsRunning()) SetPieceTestBed_Update();
    GKTestBed_KickToolStep();
}

void MatchTestBeds_Render()
{
    if (GKTestBed_IsActive()) GKTestBed_Render();
    if (SetPieceTestBed_IsActive()) SetPieceTestBed_Render();
}
