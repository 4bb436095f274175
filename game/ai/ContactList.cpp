#include "game/ai/ContactList.h"

#include "game/data/MatchInfo.h"
#include "game/match/BallPath.h"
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

// The crossings stop one short of the capacity: the last place is the end
// of the path's.
constexpr int kCrossingLimit = CONTACTLIST_CAPACITY - 1;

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

} // namespace

void ContactList_MadeUpEntry(ContactEntry *e, int step, int band, int direction)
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
        ContactList_MadeUpEntry(&list->entries[list->count], 0, startBand, dir);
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
        ContactList_MadeUpEntry(&list->entries[list->count], prev, endBand >= 0 ? endBand : openBand, dir);
        list->entries[list->count++].row = dir == CONTACT_RISING ? CONTACT_ROW_HIGH : CONTACT_ROW_LOW;
    }
    return list->count;
}
