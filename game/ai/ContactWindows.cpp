/*
 * Turns the ball's predicted path into windows in which it passes through one man's body bands,
 * each with an entry, an exit and sometimes a contact point. ContactWindows_Build scales the bands
 * to the man, has ContactList_Build collect the crossings, then pairs these into windows and
 * splits the windows into groups at the peaks of the flight. The nearest and at-step lookups read
 * that result and also sample the path again, so they need the path the windows were built from.
 * Building yields nothing until ContactWindows_Init has set the enable flag.
 */
#include "game/ai/ContactWindows.h"

#include "game/actions/AnimProp.h"
#include "game/characters/AnimInfo.h"
#include "game/characters/Man.h"
#include "game/match/Ball.h"
#include "game/match/BallPath.h"
#include "game/match/Footballer.h"

namespace {

// Fractions of the man's height: {low, contact, high} per band.
constexpr ContactBand kBaseBands[CONTACT_BANDS] = {
    {0.0f, 0.06f, 0.2f}, {0.25f, 0.4f, 0.42f}, {0.45f, 0.5f, 0.55f}, {0.6f, 0.72f, 0.8f}, {0.9f, 0.92f, 1.0f}};

// The ball-meeting animation of each band: the plain run (584) or the
// standing meeting (580) for the lowest.
constexpr int kContactAnimsKind1[CONTACT_BANDS] = {584, 602, 600, 590, 586};
constexpr int kContactAnimsOther[CONTACT_BANDS] = {580, 640, 636, 634, 632};

int s_enabled = 0;

// Heights of a base table row times the man's height, with the contact
// height of the band's animation.
void ContactHeight(ContactBand *band, int animMove, float manHeight)
{
    const int anim = AnimProp_ResolveId(animMove);
    AnimInfoCopy info{};
    // Stays -1 when the animation is not found or has no contacts; that lies below the band, so
    // the range test at the end falls back to the middle.
    float c = -1.0f;
    if (anim >= 0 && AnimBank_CopyInfo(&info, anim) && (info.info.infoFlags & ANIMINFO_HAS_CONTACTS)) {
        Vector4 offset;
        AnimInfo_GetContactOffset(&offset, &info, manHeight);
        c = offset.y;
    }
    // For a man of 1.8 m, band 1 runs from 0.45 to 0.756, so an animation contact outside that
    // range is replaced by 0.603.
    band->contact = (c >= band->low && c <= band->high) ? c : (band->low + band->high) * 0.5f;
}

const Vector4 &PointAt(int step) { return BallPath_GetPoint(step)->position; }

float Ground(const Vector4 &a, const Vector4 &b)
{
    const float dx = a.x - b.x, dz = a.z - b.z;
    return dx * dx + dz * dz;
}

} // namespace

void ContactWindows_Init() { s_enabled = 1; }
void ContactWindows_Reset() { s_enabled = 0; }
int ContactWindows_IsEnabled() { return s_enabled; }

void ContactWindows_BuildBands(BandTable *out, const Footballer *man, int kind)
{
    const float h = Man_GetHeight(man ? Footballer_GetMan(man) : nullptr);
    const int *anims = kind == 1 ? kContactAnimsKind1 : kContactAnimsOther;
    for (int i = 0; i < CONTACT_BANDS; i++) {
        ContactBand &b = out->bands[i];
        b.low = kBaseBands[i].low * h;
        b.high = kBaseBands[i].high * h;
        // Low and high must be set before this call, which checks the contact height against them.
        ContactHeight(&b, anims[i], h);
    }
    // Band 0 has a base low of 0; it is raised to the ball's radius, the height of the centre of a
    // ball resting on the ground.
    const float r = Ball_GetRadius();
    if (out->bands[0].low < r) out->bands[0].low = r;
}

