// A small sorted dictionary from text keys to one value each, searched by
// halving. Keys are not copied: the caller's texts must outlive the pairs.
// Equal keys may be added more than once and then stand side by side.
#pragma once
#include <cstdint>

struct StringDictPair {
    const char *key;
    uintptr_t value; // a text pointer or an integer
};

struct StringDict {
    StringDictPair *pairs;
    int32_t capacity;
    int32_t count;
    int32_t caseSensitive; // 0: ASCII letters compare without case; 1: bytes as unsigned
    int32_t borrowed;      // 1: the pair array is the caller's
    int32_t lookups, comparisons;
};

// 0 on success; 1 when the pair array cannot be had (the dictionary is
// then empty with capacity 0).
int StringDict_Init(StringDict *dict, int32_t capacity, int32_t caseSensitive);
void StringDict_InitBorrowed(StringDict *dict, StringDictPair *pairs, int32_t capacity, int32_t caseSensitive);
// Frees the pair array unless borrowed; the dictionary is left empty.
void StringDict_Destroy(StringDict *dict);
// <0, 0, >0 under the dictionary's comparison; the same pointer is equal.
int StringDict_Compare(const StringDict *dict, const char *a, const char *b);
// Inserts after every smaller or equal key. 0 on success, 1 when the
// dictionary is full or the key is null (nothing is added).
int StringDict_Add(StringDict *dict, const char *key, const char *text);
int StringDict_AddInt(StringDict *dict, const char *key, int32_t value);
// Replaces the value of an equal key, else adds; result as StringDict_Add.
int StringDict_Set(StringDict *dict, const char *key, uintptr_t value);
// A pair with an equal key, or null (also for a null key).
StringDictPair *StringDict_Find(StringDict *dict, const char *key);
// The found pair's value as text / integer; null / 0 when absent.
const char *StringDict_Lookup(StringDict *dict, const char *key);
int32_t StringDict_LookupInt(StringDict *dict, const char *key);
// The first of the pairs with an equal key and their number (null and 0).
StringDictPair *StringDict_FindAll(StringDict *dict, const char *key, int32_t *outCount);
// Removes the pair StringDict_Find finds; nothing when absent.
void StringDict_Remove(StringDict *dict, const char *key);
// One insertion pass from `start`: moves out-of-order pairs down.
void StringDict_SortFrom(StringDict *dict, int32_t start);
