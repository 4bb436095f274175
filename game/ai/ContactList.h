// Band crossings along the predicted path: where and when the ball passes
// the low, contact and high heights of one man's body bands, in path order.
#pragma once
#include "Core/math/MathFunctions.h"

constexpr int CONTACT_BANDS = 5;
constexpr int CONTACTLIST_CAPACITY = 100;

// Row values of an entry: the band's low, contact or high height crossed;
// CONTACT_ROW_MADE_UP for an entry made up at a path step.
enum ContactRow { CONTACT_ROW_LOW = 0, CONTACT_ROW_CONTACT = 1, CONTACT_ROW_HIGH = 2, CONTACT_ROW_MADE_UP = 3 };
enum ContactDirection { CONTACT_RISING = 0, CONTACT_FALLING = 1 };

// Heights in metres of the five bands, 0 the lowest.
struct ContactBand {
    float low, contact, high;
};
struct BandTable {
    ContactBand bands[CONTACT_BANDS];
};

struct ContactEntry {
    float timeMs;     // from now
    int step;         // path step; the crossing lies between step - 1 and step
    float fraction;   // 0..1 of the way from step - 1 to step
    Vector4 position; // the ball there
    int band;
    int row;          // ContactRow
    int direction;    // ContactDirection
};

struct ContactList {
    ContactEntry entries[CONTACTLIST_CAPACITY];
    int count;
    int capacity;
    int endsLow; // the last turn of the ball was downwards and it did not end at band 0's contact height
    int cursor;  // the last row crossed in the current direction (-1 none)
};

// The band crossings of the current predicted path. Returns the count.
int ContactList_Build(ContactList *list, const BandTable *bands);
// An entry made up at a path step (row CONTACT_ROW_MADE_UP): the ball there,
// fraction 1.
void ContactList_MadeUpEntry(ContactEntry *e, int step, int band, int direction);
