#include "game/ui/frontend/ScriptHost.h"

#include "Core/system/Heap.h"
#include "game/common/Tweak.h"

#include <lua.hpp>

#include <cstdio>
#include <cstring>

namespace {
struct Arena {
    uint8_t *base;
    uint8_t *next;
    uint32_t used;
    uint32_t requested;
};

struct HostState {
    ScriptHost host;
    Arena arena;
    ScriptHostSink sink;
    const char *strings[SCRIPTHOST_MAX_STRINGS];
    int32_t stringCount;
    char walkKey[256];
    int walkDepth;
    char numberText[64];
};
HostState s;

uint32_t Round16(size_t n) { return (uint32_t)((n + 15) & ~(size_t)15); }

void *ArenaTake(size_t n)
{
    if (!s.arena.base) return nullptr;
    uint32_t r = Round16(n);
    uint32_t left = SCRIPTHOST_ARENA_SIZE - (uint32_t)(s.arena.next - s.arena.base);
    if (r > left) return nullptr; // the interpreter reports it as out of memory
    void *p = s.arena.next;
    s.arena.next += r;
    s.arena.used += r;
    return p;
}

// Bump allocation: nothing is ever given back until the arena goes; a
// shrink keeps the block, so it can never fail.
void *ArenaAllocator(void *, void *block, size_t oldSize, size_t newSize)
{
    if (newSize == 0) return nullptr;
    if (block && newSize <= oldSize) return block;
    void *p = ArenaTake(newSize);
    if (!p) return nullptr;
    s.arena.requested += (uint32_t)newSize;
    if (block) std::memcpy(p, block, oldSize);
    return p;
}

void Report(const char *format, const char *a, const char *b)
{
    char text[256];
    std::snprintf(text, sizeof text, format, a, b);
    ScriptHost_Emit(text);
}

lua_State *L() { return s.host.state; }

// The interpreter counts instructions in steps of this size; a chunk or call
// that runs past the budget is stopped with an error, so a data script with
// an endless loop cannot hang the start-up.
constexpr int kBudgetStep = 1000;
uint32_t s_budgetSteps = SCRIPTHOST_INSTRUCTION_BUDGET / kBudgetStep;
uint32_t s_stepsLeft;

// Past the budget the script is stopped with an error naming where it was
// (the running function is level 0 inside the hook).
void BudgetHook(lua_State *l, lua_Debug *)
{
    if (s_stepsLeft > 0) {
        s_stepsLeft--;
        return;
    }
    lua_Debug ar;
    char where[128] = "";
    if (lua_getstack(l, 0, &ar) && lua_getinfo(l, "Sl", &ar) && ar.currentline > 0)
        std::snprintf(where, sizeof where, "%s:%d: ", ar.short_src, ar.currentline);
    char text[192];
    std::snprintf(text, sizeof text, "%sinstruction budget exceeded: the script was stopped after %llu instructions",
                  where, (unsigned long long)s_budgetSteps * kBudgetStep);
    lua_pushstring(l, text);
    lua_error(l);
}

// Pattern matches. The instruction budget cannot stop one: the count hook
// only runs between the interpreter's own instructions, and Lua's matcher
// backtracks inside one C call. Each repetition item (`*`, `+`, `-`) can
// multiply the work by the subject's length and each `?` by two, and an
// unanchored search tries every start; a match whose worst case passes the
// limit is refused before it starts, as is any subject past the length cap.
double PatternWorstCase(const char *p, size_t plen, size_t subjectLength, bool mayAnchor)
{
    int repeats = 0, optionals = 0;
    size_t i = 0;
    bool anchored = mayAnchor && plen > 0 && p[0] == '^';
    if (anchored) i = 1;
    while (i < plen) {
        const char c = p[i];
        if (c == '(' || c == ')') {
            i++;
            continue;
        }
        if (c == '%' && i + 1 < plen && p[i + 1] == 'b') {
            i += 4; // %bxy scans once, with no backtracking
            continue;
        }
        if (c == '%' && i + 1 < plen && p[i + 1] == 'f') {
            i += 2; // the frontier's set follows as a single item
            if (i < plen && p[i] == '[') {
                i++;
                if (i < plen && p[i] == '^') i++;
                if (i < plen && p[i] == ']') i++;
                while (i < plen && p[i] != ']') i += (p[i] == '%' && i + 1 < plen) ? 2 : 1;
                i++;
            }
            continue;
        }
        if (c == '%') {
            i += 2;
        } else if (c == '[') {
            i++;
            if (i < plen && p[i] == '^') i++;
            if (i < plen && p[i] == ']') i++;
            while (i < plen && p[i] != ']') i += (p[i] == '%' && i + 1 < plen) ? 2 : 1;
            i++;
        } else {
            i++;
        }
        if (i < plen && (p[i] == '*' || p[i] == '+' || p[i] == '-')) {
            repeats++;
            i++;
        } else if (i < plen && p[i] == '?') {
            optionals++;
            i++;
        }
    }
    const double n = (double)subjectLength + 1.0;
    double work = anchored ? 1.0 : n;
    for (int r = 0; r < repeats && work <= SCRIPTHOST_PATTERN_WORK_LIMIT; r++) work *= n;
    for (int q = 0; q < optionals && work <= SCRIPTHOST_PATTERN_WORK_LIMIT; q++) work *= 2.0;
    return work;
}

// string.find, match, gmatch and gsub with their checks in front; the
// library's own function is the closure's first upvalue, which one it is
// (0 to 3, in that order) the second.
int GuardedPatternCall(lua_State *l)
{
    size_t subjectLength = 0, patternLength = 0;
    luaL_checklstring(l, 1, &subjectLength);
    const char *pattern = luaL_checklstring(l, 2, &patternLength);
    const int kind = (int)lua_tointeger(l, lua_upvalueindex(2));
    // string.find with `plain` set compares bytes only.
    const bool plain = kind == 0 && lua_toboolean(l, 4);
    if (!plain) {
        if (subjectLength > SCRIPTHOST_PATTERN_SUBJECT_LIMIT)
            return luaL_error(l, "pattern match refused: the subject is %d bytes, more than %d",
                              (int)subjectLength, (int)SCRIPTHOST_PATTERN_SUBJECT_LIMIT);
        // gmatch takes a leading '^' as a plain character.
        if (PatternWorstCase(pattern, patternLength, subjectLength, kind != 2) > SCRIPTHOST_PATTERN_WORK_LIMIT)
            return luaL_error(l, "pattern match refused: \"%s\" could run for ever on a subject of %d bytes",
                              pattern, (int)subjectLength);
    }
    lua_pushvalue(l, lua_upvalueindex(1));
    lua_insert(l, 1);
    lua_call(l, lua_gettop(l) - 1, LUA_MULTRET);
    return lua_gettop(l);
}

void GuardPatternFunctions(lua_State *l)
{
    static const char *const names[] = {"find", "match", "gmatch", "gsub"};
    lua_getglobal(l, "string");
    if (!lua_istable(l, -1)) {
        lua_pop(l, 1);
        return;
    }
    for (int k = 0; k < 4; k++) {
        lua_getfield(l, -1, names[k]);
        lua_pushinteger(l, k);
        lua_pushcclosure(l, GuardedPatternCall, 2);
        lua_setfield(l, -2, names[k]);
    }
    lua_pop(l, 1);
}

// Pushes the value at `path`; true when it is a table.
bool PushPathValue(const char *path, int fromGlobals)
{
    lua_State *l = L();
    const char *p = path;
    bool first = true;
    for (;;) {
        const char *dot = std::strchr(p, '.');
        size_t len = dot ? (size_t)(dot - p) : std::strlen(p);
        if (len > 255) {
            if (!first) lua_pop(l, 1);
            lua_pushnil(l);
            return false;
        }
        char part[256];
        std::memcpy(part, p, len);
        part[len] = 0;
        if (first) {
            if (fromGlobals) ScriptHost_RawGetGlobal(part);
            else if (lua_istable(l, -1)) ScriptHost_RawGetField(-1, part);
            else lua_pushnil(l);
            first = false;
        } else {
            ScriptHost_RawGetField(-1, part);
            lua_remove(l, -2);
        }
        if (!dot) break;
        if (!lua_istable(l, -1)) break; // stop early: the walk cannot go on
        p = dot + 1;
    }
    return lua_istable(l, -1);
}

// Pushes the value a reader works on; false when the host is closed.
bool Begin(const char *path, int fromGlobals, bool *pushed)
{
    *pushed = false;
    if (!L()) return false;
    if (!path) return lua_gettop(L()) > 0;
    PushPathValue(path, fromGlobals);
    *pushed = true;
    return true;
}

void End(bool pushed)
{
    if (pushed) lua_pop(L(), 1);
}

const char *Intern(const char *text)
{
    for (int i = 0; i < s.stringCount; i++)
        if (std::strcmp(s.strings[i], text) == 0) return s.strings[i];
    if (s.stringCount >= SCRIPTHOST_MAX_STRINGS) return nullptr;
    size_t n = std::strlen(text) + 1;
    char *copy = static_cast<char *>(Heap_Alloc((uint32_t)n));
    if (!copy) return nullptr;
    std::memcpy(copy, text, n);
    s.strings[s.stringCount++] = copy;
    return copy;
}

void Walk(ScriptHostEnter enter, ScriptHostLeave leave, ScriptHostLeaf leaf, int maxDepth)
{
    lua_State *l = L();
    lua_pushnil(l);
    while (lua_next(l, -2)) {
        if (lua_type(l, -2) == LUA_TSTRING) std::snprintf(s.walkKey, sizeof s.walkKey, "%s", lua_tostring(l, -2));
        else s.walkKey[0] = 0;
        if (std::strcmp(s.walkKey, "_G") != 0) {
            // "No limit" still stops at a depth no real table reaches: a
            // table that holds itself would otherwise be entered for ever.
            if (lua_istable(l, -1) && (s.walkDepth < maxDepth || maxDepth == -1) &&
                s.walkDepth < SCRIPTHOST_WALK_DEPTH_LIMIT) {
                if (enter) enter(s.walkKey);
                s.walkDepth++;
                Walk(enter, leave, leaf, maxDepth);
                s.walkDepth--;
                if (leave) leave();
            } else if (leaf) {
                leaf(s.walkKey, lua_type(l, -1));
            }
        }
        lua_pop(l, 1);
    }
}
} // namespace

