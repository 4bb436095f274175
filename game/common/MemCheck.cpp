/*
 * Measures how much arena memory is in use at the two ends of a named section and keeps the
 * differences in the caller's record. MemCheck_BeginSection links the record into a list and notes
 * the starting figures; MemCheck_EndSection must follow before the differences mean anything. The
 * list holds pointers to the callers' records, so a record has to stay alive while it is listed.
 * MemCheck_DumpHeap is separate: it ignores the enable flag and writes the live allocations to a
 * text file.
 */
#include "game/common/MemCheck.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "Core/file/File.h"
#include "Core/system/Heap.h"
#include "Core/system/System.h"
#include "game/common/FileWrapper.h"

namespace {
int s_enabled;
int s_heapDisplay;
int32_t s_depth;
MemCheckSection *s_head;
int32_t s_reportCounter;
} // namespace

int MemCheck_SetEnabled(int flag)
{
    int previous = s_enabled;
    s_enabled = flag;
    return previous;
}

int MemCheck_SetHeapDisplay(int flag)
{
    int previous = s_heapDisplay;
    s_heapDisplay = flag;
    return previous;
}

int MemCheck_BeginSection(MemCheckSection *section, const char *name)
{
    // Opening a section that is already open changes nothing, so the starting figures and the
    // depth count stay those of the first opening.
    if (!s_enabled || !section || section->state == 1)
        return 0;
    HeapStats *stats = Heap_GetStats(1, 0);
    section->name = name;
    // A section closed and opened again keeps its place on the list.
    int onList = 0;
    // Appending a listed record again would clear its next pointer and cut off the sections behind
    // it, or make the list loop.
    for (MemCheckSection *s = s_head; s && !onList; s = s->next)
        onList = s == section;
    if (!onList) {
        section->next = nullptr;
        if (!s_head) {
            s_head = section;
        } else {
            MemCheckSection *last = s_head;
            while (last->next)
                last = last->next;
            last->next = section;
        }
    }
    section->bytesAtOpen = stats ? stats->usedBlockBytes : 0;
    section->blocksAtOpen = stats ? stats->usedBlocks : 0;
    section->bytesAtClose = 0;
    section->blocksAtClose = 0;
    section->bytesDelta = 0;
    section->blocksDelta = 0;
    // Taken before the increment, so an outermost section has depth 0 and one opened inside it has
    // depth 1.
    section->depth = s_depth;
    s_depth++;
    section->state = 1;
    return section->depth;
}

int MemCheck_EndSection(MemCheckSection *section)
{
    if (!s_enabled || !section || section->state != 1)
        return 0;
    HeapStats *stats = Heap_GetStats(1, 0);
    section->state = 2;
    s_depth--;
    section->bytesAtClose = stats ? stats->usedBlockBytes : 0;
    section->blocksAtClose = stats ? stats->usedBlocks : 0;
    // The unsigned difference is read as signed: 1000 bytes at opening and 900 at closing give
    // -100.
    section->bytesDelta = (int32_t)(section->bytesAtClose - section->bytesAtOpen);
    section->blocksDelta = (int32_t)(section->blocksAtClose - section->blocksAtOpen);
    return section->blocksDelta;
}

int MemCheck_IsBalanced(const MemCheckSection *initSection, const MemCheckSection *deinitSection)
{
    if (!s_enabled)
        return 1;
    if (!initSection || !deinitSection)
        return 0;
    // An init of +4096 bytes and +3 blocks balances a deinit of -4096 and -3; equal bytes with a
    // different block count do not.
    return initSection->bytesDelta + deinitSection->bytesDelta == 0 &&
           initSection->blocksDelta + deinitSection->blocksDelta == 0;
}

int32_t MemCheck_GetBytesDelta(const MemCheckSection *section)
{
    return s_enabled && section && section->state == 2 ? section->bytesDelta : 0;
}

int32_t MemCheck_GetBlocksDelta(const MemCheckSection *section)
{
    return s_enabled && section && section->state == 2 ? section->blocksDelta : 0;
}

int MemCheck_IsAtLeast(const MemCheckSection *section, int32_t value)
{
    if (!s_enabled || !section)
        return 1;
    return value >= section->bytesDelta;
}

const MemCheckSection *MemCheck_FindSection(const char *name)
{
    if (!name)
        return nullptr;
    // Sections are appended at the tail, so the earliest listed one wins when names repeat.
    for (MemCheckSection *s = s_head; s; s = s->next)
        if (s->name && std::strcmp(s->name, name) == 0)
            return s;
    return nullptr;
}

void MemCheck_ResetList()
{
    // Drops the list head and leaves the records untouched. An old next pointer is cleared when
    // BeginSection appends that record again.
    if (s_enabled)
        s_head = nullptr;
}

void MemCheck_Report()
{
    if (!s_enabled)
        return;
    for (MemCheckSection *s = s_head; s; s = s->next) {
        // Nothing is shown on this platform; the walk keeps the list honest.
    }
}

void MemCheck_HeapCheck(int)
{
    if (!s_enabled || !Heap_GetStats(1, 0))
        return;
    // The texture walk joins here once textures are kept by the engine.
}

int MemCheck_DumpHeap()
{
    std::string text = "Size\tFile\tLine\n";
    HeapAllocationInfo info;
    char line[64];
    for (int more = Heap_FirstAllocation(&info); more; more = Heap_NextAllocation(&info)) {
        // The arena keeps no label or line per block on this platform.
        snprintf(line, sizeof(line), "%d\t%s\t%d\n", (int)info.requestedSize, "", 0);
        text += line;
    }
    char name[32];
    // The counter advances even if the write fails, so names run Heap0.txt, Heap1.txt and so on.
    snprintf(name, sizeof(name), "Heap%d.txt", (int)s_reportCounter++);
    // Beside the error log, whatever root the caller is in.
    int32_t previous = System_GetFileRoot();
    System_SetFileRoot(FILE_ROOT_LOG);
    int written = FileWrapper_WriteFile(name, text.data(), (uint32_t)text.size());
    System_SetFileRoot(previous);
    return written ? 0 : 1;
}
