/*
 * Expands a compact list of code runs into one row per action code and answers lookups on it.
 * ActionAttr_Build has to run first: it fills the rows, then the index from code to row. Callers
 * turn a code into a row with ActionAttr_GetRow and hand that row to the getters, which answer
 * with defaults for -1. The active flag is separate from the data, so lookups do not depend on it.
 */
#include "game/actions/ActionAttr.h"

namespace {

struct AttrRow {
    int16_t code;
    int8_t rule;
    int8_t oneShot;
    int8_t startMode;
};

// Codes as runs (first, last) per group; the start-mode codes are marked
// separately.
struct Group {
    int8_t rule, oneShot;
    const int16_t *runs;
    // Counts array elements, not pairs: {3, 8, 10, 10} has a count of 4 and yields 7 codes.
    int runCount;
};

const int16_t kRule0Kept[] = {3, 8, 10, 10, 13, 13, 15, 15, 17, 17, 19, 19, 21, 21, 23, 23, 39, 39, 50, 50, 53, 54, 89, 91};
const int16_t kRule0Shot[] = {76, 76, 78, 78, 80, 80, 84, 84, 86, 86, 96, 97, 122, 122, 125, 125, 131, 132,
                              150, 150, 222, 222, 228, 228, 250, 250, 256, 256, 262, 262};
const int16_t kRule1Kept[] = {12, 12};
const int16_t kRule1Shot[] = {75, 75, 77, 77, 79, 79, 83, 83, 85, 85, 99, 100, 102, 102, 106, 106, 109, 109,
                              111, 111, 113, 113, 115, 115, 128, 130, 133, 137, 145, 145, 147, 147, 149, 149,
                              247, 247, 252, 252, 255, 255};
const int16_t kRule2Kept[] = {1, 1, 9, 9, 11, 11, 14, 14, 16, 16, 18, 18, 20, 20, 22, 22, 24, 38, 40, 47, 51, 51, 57, 57};
const int16_t kRule2Shot[] = {2, 2, 58, 58, 60, 61, 65, 74, 87, 88, 108, 108, 114, 114, 119, 119, 123, 124,
                              138, 138, 140, 144, 157, 158, 171, 171, 217, 218, 221, 221, 223, 225, 239, 246,
                              248, 249, 253, 253, 260, 261, 263, 264};
const int16_t kRule3Shot[] = {101, 101, 103, 103, 107, 107, 112, 112, 116, 116};
const int16_t kRule4Shot[] = {118, 118};

#define GROUP(r, o, a) {r, o, a, (int)(sizeof(a) / sizeof(a[0]))}
const Group kGroups[] = {GROUP(0, 0, kRule0Kept), GROUP(0, 1, kRule0Shot), GROUP(1, 0, kRule1Kept),
                         GROUP(1, 1, kRule1Shot), GROUP(2, 0, kRule2Kept), GROUP(2, 1, kRule2Shot),
                         GROUP(3, 1, kRule3Shot), GROUP(4, 1, kRule4Shot)};
#undef GROUP

const int16_t kStartModeCodes[] = {76, 150};

AttrRow s_rows[ACTIONATTR_ROWS];
int s_rowCount;
int16_t s_index[ACTIONATTR_CODES];
int s_active;

void BuildRows()
{
    s_rowCount = 0;
    for (const Group &g : kGroups)
        for (int i = 0; i + 1 < g.runCount; i += 2)
            for (int c = g.runs[i]; c <= g.runs[i + 1] && s_rowCount < ACTIONATTR_ROWS; c++) {
                AttrRow r{(int16_t)c, g.rule, g.oneShot, 0};
                for (int16_t m : kStartModeCodes)
                    if (m == c) r.startMode = 1;
                s_rows[s_rowCount++] = r;
            }
}

} // namespace

void ActionAttr_Build()
{
    BuildRows();
    for (int16_t &i : s_index) i = -1;
    // The index is written unchecked, so listed codes must stay below ACTIONATTR_CODES. A code
    // listed twice would resolve to its later row.
    for (int r = 0; r < s_rowCount; r++) s_index[s_rows[r].code] = (int16_t)r;
    s_active = 1;
}

void ActionAttr_Reset() { s_active = 0; }
int ActionAttr_IsActive() { return s_active; }

int ActionAttr_GetRow(int32_t code)
{
    // Before the first build the index holds zeros, which would read as row 0; the row count check
    // gives -1 instead.
    if (code < 0 || code >= ACTIONATTR_CODES || s_rowCount == 0) return -1;
    return s_index[code];
}

int ActionAttr_GetStartRule(int row) { return (row >= 0 && row < s_rowCount) ? s_rows[row].rule : 5; }
int ActionAttr_IsOneShot(int row) { return (row >= 0 && row < s_rowCount) ? s_rows[row].oneShot : 1; }
int ActionAttr_HasStartMode(int row) { return (row >= 0 && row < s_rowCount) ? s_rows[row].startMode : 0; }
