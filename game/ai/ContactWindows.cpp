#include "game/ai/ContactWindows.h"

#include "game/actions/AnimProp.h"
#include "game/characters/AnimInfo.h"
#include "game/characters/Man.h"
#include "game/data/MatchInfo.h"
#include "game/match/Ball.h"
#include "game/match/BallPath.h"
#include "game/match/Footballer.h"
#include "game/match/FrameTiming.h"

#include <cmath>

namespace {

struct Row {
    int band;
    int value; // ContactRow
};

// Crossed in this order by a rising ball (band 0 is left at its high; a
// rising ball never enters it from below) and by a falling one (down to
// band 0's contact height).
constexpr Row kRising[] = {{0, 2}, {1, 0}, {1, 1}, {1, 2}, {2, 0}, {2, 1}, {2, 2},
                           {3, 0}, {3, 1}, {3, 2}, {4, 0}, {4, 1}, {4, 2}};
constexpr Row kFalling[] = {{4, 2}, {4, 1}, {4, 0}, {3, 2}, {3, 1}, {3, 0}, {2, 2},
                            {2, 1}, {2, 0}, {1, 2}, {1, 1}, {1, 0}, {0, 2}, {0, 1}};
constexpr int kRisingRows = sizeof(kRising) / sizeof(kRising[0]);
constexpr int kFallingRows = sizeof(kFalling) / sizeof(kFalling[0]);

// Fractions of the man's height: {low, contact, high} per band.
constexpr ContactBand kBaseBands[CONTACT_BANDS] = {
    {0.0f, 0.06f, 0.2f}, {0.25f, 0.4f, 0.42f}, {0.45f, 0.5f, 0.55f}, {0.6f, 0.72f, 0.8f}, {0.9f, 0.92f, 1.0f}};

// The ball-meeting animation of each band: the plain run (584) or the
// standing meeting (580) for the lowest.
constexpr int kContactAnimsKind1[CONTACT_BANDS] = {584, 602, 600, 590, 586};
constexpr int kContactAnimsOther[CONTACT_BANDS] = {580, 640, 636, 634, 632};

// The crossings stop one short of the capacity: the last place is the end
// of the path's.
constexpr int kCrossingLimit = CONTACTLIST_CAPACITY - 1;

int s_enabled = 0;

float RowHeight(const BandTable *b, const Row &r)
{
    const ContactBand &band = b->bands[r.band];
    return r.value == CONTACT_ROW_LOW ? band.low : (r.value == CONTACT_ROW_CONTACT ? band.contact : band.high);
}

float MsPerFrame() { return (float)FrameTiming_GetMsPerFrame(); }

const Vector4 &PointAt(int step) { return BallPath_GetPoint(step)->position; }

// An entry at the continuous path index x (between the samples from and to).
void FillEntry(ContactEntry *e, int from, int to, float t, int band, int row, int direction)
{
    const float x = (float)from + t * (float)(to - from);
    int step = (int)std::ceil(x);
    if (step < from + 1) step = from + 1;
    if (step > to) step = to;
    float f = x - (float)(step - 1);
    if (f < 0.0f) f = 0.0f;
    if (f > 1.0f) f = 1.0f;
    e->timeMs = MsPerFrame() * ((float)(step - 1) + f);
    e->step = step;
    e->fraction = f;
    const Vector4 &p0 = PointAt(step - 1), &p1 = PointAt(step);
    e->position = {p0.x + f * (p1.x - p0.x), p0.y + f * (p1.y - p0.y), p0.z + f * (p1.z - p0.z), 1.0f};
    e->band = band;
    e->row = row;
    e->direction = direction;
}

void MadeUpEntry(ContactEntry *e, int step, int band, int direction)
{
    e->timeMs = MsPerFrame() * (float)step;
    e->step = step;
    e->fraction = 1.0f;
    e->position = PointAt(step);
    e->position.w = 1.0f;
    e->band = band;
    e->row = CONTACT_ROW_MADE_UP;
    e->direction = direction;
}

// The band holding a height (inside includes both ends), -1 in a gap.
int BandHolding(const BandTable *b, float h)
{
    for (int i = 0; i < CONTACT_BANDS; i++)
        if (h >= b->bands[i].low && h <= b->bands[i].high) return i;
    return -1;
}

struct Walk {
    ContactList *list;
    const BandTable *bands;
    int from, to; // the samples of the segment
};

bool Full(const ContactList *l) { return l->count >= kCrossingLimit; }

void Add(Walk &w, float t, const Row &r, int direction)
{
    ContactList *l = w.list;
    if (Full(l)) return;
    // One contact entry between band entries: the contact height met again
    // (a ball turning inside the band) adds nothing.
    if (r.value == CONTACT_ROW_CONTACT && l->count > 0 && l->entries[l->count - 1].row == CONTACT_ROW_CONTACT) return;
    FillEntry(&l->entries[l->count++], w.from, w.to, t, r.band, r.value, direction);
}

// The rows a rising ball crosses from a to b. With `bounced` the ball fell
// a to the ground first: rows up to b, placed on the whole way a + b.
void SearchRising(Walk &w, float a, float b, bool bounced)
{
    bool any = false;
    for (int i = w.list->cursor + 1; i < kRisingRows && !Full(w.list); i++) {
        const float v = RowHeight(w.bands, kRising[i]);
        const bool hit = bounced ? (v > 0.0f && v <= b) : (v > a && v <= b);
        if (!hit) {
            if (any) break;
            continue;
        }
        any = true;
        const float t = bounced ? (v + a) / (b + a) : (v - a) / (b - a);
        Add(w, t, kRising[i], CONTACT_RISING);
        w.list->cursor = i;
    }
}

// The rows a falling ball crosses from a to b; `toGround`: down to the
// ground, the way on to b (after the bounce) counted in the whole a + b.
void SearchFalling(Walk &w, float a, float b, bool toGround)
{
    bool any = false;
    for (int i = w.list->cursor + 1; i < kFallingRows && !Full(w.list); i++) {
        const float v = RowHeight(w.bands, kFalling[i]);
        const bool hit = toGround ? (v >= 0.0f && v < a) : (v >= b && v < a);
        if (!hit) {
            if (any) break;
            continue;
        }
        any = true;
        const float t = toGround ? (a - v) / (a + b) : (a - v) / (a - b);
        Add(w, t, kFalling[i], CONTACT_FALLING);
        w.list->cursor = i;
    }
}

// Heights of a base table row times the man's height, with the contact
// height of the band's animation.
void ContactHeight(ContactBand *band, int animMove, float manHeight)
{
    const int anim = AnimProp_ResolveId(animMove);
    AnimInfoCopy info{};
    float c = -1.0f;
    if (anim >= 0 && AnimBank_CopyInfo(&info, anim) && (info.info.infoFlags & ANIMINFO_HAS_CONTACTS)) {
        Vector4 offset;
        AnimInfo_GetContactOffset(&offset, &info, manHeight);
        c = offset.y;
    }
    band->contact = (c >= band->low && c <= band->high) ? c : (band->low + band->high) * 0.5f;
}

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
        ContactHeight(&b, anims[i], h);
    }
    const float r = Ball_GetRadius();
    if (out->bands[0].low < r) out->bands[0].low = r;
}

