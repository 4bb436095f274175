// A record of the calls into neighbouring services that are present only in
// their least form (front end, match presentation, match handler, ...), with
// scripted answers for their queries. Off by default: then nothing is kept
// and every query answers its built-in value. Checks of the shell's order of
// calls switch it on.
#pragma once
#include <cstdint>

constexpr int SERVICELOG_CAPACITY = 1024;
constexpr int SERVICELOG_ANSWERS = 64;

// Turns recording and scripted answers on or off; returns the previous state.
int ServiceLog_SetEnabled(int on);
// Forgets every record and every scripted answer.
void ServiceLog_Clear();
// Appends {name, argument} when on; `name` must outlive the log (a literal).
// A full log keeps its first entries.
void ServiceLog_Record(const char *name, int32_t argument);
int ServiceLog_GetCount();
const char *ServiceLog_GetName(int index);
int32_t ServiceLog_GetArgument(int index);
// Number of records of that name.
int ServiceLog_CountOf(const char *name);
// Index of the first record of that name at or after `from`; -1 when none.
int ServiceLog_IndexOf(const char *name, int from);

// Scripts the answer of query `name` for `key` (a port, a side, or 0).
// Returns 1, or 0 when the answer table is full.
int ServiceLog_SetAnswer(const char *name, int32_t key, int32_t value);
// The scripted answer, or `fallback` when none is set or the log is off.
int32_t ServiceLog_Answer(const char *name, int32_t key, int32_t fallback);
