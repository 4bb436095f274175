/*
 * Steps a kind, a phrase number and a selector from the pad and records a ball event of the chosen
 * kind. PhrasePlayer_Start registers the toggle that switches the active flag, and one static
 * state holds all values between calls.
 */
#include "game/devtools/PhrasePlayer.h"

#include "game/common/DebugMenu.h"
#include "game/match/MatchStats.h"
#include "game/ui/menu/PadMap.h"

namespace {

// The phrase number may step this far, though only 0..2516 are kept.
constexpr int32_t kPhraseStepLimit = 17618;
constexpr int kToggleAction = 6;
constexpr int ACT_SELECT_DOWN = 2, ACT_SELECT_UP = 3, ACT_FIRE = 4, ACT_PHRASE_DOWN = 10, ACT_PHRASE_UP = 11,
              ACT_KIND_DOWN = 12, ACT_KIND_UP = 13;

struct PhrasePlayerState {
    int32_t active, registered, shown;
    int32_t kind, phrase, selector, panel;
};
PhrasePlayerState s = {0, 0, 0, 0, 0, 0, PHRASEPLAYER_PANEL_LIMIT};

// One step down or up of a value by its pressed actions, then its analogue
// ones (exactly full travel); the first rule that applies wins.
void StepValue(int32_t *value, int32_t limit, const PadActionRecord *pad, int down, int up)
{
    // A press blocked by its limit falls through to the later tests, so at most one step is made
    // per call.
    if (pad->pressed[down] && *value > 0) --*value;
    else if (pad->pressed[up] && *value < limit) ++*value;
    else if (pad->amount[down] == 1.0f && *value > 0) --*value;
    else if (pad->amount[up] == 1.0f && *value < limit) ++*value;
}

} // namespace

void PhrasePlayer_Start()
{
    if (!s.registered) {
        const int32_t item = DebugMenu_AddItem(1, "Toggle Phrase Player");
        // A failed add leaves the item unregistered, and the next start tries again.
        if (item >= 0) {
            DebugMenu_BindButton(item, kToggleAction, PhrasePlayer_Toggle);
            s.registered = 1;
        }
    }
    s.shown = 1;
    s.phrase = 0;
    s.kind = 0;
    s.selector = 0;
}

void PhrasePlayer_Toggle()
{
    s.panel = 26;
    s.active = !s.active;
}

void PhrasePlayer_PadStep(const PadActionRecord *pad)
{
    if (!pad) return;
    StepValue(&s.kind, PHRASEPLAYER_MAX_KIND, pad, ACT_KIND_DOWN, ACT_KIND_UP);
    StepValue(&s.phrase, kPhraseStepLimit, pad, ACT_PHRASE_DOWN, ACT_PHRASE_UP);
    if (pad->pressed[ACT_SELECT_DOWN]) s.selector--;
    else if (pad->pressed[ACT_SELECT_UP]) s.selector++;
    // Wraps round: below 0 goes to 4, above 4 goes to 0.
    if (s.selector < 0) s.selector = PHRASEPLAYER_MAX_SELECTOR;
    if (s.selector > PHRASEPLAYER_MAX_SELECTOR) s.selector = 0;
    // Uses the kind as already stepped in this call.
    if (pad->pressed[ACT_FIRE]) MatchStats_AddBallEvent(s.kind);
    // Stepping may pass the last phrase, so 2516 becomes 2517 and is brought back here.
    if (s.phrase > PHRASEPLAYER_MAX_PHRASE) s.phrase = PHRASEPLAYER_MAX_PHRASE;
}

int PhrasePlayer_IsActive() { return s.active; }
int PhrasePlayer_IsShown() { return s.shown; }
void PhrasePlayer_Hide() { s.shown = 0; }

void PhrasePlayer_Spare() {}

void PhrasePlayer_SlidePanel()
{
    // From 26 the steps of 8 reach 130 and then stop at 138, just past the limit of 132.
    if (s.panel < PHRASEPLAYER_PANEL_LIMIT) s.panel += 8;
}

int32_t PhrasePlayer_GetKind() { return s.kind; }
int32_t PhrasePlayer_GetPhrase() { return s.phrase; }
int32_t PhrasePlayer_GetSelector() { return s.selector; }
int32_t PhrasePlayer_GetPanelPosition() { return s.panel; }

// Also forgets the registration, so the next start adds the menu item again.
void PhrasePlayer_Reset() { s = PhrasePlayerState{0, 0, 0, 0, 0, 0, PHRASEPLAYER_PANEL_LIMIT}; }
