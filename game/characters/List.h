// The Man lists: a Man belongs to at most one list (the pool's free or
// active list) and is linked in at its head.
#pragma once

struct Man;
struct ManList;

void List_PushFront(Man *man, ManList *list);
void List_Remove(Man *man);
