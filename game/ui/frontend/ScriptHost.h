// The script host: one Lua 5.1 interpreter for the front end's screen,
// panel and sprite scripts and the tweak script. Its memory comes from a
// 5 MB bump arena at the top of the engine heap, dropped whole on close.
// Loaders read what the scripts leave behind through dotted paths and table
// walks; strings they keep are interned in the engine heap.
#pragma once
#include <cstdint>

struct lua_State;
typedef int (*ScriptHostCFunction)(lua_State *L);

struct ScriptHostFunction {
    const char *name;
    ScriptHostCFunction func;
};

struct ScriptHost {
    uint8_t open;
    lua_State *state;
};

typedef void (*ScriptHostSink)(const char *text);
typedef void (*ScriptHostEnter)(const char *key);
typedef void (*ScriptHostLeave)();
typedef void (*ScriptHostLeaf)(const char *key, int valueType);

constexpr uint32_t SCRIPTHOST_ARENA_SIZE = 5242880;
constexpr int SCRIPTHOST_MAX_STRINGS = 512;
// Instructions one chunk or call may run before it is stopped as an error.
constexpr uint32_t SCRIPTHOST_INSTRUCTION_BUDGET = 50000000;

// Pattern matches (string.find, match, gmatch, gsub) run inside one call
// the instruction budget cannot interrupt, so they are bounded before they
// start: a subject longer than this is refused...
constexpr uint32_t SCRIPTHOST_PATTERN_SUBJECT_LIMIT = 65536;
// ...and so is a pattern whose worst case on its subject passes this many
// steps (each `*`, `+` or `-` item can multiply the work by the subject's
// length, each `?` by two, an unanchored search by the length once more).
// The refusal is a script error naming the script and line.
constexpr double SCRIPTHOST_PATTERN_WORK_LIMIT = 1e8;

// Closed host (no interpreter, no arena).
void ScriptHost_Construct();
// Creates the arena and interpreter, opens the base, table, math and string
// libraries and the host library `vorn`; nothing when already open.
void ScriptHost_Open();
// Closes the interpreter and frees the arena; nothing unless open.
void ScriptHost_Close();
int ScriptHost_IsOpen();
lua_State *ScriptHost_GetState();
void ScriptHost_SetMessageSink(ScriptHostSink sink);
// Instructions a protected call may run (rounded down to steps of 1000);
// the default is SCRIPTHOST_INSTRUCTION_BUDGET.
void ScriptHost_SetInstructionBudget(uint32_t instructions);

// Runs a chunk from memory under `chunkName` ("Unknown" when null); length
// -1 means a zero-terminated text. False (with a message to the sink) when
// the chunk does not load or raises an error.
bool DoScript(const char *buffer, int32_t length, const char *chunkName);
// Protected call of the function below `args` arguments; false on error.
bool ScriptHost_ProtectedCall(int args, int results, const char *context);
// Calls the global function `name` with one number; true only when it ran.
bool GlobalCall(const char *name, double number);
void ScriptHost_RegisterLibrary(const char *name, const ScriptHostFunction *functions);
void ScriptHost_Pop(int n);
void ScriptHost_CollectGarbage();

void ScriptHost_SetGlobalInt(const char *name, int32_t value);
void ScriptHost_SetGlobalFloat(const char *name, float value);
void ScriptHost_SetGlobalBool(const char *name, bool value);
void ScriptHost_SetGlobalString(const char *name, const char *value);

// Raw lookups, pushing the value (nil when missing or not a table): no
// metamethod of the script's runs, since loaders read outside the protected
// call and its budget, where a script error cannot be caught. Every reader
// below reads this way.
void ScriptHost_RawGetGlobal(const char *name);
void ScriptHost_RawGetField(int index, const char *key);

// Readers: `path` is a dotted name looked up from the globals (fromGlobals)
// or from the table on top of the stack; a null path reads the top value in
// place. With a path the value is pushed, read and popped again.
bool ScriptHost_PushPath(const char *path, int32_t *outCount, int fromGlobals);
bool ScriptHost_GetNumbers(const char *path, int fromGlobals, float *out, int max, int32_t *outN);
bool ScriptHost_GetStrings(const char *path, int fromGlobals, const char **out, int max, int32_t *outN);
bool ScriptHost_GetNumber(const char *path, int fromGlobals, float *out);
// Interned copy in the engine heap (valid after close until FreeStrings);
// false when the value is no string or the pool is full.
bool ScriptHost_GetString(const char *path, int fromGlobals, const char **out);
bool ScriptHost_CopyString(const char *path, int fromGlobals, char *buffer, uint32_t bufferSize);
bool ScriptHost_GetBool(const char *path, int fromGlobals, uint8_t *out);
const char *ScriptHost_GetGlobalString(const char *name);
int32_t ScriptHost_CountEntries();

// Walks the table on top of the stack in key order, skipping "_G"; tables
// below `maxDepth` (or any depth with -1) are entered, other values are
// delivered as leaves with the value on top of the stack.
void ScriptHost_WalkTable(ScriptHostEnter enter, ScriptHostLeave leave, ScriptHostLeaf leaf, int maxDepth);
// Tables deeper than this are handed to the leaf function as values, also
// with no depth limit asked (a table may hold itself).
constexpr int SCRIPTHOST_WALK_DEPTH_LIMIT = 64;
// The key of the entry being visited ("" for a non-string key), and depth.
const char *ScriptHost_GetWalkKey();
int ScriptHost_GetWalkDepth();

// The tweak script's runner (installed into the tweak module at start-up):
// runs the chunk, then hands every entry of the global "TSTweaks" table to
// `apply` with its key and its value (a number, a boolean as 1 or 0, or
// another kind); false when the chunk did not run, among them a chunk
// stopped (and reported) after SCRIPTHOST_TWEAK_INSTRUCTION_BUDGET
// instructions.
constexpr int SCRIPTHOST_TWEAK_INSTRUCTION_BUDGET = 2000000;
bool ScriptHost_RunTweakScript(const char *script, uint32_t length, const char *chunkName,
                               void (*apply)(const char *key, int kind, double value));

int ScriptHost_Print(lua_State *L);
void ScriptHost_Emit(const char *text);

void ScriptHost_FreeStrings();
int32_t ScriptHost_GetStringCount();

int ScriptHost_ArenaCreate();
void ScriptHost_ArenaFree();
void *ScriptHost_ArenaAlloc(uint32_t n);
// Bytes handed out by the arena, and bytes requested by new blocks.
uint32_t ScriptHost_ArenaUsed();
uint32_t ScriptHost_ArenaRequested();
