/*
 * Links Men into and out of doubly linked lists through their own prev, next and owner fields;
 * List_PushFront expects a Man already taken off his list.
 */
#include "game/characters/List.h"

#include "game/characters/Man.h"

void List_PushFront(Man *man, ManList *list)
{
    if (!man || !list) return;
    man->owner = list;
    man->prev = nullptr;
    man->next = list->head;
    if (list->head) list->head->prev = man;
    list->head = man;
}

void List_Remove(Man *man)
{
    if (!man || !man->owner) return;
    if (man->prev) man->prev->next = man->next;
    else man->owner->head = man->next;
    if (man->next) man->next->prev = man->prev;
    man->owner = nullptr;
    man->prev = man->next = nullptr;
}
