// Reception's note of the last foul challenge: who challenged whom, whether
// it was a foul and caused an injury, and the severity of the challenge
// (3 for a kind-4 challenge, 2 for the slides 7 and 8, 1 for other kinds
// 1..8, 0 otherwise).
#pragma once

struct Footballer;

enum ReceptionSeverity {
    RECEPTION_SEVERITY_NONE = 0,
    RECEPTION_SEVERITY_LIGHT = 1,
    RECEPTION_SEVERITY_SLIDE = 2,
    RECEPTION_SEVERITY_HEAVY = 3,
};

struct ReceptionChallengeNote {
    Footballer *challenger, *opponent;
    int foul, injury, severity;
};

void Reception_NoteChallenge(Footballer *challenger, Footballer *opponent, int foul, int injury, int kind);
// The last note (zeroed after a clear).
const ReceptionChallengeNote *Reception_GetChallengeNote();
void Reception_ClearChallengeNote();