// Entries other than contact ones are taken in pairs: the first opens a window, the next closes
// it. Only closing raises the count, so an entry left without an exit is not counted. Rows low,
// contact, high, low, high give two windows, the first with a contact and the second without.
void ContactWindows_Group(ContactWindows *out, const ContactList *list)
{
    out->count = 0;
    out->boundaryCount = 0;
    out->oneBand = 1;
    out->endsLow = list->endsLow;
    bool open = false;
    int contact = -1; // a contact entry waiting for its window
    for (int i = 0; i < list->count && out->count < CONTACTWINDOWS_CAPACITY; i++) {
        const ContactEntry &e = list->entries[i];
        const int n = out->count;
        if (e.row == CONTACT_ROW_CONTACT) {
            contact = i;
            continue;
        }
        if (!open) {
            out->windows[n][CONTACT_WINDOW_ENTRY] = e;
            out->hasContact[n] = 0;
            // A contact height crossed before this entry lies outside the window and must not be
            // credited to it.
            contact = -1;
            open = true;
            continue;
        }
        out->windows[n][CONTACT_WINDOW_EXIT] = e;
        if (contact >= 0) {
            out->windows[n][CONTACT_WINDOW_CONTACT] = list->entries[contact];
            out->hasContact[n] = 1;
        } else {
            out->windows[n][CONTACT_WINDOW_CONTACT] = ContactEntry{};
        }
        if (out->windows[n][CONTACT_WINDOW_ENTRY].band != e.band) out->oneBand = 0;
        out->count++;
        open = false;
        contact = -1;
    }
    // A boundary is the index of a group's last window. Only a rising window followed by a falling
    // one splits; a bounce, falling then rising, does not. Directions rising, rising, falling,
    // falling, rising give boundaries 1 and 4, the last window being added below as the final
    // boundary.
    for (int i = 0; i + 1 < out->count; i++)
        if (out->windows[i][CONTACT_WINDOW_ENTRY].direction == CONTACT_RISING &&
            out->windows[i + 1][CONTACT_WINDOW_ENTRY].direction == CONTACT_FALLING)
            out->boundaries[out->boundaryCount++] = i;
    if (out->count > 0) out->boundaries[out->boundaryCount++] = out->count - 1;
}

// Returns the index of the last group, so -1 means no windows as well as not enabled or no man.
// The result is emptied before those checks, so the caller never reads an older one.
int ContactWindows_Build(ContactWindows *windows, const Footballer *man, int kind)
{
    windows->count = 0;
    windows->boundaryCount = 0;
    windows->endsLow = 0;
    windows->oneBand = 1;
    if (!s_enabled || !man) return -1;
    BandTable bands;
    ContactWindows_BuildBands(&bands, man, kind);
    ContactList list;
    ContactList_Build(&list, &bands);
    ContactWindows_Group(windows, &list);
    return windows->boundaryCount - 1;
}

int ContactWindows_Nearest(ContactEntry *out, const ContactWindows *w, int index, const Footballer *man)
{
    if (!w || !man || index < 0 || index >= w->boundaryCount) return 0;
    // A group starts just after the previous boundary: with boundaries 1 and 4, index 1 covers
    // windows 2 to 4.
    const int first = index == 0 ? 0 : w->boundaries[index - 1] + 1, last = w->boundaries[index];
    const Vector4 &at = *Footballer_GetPosition(man);
    int bestWindow = -1, bestPlace = 0;
    float best = 0.0f;
    for (int i = first; i <= last; i++)
        for (int place = CONTACT_WINDOW_ENTRY; place <= CONTACT_WINDOW_EXIT; place++) {
            const float d = Ground(w->windows[i][place].position, at);
            if (bestWindow < 0 || d < best) {
                best = d;
                bestWindow = i;
                bestPlace = place;
            }
        }
    if (bestWindow < 0) return 0;
    const ContactEntry *win = w->windows[bestWindow];
    // Both window points are farther than `best` at most: a step nearer than
    // the nearer one is nearer than both.
    const float entryD = Ground(win[CONTACT_WINDOW_ENTRY].position, at);
    const float exitD = Ground(win[CONTACT_WINDOW_EXIT].position, at);
    float stepBest = entryD < exitD ? entryD : exitD;
    int stepAt = -1;
    // The ball may pass closer to the man between two crossings, so the path steps are tried too.
    // A crossing lies at or before its step, so the entry's step is already inside the window,
    // while the exit's may be past it and is left out.
    for (int s = win[CONTACT_WINDOW_ENTRY].step; s < win[CONTACT_WINDOW_EXIT].step; s++) {
        const float d = Ground(PointAt(s), at);
        if (d < stepBest) {
            stepBest = d;
            stepAt = s;
        }
    }
    if (stepAt >= 0)
        ContactList_MadeUpEntry(out, stepAt, win[CONTACT_WINDOW_ENTRY].band, win[CONTACT_WINDOW_ENTRY].direction);
    else
        *out = win[bestPlace];
    return 1;
}

