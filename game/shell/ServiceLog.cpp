/*
 * Keeps two fixed tables for checks: the calls recorded in order, and scripted answers looked up
 * by name and key. Recording and answering both depend on the enabled switch, while scripting an
 * answer, counting and searching work with it off. Switching off keeps what was stored;
 * ServiceLog_Clear empties the tables by resetting their counts.
 */
#include "game/shell/ServiceLog.h"

#include <cstring>

namespace {

struct LogEntry {
    const char *name;
    int32_t argument;
};

// The name is copied here, so unlike a recorded one it need not outlive the call; 63 characters is
// the longest that fits.
struct AnswerEntry {
    char name[64];
    int32_t key;
    int32_t value;
};

int s_enabled;
int s_count;
LogEntry s_entries[SERVICELOG_CAPACITY];
int s_answerCount;
AnswerEntry s_answers[SERVICELOG_ANSWERS];

} // namespace

int ServiceLog_SetEnabled(int on)
{
    int previous = s_enabled;
    s_enabled = on ? 1 : 0;
    return previous;
}

void ServiceLog_Clear()
{
    s_count = 0;
    s_answerCount = 0;
}

void ServiceLog_Record(const char *name, int32_t argument)
{
    if (!s_enabled || s_count >= SERVICELOG_CAPACITY)
        return;
    s_entries[s_count].name = name;
    s_entries[s_count].argument = argument;
    s_count++;
}

int ServiceLog_GetCount() { return s_count; }

const char *ServiceLog_GetName(int index)
{
    return index >= 0 && index < s_count ? s_entries[index].name : "";
}

int32_t ServiceLog_GetArgument(int index)
{
    return index >= 0 && index < s_count ? s_entries[index].argument : 0;
}

int ServiceLog_CountOf(const char *name)
{
    int n = 0;
    for (int i = 0; i < s_count; i++)
        if (strcmp(s_entries[i].name, name) == 0)
            n++;
    return n;
}

int ServiceLog_IndexOf(const char *name, int from)
{
    // Passing the last hit plus one finds the next record; a start past the end gives -1.
    for (int i = from < 0 ? 0 : from; i < s_count; i++)
        if (strcmp(s_entries[i].name, name) == 0)
            return i;
    return -1;
}

int ServiceLog_SetAnswer(const char *name, int32_t key, int32_t value)
{
    // Replacing in place keeps one entry per name and key, and works even when the table is full.
    for (int i = 0; i < s_answerCount; i++) {
        if (s_answers[i].key == key && strcmp(s_answers[i].name, name) == 0) {
            s_answers[i].value = value;
            return 1;
        }
    }
    if (s_answerCount >= SERVICELOG_ANSWERS || strlen(name) >= sizeof(s_answers[0].name))
        return 0;
    AnswerEntry &a = s_answers[s_answerCount++];
    strcpy(a.name, name);
    a.key = key;
    a.value = value;
    return 1;
}

int32_t ServiceLog_Answer(const char *name, int32_t key, int32_t fallback)
{
    if (!s_enabled)
        return fallback;
    for (int i = 0; i < s_answerCount; i++)
        if (s_answers[i].key == key && strcmp(s_answers[i].name, name) == 0)
            return s_answers[i].value;
    return fallback;
}
