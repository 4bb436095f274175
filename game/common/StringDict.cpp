/*
 * Keeps key/value pairs sorted in a fixed-capacity array, so that a key can be found by halving.
 * Adding puts the pair at the end and sinks it into place; lookups, replacement and removal go
 * through StringDict_Find. Both sides depend on StringDict_Compare, so caseSensitive must not
 * change while pairs are stored, nor may the text of a stored key. Returned pair pointers point
 * into the array, and a later add or remove can put another pair there.
 */
#include "game/common/StringDict.h"

#include "Core/system/Heap.h"

#include <cstring>

namespace {

int Lower(unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; }

} // namespace

int StringDict_Init(StringDict *dict, int32_t capacity, int32_t caseSensitive)
{
    std::memset(dict, 0, sizeof *dict);
    dict->caseSensitive = caseSensitive;
    if (capacity <= 0) return 0;
    dict->pairs = static_cast<StringDictPair *>(Heap_AllocAligned((uint32_t)capacity * sizeof(StringDictPair), 32));
    if (!dict->pairs) return 1;
    // Set only once the array exists, so after a failed allocation the capacity is 0 and adds are
    // refused.
    dict->capacity = capacity;
    return 0;
}

void StringDict_InitBorrowed(StringDict *dict, StringDictPair *pairs, int32_t capacity, int32_t caseSensitive)
{
    std::memset(dict, 0, sizeof *dict);
    dict->pairs = pairs;
    dict->capacity = pairs && capacity > 0 ? capacity : 0;
    dict->caseSensitive = caseSensitive;
    dict->borrowed = 1;
}

void StringDict_Destroy(StringDict *dict)
{
    if (!dict) return;
    if (dict->pairs && !dict->borrowed) Heap_Free(dict->pairs);
    std::memset(dict, 0, sizeof *dict);
}

int StringDict_Compare(const StringDict *dict, const char *a, const char *b)
{
    if (a == b) return 0;
    const unsigned char *p = reinterpret_cast<const unsigned char *>(a);
    const unsigned char *q = reinterpret_cast<const unsigned char *>(b);
    if (dict->caseSensitive) {
        int r = std::strcmp(a, b);
        return (r > 0) - (r < 0);
    }
    for (;; ++p, ++q) {
        int d = Lower(*p) - Lower(*q);
        // Stops at the first difference or at a terminator both texts share. Without case, "ab"
        // against "AC" gives 'b' - 'c', which is -1.
        if (d || !*p) return d;
    }
}

// Expects the pairs from 0 to `start` to be in order already. Each following pair is swapped down
// until its lower neighbour is smaller or equal, so equal keys keep the order in which they were
// added.
void StringDict_SortFrom(StringDict *dict, int32_t start)
{
    if (start < 0) start = 0;
    for (int32_t a = start; a <= dict->count - 2; ++a) {
        for (int32_t i = a; i >= 0; --i) {
            ++dict->comparisons;
            if (StringDict_Compare(dict, dict->pairs[i].key, dict->pairs[i + 1].key) <= 0) break;
            StringDictPair t = dict->pairs[i];
            dict->pairs[i] = dict->pairs[i + 1];
            dict->pairs[i + 1] = t;
        }
    }
}

namespace {

int AddValue(StringDict *dict, const char *key, uintptr_t value)
{
    if (!dict || !key || dict->count >= dict->capacity) return 1;
    dict->pairs[dict->count++] = {key, value};
    // Only the last pair can be out of place. Adding "b" to "a", "c" starts at index 1, swaps "c"
    // with "b", then stops at "a". For the first pair the start of -1 is raised to 0 and the loop
    // does not run.
    StringDict_SortFrom(dict, dict->count - 2);
    dict->lookups = dict->comparisons = 0;
    return 0;
}

} // namespace

int StringDict_Add(StringDict *dict, const char *key, const char *text)
{
    return AddValue(dict, key, reinterpret_cast<uintptr_t>(text));
}

int StringDict_AddInt(StringDict *dict, const char *key, int32_t value)
{
    // Widened through uint32_t, so -1 is stored as 0xFFFFFFFF without sign extension;
    // StringDict_LookupInt casts back the same way.
    return AddValue(dict, key, (uintptr_t)(uint32_t)value);
}

int StringDict_Set(StringDict *dict, const char *key, uintptr_t value)
{
    if (StringDictPair *p = StringDict_Find(dict, key)) {
        // The stored key pointer stays the old one, so that text must still outlive the pair.
        p->value = value;
        return 0;
    }
    return AddValue(dict, key, value);
}

StringDictPair *StringDict_Find(StringDict *dict, const char *key)
{
    if (!dict || !key || dict->count <= 0) return nullptr;
    ++dict->lookups;
    int32_t hi = dict->count - 1, lo = 0, span = hi;
    while (span > 1) {
        // Both bounds stay inclusive and mid is kept as the new bound, so halving ends with at
        // most two candidates, which the loop below checks. Five pairs start with lo 0, hi 4 and
        // mid 2.
        int32_t mid = lo + span / 2;
        ++dict->comparisons;
        int c = StringDict_Compare(dict, key, dict->pairs[mid].key);
        if (c == 0) return &dict->pairs[mid];
        if (c < 0) {
            hi = mid;
            span = hi - lo;
        } else {
            lo = mid;
            span = hi - mid;
        }
    }
    for (int32_t i = lo; i <= hi; ++i) {
        ++dict->comparisons;
        if (StringDict_Compare(dict, key, dict->pairs[i].key) == 0) return &dict->pairs[i];
    }
    return nullptr;
}

const char *StringDict_Lookup(StringDict *dict, const char *key)
{
    StringDictPair *p = StringDict_Find(dict, key);
    return p ? reinterpret_cast<const char *>(p->value) : nullptr;
}

int32_t StringDict_LookupInt(StringDict *dict, const char *key)
{
    StringDictPair *p = StringDict_Find(dict, key);
    return p ? (int32_t)(uint32_t)p->value : 0;
}

StringDictPair *StringDict_FindAll(StringDict *dict, const char *key, int32_t *outCount)
{
    if (outCount) *outCount = 0;
    StringDictPair *p = StringDict_Find(dict, key);
    if (!p) return nullptr;
    // The search may land anywhere in a run of equal keys, so the run is widened both ways. For a,
    // b, b, b, c it lands on index 2, widens to 1..3 and counts 3.
    StringDictPair *first = p, *last = p;
    while (first > dict->pairs && StringDict_Compare(dict, key, first[-1].key) == 0) --first;
    while (last < dict->pairs + dict->count - 1 && StringDict_Compare(dict, key, last[1].key) == 0) ++last;
    if (outCount) *outCount = (int32_t)(last - first) + 1;
    return first;
}

void StringDict_Remove(StringDict *dict, const char *key)
{
    StringDictPair *p = StringDict_Find(dict, key);
    if (!p) return;
    int32_t i = (int32_t)(p - dict->pairs);
    // Closes the gap and keeps the order, so no sort is needed. With repeated keys, the one
    // removed is whichever the search hits.
    std::memmove(p, p + 1, (size_t)(dict->count - i - 1) * sizeof *p);
    --dict->count;
}
