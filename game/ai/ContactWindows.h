// Ball contact windows along the predicted path: where and when the ball,
// on its predicted path, passes through the height bands of one man's body
// (feet, shins, waist, chest, head). The path is turned into a list of band
// crossings for the man, the crossings are grouped into windows (an entry
// into a band and its exit), and the player AI asks for the window nearest
// to the man, the window at a step, and the band of a height.
//
// Nothing is kept between calls: the caller owns the records.
#pragma once
#include "game/ai/ContactList.h"

struct Footballer;

constexpr int CONTACTWINDOWS_CAPACITY = 35;

// The three places of a window.
enum { CONTACT_WINDOW_ENTRY = 0, CONTACT_WINDOW_EXIT = 1, CONTACT_WINDOW_CONTACT = 2 };

struct ContactWindows {
    ContactEntry windows[CONTACTWINDOWS_CAPACITY][3];
    int hasContact[CONTACTWINDOWS_CAPACITY];
    int count;
    int endsLow;
    int oneBand; // every window enters and leaves the same band
    // Window ranges: each boundary is the last window of a range (a window
    // entered rising followed by one entered falling; then the last window).
    int boundaries[CONTACTWINDOWS_CAPACITY];
    int boundaryCount;
};

// Module flag: set at match init, cleared at reset-all. While it is clear
// the builders answer with empty records.
void ContactWindows_Init();
void ContactWindows_Reset();
int ContactWindows_IsEnabled();

// The man's bands for a request kind (1: the kind-1 contact animations,
// others the kind-0 ones): the base fractions times his height, each band's
// contact height that of its contact animation (the middle of the band when
// the animation has no contact inside it), the lowest band starting no lower
// than the ball's radius.
void ContactWindows_BuildBands(BandTable *out, const Footballer *man, int kind);
// Groups a crossing list into windows and window ranges.
void ContactWindows_Group(ContactWindows *windows, const ContactList *list);
// Bands, crossings and windows for the man; returns the index of the last
// boundary (-1: no window).
int ContactWindows_Build(ContactWindows *windows, const Footballer *man, int kind);
// Over the windows of range `index` (after the previous boundary up to
// boundary `index`), the window point nearest to the man on the ground; a
// path step inside that window nearer than both of its points gives a
// made-up entry there. 1 when found, 0 for a range that does not exist.
int ContactWindows_Nearest(ContactEntry *out, const ContactWindows *windows, int index, const Footballer *man);
// The entry of the window holding the step (the window's entry when the
// step is the entry's own, a made-up entry at the step inside it), the exit
// of the window before when the step lies in the gap nearer to it, else a
// made-up entry at the step. Returns the entry's row (CONTACT_ROW_MADE_UP for
// a made-up one).
int ContactWindows_AtStep(ContactEntry *out, const ContactWindows *windows, int step);
// The last window's exit step when it leaves band 0, else -1.
int ContactWindows_LastLowEnd(const ContactWindows *windows);
// 0..5: how many bands, from the lowest up, the height lies above (a height
// equal to a band's high value lies inside it); the kind-0 bands.
int ContactWindows_BandOfHeight(const Footballer *man, float height);
