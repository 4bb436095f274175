// The do-it-yourself league's rules: its name, the number of teams and how
// often each team plays each other.
#pragma once

struct Screen;
struct SelectableButton;

constexpr int DIYLEAGUE_TEAM_ITEMS = 12;

void DIYLeague_SetCustom(int custom);
void DIYLeague_Bind(Screen *screen);
void DIYLeague_OnEnter(Screen *screen);
void DIYLeague_OnUpdate(Screen *screen);
void DIYLeague_OnRandom(SelectableButton *button);
void DIYLeague_OnDone(SelectableButton *button);
