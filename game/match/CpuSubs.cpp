/*
 * Holds three kinds of pending record for each of two teams, each a flag with one value. Every
 * public function is a thin call to Note, Flag, Value or Clear with a fixed kind, and these reach
 * the table through Entry, which gives null for any team but 0 and 1.
 */
#include "game/match/CpuSubs.h"

namespace {
// One pending record: a flag and the value it carries.
struct Pending {
    int flag;
    int value;
};

enum PendingKind {
    PENDING_TACTICS = 0, // value: the new formation
    PENDING_INJURY = 1,  // value: the injured man's slot
    PENDING_SENT_OFF = 2, // value: the slot of the man sent off
    PENDING_KINDS = 3,
};

Pending s_pending[2][PENDING_KINDS];

Pending *Entry(int team, PendingKind kind) { return (team == 0 || team == 1) ? &s_pending[team][kind] : nullptr; }

void Note(int team, PendingKind kind, int value)
{
    if (Pending *p = Entry(team, kind)) *p = Pending{1, value};
}

int Flag(int team, PendingKind kind)
{
    const Pending *p = Entry(team, kind);
    return p ? p->flag : 0;
}

// Returns the stored value without looking at the flag; `none` answers only for a bad team. A
// cleared record reads as none because Clear wrote that value into it.
int Value(int team, PendingKind kind, int none)
{
    const Pending *p = Entry(team, kind);
    return p ? p->value : none;
}

void Clear(int team, PendingKind kind, int none)
{
    if (Pending *p = Entry(team, kind)) *p = Pending{0, none};
}
} // namespace

void CpuSubs_NoteTacticsChange(int team, int formation) { Note(team, PENDING_TACTICS, formation); }
int CpuSubs_HasTacticsChange(int team) { return Flag(team, PENDING_TACTICS); }
int CpuSubs_GetTacticsFormation(int team) { return Value(team, PENDING_TACTICS, 0); }
void CpuSubs_ClearTacticsChange(int team) { Clear(team, PENDING_TACTICS, 0); }

void CpuSubs_NoteInjury(int team, int slot) { Note(team, PENDING_INJURY, slot); }
int CpuSubs_HasInjury(int team) { return Flag(team, PENDING_INJURY); }
int CpuSubs_GetInjuredMan(int team) { return Value(team, PENDING_INJURY, -1); }
void CpuSubs_ClearInjury(int team) { Clear(team, PENDING_INJURY, -1); }

void CpuSubs_NoteSentOff(int team, int slot) { Note(team, PENDING_SENT_OFF, slot); }
int CpuSubs_HasSentOff(int team) { return Flag(team, PENDING_SENT_OFF); }

// Needed before the first match too: the static table starts as zeros, and an injured man of 0 is
// a real slot, unlike -1.
void CpuSubs_Init()
{
    for (int team = 0; team < 2; team++) {
        Clear(team, PENDING_TACTICS, 0);
        Clear(team, PENDING_INJURY, -1);
        Clear(team, PENDING_SENT_OFF, -1);
    }
}