void ScriptHost_RawGetGlobal(const char *name)
{
    lua_State *l = L();
    if (!l) return;
    if (!name) {
        lua_pushnil(l);
        return;
    }
    lua_pushstring(l, name);
    lua_rawget(l, LUA_GLOBALSINDEX);
}

void ScriptHost_RawGetField(int index, const char *key)
{
    lua_State *l = L();
    if (!l) return;
    if (!lua_istable(l, index) || !key) {
        lua_pushnil(l);
        return;
    }
    if (index < 0 && index > LUA_REGISTRYINDEX) index = lua_gettop(l) + index + 1;
    lua_pushstring(l, key);
    lua_rawget(l, index);
}

void ScriptHost_SetInstructionBudget(uint32_t instructions)
{
    s_budgetSteps = instructions / kBudgetStep;
}

void ScriptHost_Construct()
{
    s.host.open = 0;
    s.host.state = nullptr;
}

int ScriptHost_ArenaCreate()
{
    if (s.arena.base) return 1;
    s.arena.base = static_cast<uint8_t *>(Heap_AllocHigh(SCRIPTHOST_ARENA_SIZE));
    s.arena.next = s.arena.base;
    s.arena.used = 0;
    s.arena.requested = 0;
    return s.arena.base != nullptr;
}