// Writes the entry that describes the ball at a path step and returns its row. The step must have
// a path point, since its velocity is read at once. A null window set is accepted and gives band 0
// with the ball's own direction.
int ContactWindows_AtStep(ContactEntry *out, const ContactWindows *w, int step)
{
    int band = 0, direction = BallPath_GetPoint(step)->velocity.y > 0.0f ? CONTACT_RISING : CONTACT_FALLING;
    for (int i = 0; w && i < w->count; i++) {
        const ContactEntry &entry = w->windows[i][CONTACT_WINDOW_ENTRY];
        const ContactEntry &exit = w->windows[i][CONTACT_WINDOW_EXIT];
        // Windows are in path order, so the first one not ending before the step either holds it
        // or is the next to come.
        if (exit.step < step) continue;
        band = entry.band;
        direction = entry.direction;
        if (step >= entry.step) {
            // A fraction of 0 puts the crossing on the sample before, so the ball at the step
            // itself is used then.
            if (step == entry.step && entry.fraction > 0.0f) {
                *out = entry;
                return out->row;
            }
            ContactList_MadeUpEntry(out, step, band, direction);
            return CONTACT_ROW_MADE_UP;
        }
        // In the gap before this window: the previous window's exit when the
        // step is nearer to it, unless this window is a falling ball's
        // contact window.
        const bool fallingContact = entry.direction == CONTACT_FALLING && w->hasContact[i];
        if (!fallingContact && i > 0) {
            const ContactEntry &before = w->windows[i - 1][CONTACT_WINDOW_EXIT];
            // With an exit at step 10 and the next entry at 20, step 14 is 4 against 6 away and
            // takes the exit; step 15 is a tie and gets a made-up entry with the coming window's
            // band.
            if (step - before.step < entry.step - step) {
                *out = before;
                return out->row;
            }
        }
        ContactList_MadeUpEntry(out, step, band, direction);
        return CONTACT_ROW_MADE_UP;
    }
    // Beyond every window: the last one's band.
    if (w && w->count > 0) {
        band = w->windows[w->count - 1][CONTACT_WINDOW_EXIT].band;
        direction = w->windows[w->count - 1][CONTACT_WINDOW_EXIT].direction;
    }
    ContactList_MadeUpEntry(out, step, band, direction);
    return CONTACT_ROW_MADE_UP;
}

int ContactWindows_LastLowEnd(const ContactWindows *w)
{
    if (!w || w->count <= 0) return -1;
    const ContactEntry &exit = w->windows[w->count - 1][CONTACT_WINDOW_EXIT];
    // Only the last window counts: a path that passed band 0 earlier but ends in a higher band
    // gives -1.
    return exit.band == 0 ? exit.step : -1;
}

int ContactWindows_BandOfHeight(const Footballer *man, float height)
{
    BandTable b;
    ContactWindows_BuildBands(&b, man, 0);
    // Only the highs are compared, so a height in a gap belongs to the band above: for a 1.8 m
    // man, 0.4 is over band 0's 0.36 and gives 1. A height over the top band gives 5, which is not
    // a valid band index.
    int n = 0;
    while (n < CONTACT_BANDS && height > b.bands[n].high) n++;
    return n;
}
