// The phrase player: while on, the pad picks a match-event kind and a phrase
// number, and one button records an event of that kind for the last man to
// touch the ball, which the commentary then answers. Switched from the debug
// item list; the match hands it the controlling pad while it is on.
#pragma once
#include <cstdint>

struct PadActionRecord;

constexpr int32_t PHRASEPLAYER_MAX_KIND = 66;
constexpr int32_t PHRASEPLAYER_MAX_PHRASE = 2516;
constexpr int32_t PHRASEPLAYER_MAX_SELECTOR = 4;
constexpr int32_t PHRASEPLAYER_PANEL_LIMIT = 132;

// Once: adds "Toggle Phrase Player" to bank 1 of the debug item list bound
// to menu action 6; then shown, number, kind and selector 0.
void PhrasePlayer_Start();
// Panel position 26; flips the active flag.
void PhrasePlayer_Toggle();
void PhrasePlayer_PadStep(const PadActionRecord *pad);
int PhrasePlayer_IsActive();
int PhrasePlayer_IsShown();
void PhrasePlayer_Hide();
// Adds 8 to the panel position while it is below the limit.
void PhrasePlayer_SlidePanel();
// A spare entry: does nothing.
void PhrasePlayer_Spare();

int32_t PhrasePlayer_GetKind();
int32_t PhrasePlayer_GetPhrase();
int32_t PhrasePlayer_GetSelector();
int32_t PhrasePlayer_GetPanelPosition();
// Puts every value back to its program-start state (tests and restarts).
void PhrasePlayer_Reset();