void ScriptHost_ArenaFree()
{
    Heap_FreeIfNotNull(s.arena.base);
    s.arena = Arena{};
}

void *ScriptHost_ArenaAlloc(uint32_t n) { return ArenaTake(n); }
uint32_t ScriptHost_ArenaUsed() { return s.arena.used; }
uint32_t ScriptHost_ArenaRequested() { return s.arena.requested; }

void ScriptHost_Open()
{
    if (s.host.open) return;
    if (!ScriptHost_ArenaCreate()) return;
    lua_State *l = lua_newstate(ArenaAllocator, nullptr);
    if (!l) {
        ScriptHost_ArenaFree();
        return;
    }
    s.host.state = l;
    int top = lua_gettop(l);
    const lua_CFunction openers[] = {luaopen_base, luaopen_table, luaopen_math, luaopen_string};
    for (lua_CFunction open : openers) {
        lua_pushcfunction(l, open);
        lua_call(l, 0, 0);
    }
    // Data scripts read nothing from disk.
    lua_pushnil(l);
    lua_setglobal(l, "dofile");
    lua_pushnil(l);
    lua_setglobal(l, "loadfile");
    // Strings share one metatable whose __index is this same table, so
    // s:find(...) goes through the guard as well.
    GuardPatternFunctions(l);
    lua_sethook(l, BudgetHook, LUA_MASKCOUNT, kBudgetStep);
    static const ScriptHostFunction vorn[] = {{"print", ScriptHost_Print}, {nullptr, nullptr}};
    ScriptHost_RegisterLibrary("vorn", vorn);
    DoScript("Print = vorn.print", -1, "Unknown");
    DoScript("print = vorn.print", -1, "Unknown");
    lua_settop(l, top);
    s.host.open = 1;
}

