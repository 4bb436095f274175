// The world database name tool: a developer tool, reached from nothing in the
// game, that rewrites the name files of the world database in a data folder
// it is given. Every player's and manager's surname becomes a variant with
// swapped vowels, every first name its initial; the new worlddat\NamesNw.bin
// and worlddat\AttribNw.bin replace the old ones together, and the clubs and
// their players are listed in worlddat\Team_Players.txt.
//
// The tool keeps its own copy of the database, read by the game's own readers
// (sizes and offsets checked) and laid out as the game lays it out: first
// names as byte offsets into the name pool, surnames as 16-byte entries. The
// files it writes are read back by the game's loader.
//
// Results follow the tool's own convention: 1 for success, 0 for failure.
#pragma once
#include <cstdint>

#include "Core/file/File.h"
#include "game/data/WorldDb.h"

// A surname entry of NamesNw.bin: at most 15 characters and a zero.
constexpr int NAMETOOL_ENTRY_BYTES = 16;
constexpr int NAMETOOL_NAME_LENGTH = 15;
// The first-name field of a player or manager without a first name.
constexpr int16_t NAMETOOL_NO_FIRST_NAME = 255;

// A tool object; start from a zeroed one (NameTool tool = {}).
struct NameTool {
    char folder[FILE_MAX_PATH]; // the data folder (a system path) holding worlddat
    WorldDb db;                 // the tool's own copy of AttribNw.bin and NamesNw.bin
    int32_t nameCount;          // surname entries written by the running rewrite
    int loaded;
};

// Points the tool at `dataFolder` and loads its worlddat\AttribNw.bin and
// worlddat\NamesNw.bin (dropping whatever the tool held). 1 when both loaded;
// 0 when either is missing, empty, unreadable or refused by the game's
// readers: the tool then holds nothing.
int NameTool_Load(NameTool *tool, const char *dataFolder);
// Drops the loaded images.
void NameTool_Free(NameTool *tool);
// The rewrite: the listing is started anew (a listing that cannot be made
// stops the rewrite before anything else), the names file and the database
// file are written whole under temporary names beside the old ones, flushed
// to disk, and renamed over the old ones only when every step succeeded;
// then the tool is reloaded from the new files and lists every club with its
// manager and squad as the game will show them. 1 on success. On a failure
// before the renames the old files stay as they were (the temporaries are
// removed) and the tool is reloaded from them. A database with more players
// and managers than a 16-bit surname field can number is left alone.
int NameTool_Run(NameTool *tool);
// Writes the variant of `surname` (at most 15 characters) into `out`: the
// vowels of positions 1..15 swapped by the first rule; when that changes
// nothing, by the second rule; when still nothing changed, position 0 by the
// first rule, or else by the second. The 16 bytes (zero-filled after the
// name) are appended to the names file of the running rewrite when
// `toNamesFile` is set. Returns `out`, or null when the append failed.
const char *NameTool_MakeVariant(int toNamesFile, const char *surname, char out[NAMETOOL_ENTRY_BYTES]);
// Appends `length` bytes to the names file of the running rewrite; 0 when
// no rewrite is running or the file does not open, seek to its end or take
// the bytes.
int NameTool_AppendName(const char *text, int32_t length);
// Appends the text and the three bytes CR, LF, 0 to worlddat\Team_Players.txt
// of the tool last loaded; 0 when there is none or the file cannot be written.
int NameTool_Log(const char *text);
// An empty line, "%s (ClubID: %d)" (club name, id) and "%s %s (Manager)"
// (manager's first name and surname); 0 for a club the tool does not hold.
int NameTool_LogClub(int32_t clubId);
// "%d\t%s" (club id, club name).
int NameTool_LogClubLine(int32_t clubId);
// "%s %s (\"%s\"  - PlayerID: %d)" (first name, surname, initials, player
// key); 0 for a player the tool does not hold.
int NameTool_LogPlayer(int32_t playerId);
// Rewrites worlddat\AttribNw.bin from the tool's records (temporary file,
// flushed, renamed over the old one) and reloads the tool.
int NameTool_WriteAttrib(NameTool *tool);
// The tool's player (44 bytes) or club (236 bytes) record by index; null out
// of range or while nothing is loaded.
uint8_t *NameTool_GetPlayer(int32_t index, NameTool *tool);
uint8_t *NameTool_GetClub(int32_t index, NameTool *tool);
// The upper-cased first character (Latin-1); -1 for null.
int NameTool_FirstInitial(const char *text);
