#include "game/control/Selection.h"

namespace {

constexpr int kDisallowEntries = 22;

struct DisallowEntry {
    const Footballer *man;
    int reason;
};

DisallowEntry s_disallow[kDisallowEntries];

DisallowEntry *EntryOf(const Footballer *f)
{
    for (DisallowEntry &e : s_disallow)
        if (e.man == f) return &e;
    return nullptr;
}

} // namespace

void Selection_Init()
{
    for (DisallowEntry &e : s_disallow) e = DisallowEntry{nullptr, -1};
}

int Selection_GetFlag1(int, const Footballer *) { return 0; }

void Selection_DisallowMan(const Footballer *f, int reason)
{
    if (!f) return;
    DisallowEntry *e = EntryOf(f);
    if (!e) e = EntryOf(nullptr);
    if (e) *e = DisallowEntry{f, reason > 8 ? 4 : reason};
}

int Selection_GetDisallowReason(const Footballer *f)
{
    const DisallowEntry *e = f ? EntryOf(f) : nullptr;
    return e ? e->reason : -1;
}

void Selection_NoteEvent(int) {}

void Selection_UpdateArrows() {}
void Selection_RenderMarkers() {}

int Selection_GetTargetPoint(const Footballer *, Vector4 *) { return 0; }