void ScriptHost_Close()
{
    if (!s.host.open) return;
    lua_close(s.host.state);
    s.host.state = nullptr;
    ScriptHost_ArenaFree();
    s.host.open = 0;
}

int ScriptHost_IsOpen() { return s.host.open; }
lua_State *ScriptHost_GetState() { return s.host.state; }
void ScriptHost_SetMessageSink(ScriptHostSink sink) { s.sink = sink; }

bool DoScript(const char *buffer, int32_t length, const char *chunkName)
{
    if (!L() || !buffer) return false;
    size_t n = length < 0 ? std::strlen(buffer) : (size_t)length;
    char *copy = nullptr;
    const char *chunk = buffer;
    if (length > 0 && buffer[length - 1] != 0) {
        copy = static_cast<char *>(Heap_AllocHigh((uint32_t)n + 1));
        if (!copy) return false;
        std::memcpy(copy, buffer, n);
        copy[n] = 0;
        chunk = copy;
    }
    // A chunk handed over with its terminator counted runs without it.
    while (n > 0 && chunk[n - 1] == 0) n--;
    bool ok = false;
    if (luaL_loadbuffer(L(), chunk, n, chunkName ? chunkName : "Unknown") != 0) {
        const char *msg = lua_tostring(L(), -1);
        Report("Lua error loading string: %s\n%s", msg ? msg : "", "");
        lua_pop(L(), 1);
    } else {
        ok = ScriptHost_ProtectedCall(0, 0, "in DoScript()");
    }
    Heap_FreeIfNotNull(copy);
    return ok;
}

bool ScriptHost_ProtectedCall(int args, int results, const char *context)
{
    if (!L()) return false;
    s_stepsLeft = s_budgetSteps;
    if (lua_pcall(L(), args, results, 0) == 0) return true;
    const char *msg = lua_tostring(L(), -1);
    Report("Lua error executing %s function: %s\n", context ? context : "", msg ? msg : "");
    lua_pop(L(), 1);
    return false;
}

bool GlobalCall(const char *name, double number)
{
    if (!L() || !name) return false;
    int top = lua_gettop(L());
    bool ok = false;
    ScriptHost_RawGetGlobal(name);
    if (lua_isfunction(L(), -1)) {
        lua_pushnumber(L(), number);
        ok = ScriptHost_ProtectedCall(1, 0, "during GlobalCall(arg1)");
    }
    lua_settop(L(), top);
    return ok;
}

void ScriptHost_RegisterLibrary(const char *name, const ScriptHostFunction *functions)
{
    if (!L()) return;
    lua_newtable(L());
    for (const ScriptHostFunction *f = functions; f && f->name; f++) {
        lua_pushcfunction(L(), f->func);
        lua_setfield(L(), -2, f->name);
    }
    lua_setglobal(L(), name);
}

void ScriptHost_Pop(int n)
{
    if (L() && n > 0) lua_pop(L(), n);
}

void ScriptHost_CollectGarbage()
{
    if (!L()) return;
    lua_gc(L(), LUA_GCCOUNT, 0);
    lua_gc(L(), LUA_GCCOLLECT, 0);
    lua_gc(L(), LUA_GCCOUNT, 0);
}

void ScriptHost_SetGlobalInt(const char *name, int32_t value)
{
    if (!L()) return;
    lua_pushnumber(L(), (lua_Number)value);
    lua_setglobal(L(), name);
}

void ScriptHost_SetGlobalFloat(const char *name, float value)
{
    if (!L()) return;
    lua_pushnumber(L(), (lua_Number)value);
    lua_setglobal(L(), name);
}