int ContactList_Build(ContactList *list, const BandTable *bands)
{
    list->count = 0;
    list->capacity = CONTACTLIST_CAPACITY;
    list->endsLow = 0;
    list->cursor = -1;
    const int length = BallPath_GetLength();
    if (length < 1 || !bands) return 0;

    // The start: a ball already inside a band has entered it.
    const BallPathPoint *p0 = BallPath_GetPoint(0);
    int dir = p0->velocity.y > 0.0f ? CONTACT_RISING : CONTACT_FALLING;
    int turnedTo = dir;
    const int startBand = BandHolding(bands, p0->position.y);
    if (startBand >= 0) {
        MadeUpEntry(&list->entries[list->count], 0, startBand, dir);
        list->entries[list->count++].row = dir == CONTACT_RISING ? CONTACT_ROW_LOW : CONTACT_ROW_HIGH;
    }

    // Many playing controllers leave less time per frame: every sixth step.
    const int stride = MatchInfo_CountActivePorts() < 3 ? 1 : 6;
    Walk w{list, bands, 0, 0};
    int prev = 0;
    for (int e = 1; e < length && !Full(list);) {
        const BallPathPoint *pe = BallPath_GetPoint(e);
        const float a = BallPath_GetPoint(prev)->position.y, b = pe->position.y;
        const int now = pe->velocity.y > 0.0f ? CONTACT_RISING : CONTACT_FALLING;
        w.from = prev;
        w.to = e;
        if (now != dir) {
            // Close the old direction on this segment, then start the rows
            // of the new one afresh.
            if (dir == CONTACT_FALLING) {
                SearchFalling(w, a, b, true);
                list->cursor = -1;
                SearchRising(w, a, b, true);
            } else {
                SearchRising(w, a, b, false);
                list->cursor = -1;
                SearchFalling(w, a, b, false);
            }
            dir = now;
            turnedTo = now;
        } else if (dir == CONTACT_RISING) {
            SearchRising(w, a, b, false);
        } else {
            SearchFalling(w, a, b, false);
        }
        prev = e;
        if (e == length - 1) break;
        // The path's last step is always looked at.
        e += stride;
        if (e > length - 1) e = length - 1;
    }

    const ContactEntry *last = list->count > 0 ? &list->entries[list->count - 1] : nullptr;
    list->endsLow = turnedTo == CONTACT_FALLING &&
                            !(last && last->band == 0 && last->row == CONTACT_ROW_CONTACT)
                        ? 1
                        : 0;

    // The end: a band still open is left at the path's last step.
    int open = 0, openBand = -1;
    for (int i = 0; i < list->count; i++) {
        if (list->entries[i].row == CONTACT_ROW_CONTACT) continue;
        open = !open;
        openBand = list->entries[i].band;
    }
    if (open && list->count < CONTACTLIST_CAPACITY) {
        const int endBand = BandHolding(bands, BallPath_GetPoint(prev)->position.y);
        MadeUpEntry(&list->entries[list->count], prev, endBand >= 0 ? endBand : openBand, dir);
        list->entries[list->count++].row = dir == CONTACT_RISING ? CONTACT_ROW_HIGH : CONTACT_ROW_LOW;
    }
    return list->count;
}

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
    for (int i = 0; i + 1 < out->count; i++)
        if (out->windows[i][CONTACT_WINDOW_ENTRY].direction == CONTACT_RISING &&
            out->windows[i + 1][CONTACT_WINDOW_ENTRY].direction == CONTACT_FALLING)
            out->boundaries[out->boundaryCount++] = i;
    if (out->count > 0) out->boundaries[out->boundaryCount++] = out->count - 1;
}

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
    for (int s = win[CONTACT_WINDOW_ENTRY].step; s < win[CONTACT_WINDOW_EXIT].step; s++) {
        const float d = Ground(PointAt(s), at);
        if (d < stepBest) {
            stepBest = d;
            stepAt = s;
        }
    }
    if (stepAt >= 0)
        MadeUpEntry(out, stepAt, win[CONTACT_WINDOW_ENTRY].band, win[CONTACT_WINDOW_ENTRY].direction);
    else
        *out = win[bestPlace];
    return 1;
}

