/*
 * Keeps one file-wide note of the latest challenge; each new one overwrites it, and the getter
 * hands out a pointer to the live note, so later challenges and clears show through a pointer
 * already held.
 */
#include "game/actions/Reception.h"

namespace {
ReceptionChallengeNote s_note;
constexpr int kKindHeavy = 4, kKindSlideA = 7, kKindSlideB = 8, kKindMax = 8;
} // namespace

void Reception_NoteChallenge(Footballer *challenger, Footballer *opponent, int foul, int injury, int kind)
{
    s_note.challenger = challenger;
    s_note.opponent = opponent;
    s_note.foul = foul;
    s_note.injury = injury;
    // Named kinds are tested before the 1 to 8 range, which also contains them.
    s_note.severity = kind == kKindHeavy                          ? RECEPTION_SEVERITY_HEAVY
                      : kind == kKindSlideA || kind == kKindSlideB ? RECEPTION_SEVERITY_SLIDE
                      : kind >= 1 && kind <= kKindMax              ? RECEPTION_SEVERITY_LIGHT
                                                                   : RECEPTION_SEVERITY_NONE;
}

const ReceptionChallengeNote *Reception_GetChallengeNote() { return &s_note; }
void Reception_ClearChallengeNote() { s_note = ReceptionChallengeNote{}; }