void ScriptHost_SetGlobalBool(const char *name, bool value)
{
    if (!L()) return;
    lua_pushboolean(L(), value ? 1 : 0);
    lua_setglobal(L(), name);
}

void ScriptHost_SetGlobalString(const char *name, const char *value)
{
    if (!L()) return;
    lua_pushstring(L(), value ? value : "");
    lua_setglobal(L(), name);
}

bool ScriptHost_PushPath(const char *path, int32_t *outCount, int fromGlobals)
{
    if (!L() || !path) return false;
    bool table = PushPathValue(path, fromGlobals);
    if (table && outCount) *outCount = ScriptHost_CountEntries();
    return table;
}

bool ScriptHost_GetNumbers(const char *path, int fromGlobals, float *out, int max, int32_t *outN)
{
    bool pushed;
    if (!Begin(path, fromGlobals, &pushed)) return false;
    bool ok = lua_istable(L(), -1);
    if (ok) {
        int n = (int)lua_objlen(L(), -1);
        for (int i = 1; i <= n && i <= max; i++) {
            lua_rawgeti(L(), -1, i);
            if (lua_type(L(), -1) == LUA_TNUMBER) out[i - 1] = (float)lua_tonumber(L(), -1);
            lua_pop(L(), 1);
        }
        if (outN) *outN = n;
    }
    End(pushed);
    return ok;
}

bool ScriptHost_GetStrings(const char *path, int fromGlobals, const char **out, int max, int32_t *outN)
{
    bool pushed;
    if (!Begin(path, fromGlobals, &pushed)) return false;
    bool ok = lua_istable(L(), -1);
    if (ok) {
        int n = (int)lua_objlen(L(), -1);
        for (int i = 1; i <= n && i <= max; i++) {
            lua_rawgeti(L(), -1, i);
            // A hole or a value of another type reads as no text.
            out[i - 1] = lua_type(L(), -1) == LUA_TSTRING ? lua_tostring(L(), -1) : nullptr;
            lua_pop(L(), 1);
        }
        for (int i = n + 1; i <= max; i++) out[i - 1] = nullptr;
        if (outN) *outN = n;
    }
    End(pushed);
    return ok;
}

bool ScriptHost_GetNumber(const char *path, int fromGlobals, float *out)
{
    bool pushed;
    if (!Begin(path, fromGlobals, &pushed)) return false;
    bool ok = lua_isnumber(L(), -1) != 0;
    if (ok) *out = (float)lua_tonumber(L(), -1);
    End(pushed);
    return ok;
}

bool ScriptHost_GetString(const char *path, int fromGlobals, const char **out)
{
    bool pushed;
    if (!Begin(path, fromGlobals, &pushed)) return false;
    bool ok = false;
    if (lua_isstring(L(), -1)) {
        const char *text = Intern(lua_tostring(L(), -1));
        if (text) {
            *out = text;
            ok = true;
        }
    }
    End(pushed);
    return ok;
}

bool ScriptHost_CopyString(const char *path, int fromGlobals, char *buffer, uint32_t bufferSize)
{
    const char *text;
    if (!buffer || bufferSize == 0 || !ScriptHost_GetString(path, fromGlobals, &text)) return false;
    std::snprintf(buffer, bufferSize, "%s", text);
    return true;
}

bool ScriptHost_GetBool(const char *path, int fromGlobals, uint8_t *out)
{
    bool pushed;
    if (!Begin(path, fromGlobals, &pushed)) return false;
    bool ok = lua_type(L(), -1) == LUA_TBOOLEAN;
    if (ok) *out = lua_toboolean(L(), -1) ? 1 : 0;
    End(pushed);
    return ok;
}

const char *ScriptHost_GetGlobalString(const char *name)
{
    if (!L()) return nullptr;
    if (name) ScriptHost_RawGetGlobal(name);
    else if (lua_gettop(L()) == 0) return nullptr;
    const char *text = nullptr;
    int type = lua_type(L(), -1);
    if (type == LUA_TSTRING) {
        text = lua_tostring(L(), -1);
    } else if (type == LUA_TNUMBER) {
        // A number's text would be a temporary of the stack: keep our own.
        lua_pushvalue(L(), -1);
        std::snprintf(s.numberText, sizeof s.numberText, "%s", lua_tostring(L(), -1));
        lua_pop(L(), 1);
        text = s.numberText;
    }
    if (name) lua_pop(L(), 1);
    return text;
}