int ContactWindows_AtStep(ContactEntry *out, const ContactWindows *w, int step)
{
    int band = 0, direction = BallPath_GetPoint(step)->velocity.y > 0.0f ? CONTACT_RISING : CONTACT_FALLING;
    for (int i = 0; w && i < w->count; i++) {
        const ContactEntry &entry = w->windows[i][CONTACT_WINDOW_ENTRY];
        const ContactEntry &exit = w->windows[i][CONTACT_WINDOW_EXIT];
        if (exit.step < step) continue;
        band = entry.band;
        direction = entry.direction;
        if (step >= entry.step) {
            if (step == entry.step && entry.fraction > 0.0f) {
                *out = entry;
                return out->row;
            }
            MadeUpEntry(out, step, band, direction);
            return CONTACT_ROW_MADE_UP;
        }
        // In the gap before this window: the previous window's exit when the
        // step is nearer to it, unless this window is a falling ball's
        // contact window.
        const bool fallingContact = entry.direction == CONTACT_FALLING && w->hasContact[i];
        if (!fallingContact && i > 0) {
            const ContactEntry &before = w->windows[i - 1][CONTACT_WINDOW_EXIT];
            if (step - before.step < entry.step - step) {
                *out = before;
                return out->row;
            }
        }
        MadeUpEntry(out, step, band, direction);
        return CONTACT_ROW_MADE_UP;
    }
    // Beyond every window: the last one's band.
    if (w && w->count > 0) {
        band = w->windows[w->count - 1][CONTACT_WINDOW_EXIT].band;
        direction = w->windows[w->count - 1][CONTACT_WINDOW_EXIT].direction;
    }
    MadeUpEntry(out, step, band, direction);
    return CONTACT_ROW_MADE_UP;
}

int ContactWindows_LastLowEnd(const ContactWindows *w)
{
    if (!w || w->count <= 0) return -1;
    const ContactEntry &exit = w->windows[w->count - 1][CONTACT_WINDOW_EXIT];
    return exit.band == 0 ? exit.step : -1;
}

int ContactWindows_BandOfHeight(const Footballer *man, float height)
{
    BandTable b;
    ContactWindows_BuildBands(&b, man, 0);
    int n = 0;
    while (n < CONTACT_BANDS && height > b.bands[n].high) n++;
    return n;
}
