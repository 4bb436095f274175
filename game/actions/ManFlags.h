// The footballers' behaviour flags: 32 per man, a match row and two team
// rows, kept in a layered bit store so a restart can switch many of them
// off and restore them without knowing what they were. Team 0 or 1, slot 0
// to 10, flag 0 to 31; anything out of range is refused (tests 0, sets
// nothing).
#pragma once
#include <cstdint>

constexpr int kManFlagsBits = 800;
constexpr int kManFlagsLayers = 5;
// Flags 0 to 22 of men and the match row, 0 and 1 of the team rows, exist.
constexpr uint32_t kManFlagsManWord = 0x7FFFFFu;
constexpr uint32_t kManFlagsTeamWord = 0x3u;

// Match build: starts the store module and creates the store; 0 on success.
int ManFlags_Start();
// Match teardown: destroys the store and clears the words.
void ManFlags_Stop();
int ManFlags_IsStarted();
// Match-module init: clears the layers and loads the initial flags.
void ManFlags_Load();
void ManFlags_Unload();
int ManFlags_IsLoaded();

void ManFlags_Set(int team, int slot, int flag, int on);
void ManFlags_SetMatch(int flag, int on);
void ManFlags_SetTeamRow(int flag, int team, int on);
void ManFlags_SetForTeam(int team, int flag, int on);
void ManFlags_SetForAll(int flag, int on);

// The effective bits (base with every layer applied).
int ManFlags_Test(int team, int slot, int flag);
int ManFlags_TestMatch(int flag);
int ManFlags_TestTeamRow(int team, int flag);
// The match flag and the man's flag both on; flag 3 (automatic tackles) is
// also off for support men and for a human-controlled man whose selection
// has no target point.
int ManFlags_TestEffective(int team, int slot, int flag);
// Shadow word of the man (slot 0..10), the match row (slot 11) or a team
// row (slot 12 + team); 0 out of range.
uint32_t ManFlags_GetShadowWord(int team, int slot);

// Row kinds of the pending layer.
enum { MANFLAGS_ROW_MAN = 0, MANFLAGS_ROW_TEAM = 1, MANFLAGS_ROW_MATCH = 2 };
// Opens a pending layer (values and mask cleared) unless one is open.
void ManFlags_BeginLayer();
void ManFlags_LayerSetBit(int rowKind, int flag, int on, int team, int slot);
// Every existing flag of the row (0..22, or 0 and 1 of a team row).
void ManFlags_LayerSetFlags(int rowKind, int on, int team, int slot);
// Pushes the pending layer with store kind 0 or 1 and closes it; the layer's
// id, or 0 when no layer was open or the push was refused.
int ManFlags_CommitLayer(int kind);
// 0 when removed, 6 when no layer has the id.
int ManFlags_RemoveLayer(int id);
int ManFlags_GetLayerCount();

// Handler entries.
void ManFlags_StartHook();
void ManFlags_ResetHook();