int32_t ScriptHost_CountEntries()
{
    if (!L() || !lua_istable(L(), -1)) return 0;
    int32_t count = 0;
    lua_pushnil(L());
    while (lua_next(L(), -2)) {
        count++;
        lua_pop(L(), 1);
    }
    return count;
}

void ScriptHost_WalkTable(ScriptHostEnter enter, ScriptHostLeave leave, ScriptHostLeaf leaf, int maxDepth)
{
    if (!L() || !lua_istable(L(), -1)) return;
    lua_checkstack(L(), 2000);
    Walk(enter, leave, leaf, maxDepth);
}

const char *ScriptHost_GetWalkKey() { return s.walkKey; }
int ScriptHost_GetWalkDepth() { return s.walkDepth; }

namespace {
TweakEntryFn s_tweakApply;

// The tweak script is a file anyone can edit: a loop that never ends must
// not hang the start-up, so it runs under its own, smaller budget.
void TweakLeaf(const char *key, int valueType)
{
    if (valueType == LUA_TNUMBER) s_tweakApply(key, TWEAK_VALUE_NUMBER, lua_tonumber(L(), -1));
    else if (valueType == LUA_TBOOLEAN) s_tweakApply(key, TWEAK_VALUE_BOOLEAN, lua_toboolean(L(), -1) ? 1.0 : 0.0);
    else s_tweakApply(key, TWEAK_VALUE_OTHER, 0.0);
}
} // namespace

namespace {
// The walk of the tweak table, run protected: growing the stack can fail
// when a script has filled the arena.
int WalkTweaks(lua_State *)
{
    ScriptHost_PushPath("TSTweaks", nullptr, 1);
    if (lua_istable(L(), -1)) ScriptHost_WalkTable(nullptr, nullptr, TweakLeaf, -1);
    return 0;
}
} // namespace

bool ScriptHost_RunTweakScript(const char *script, uint32_t length, const char *chunkName, TweakEntryFn apply)
{
    if (!L()) return false;
    uint32_t dataBudget = s_budgetSteps;
    s_budgetSteps = SCRIPTHOST_TWEAK_INSTRUCTION_BUDGET / kBudgetStep;
    bool ran = DoScript(script, (int32_t)length, chunkName);
    // Back to the budget every data script runs under.
    s_budgetSteps = dataBudget;
    if (!ran) {
        // What a stopped script built is garbage now; the next one starts
        // with the arena back.
        lua_gc(L(), LUA_GCCOLLECT, 0);
        return false;
    }
    if (apply) {
        s_tweakApply = apply;
        if (lua_cpcall(L(), WalkTweaks, nullptr) != 0) {
            const char *msg = lua_tostring(L(), -1);
            Report("Lua error executing %s function: %s\n", "the tweak table's", msg ? msg : "");
            lua_pop(L(), 1);
            ran = false;
        }
        s_tweakApply = nullptr;
    }
    return ran;
}

int ScriptHost_Print(lua_State *l)
{
    char text[2048];
    size_t len = 0;
    int n = lua_gettop(l);
    lua_getglobal(l, "tostring");
    for (int i = 1; i <= n; i++) {
        lua_pushvalue(l, -1);
        lua_pushvalue(l, i);
        lua_call(l, 1, 1);
        const char *piece = lua_tostring(l, -1);
        if (!piece) piece = "<NOT A STRING>";
        int w = std::snprintf(text + len, sizeof text - len, "%s%s", i > 1 ? "\t" : "", piece);
        if (w > 0) len += (size_t)w;
        if (len >= sizeof text - 1) len = sizeof text - 2; // cut, keeping room for the newline
        lua_pop(l, 1);
    }
    lua_pop(l, 1);
    text[len++] = '\n';
    text[len] = 0;
    ScriptHost_Emit(text);
    return 0;
}

void ScriptHost_Emit(const char *text)
{
    if (s.sink && text) s.sink(text);
}

void ScriptHost_FreeStrings()
{
    while (s.stringCount > 0) Heap_Free(const_cast<char *>(s.strings[--s.stringCount]));
}

int32_t ScriptHost_GetStringCount() { return s.stringCount; }
