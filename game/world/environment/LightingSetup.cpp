/*
 * Turns a text list of lights into two sets: static lights in a fixed pool, which ComputeLight
 * sums at a point, and a real-time ambient and directional set, which is handed to the Light
 * module. Startup sizes the pools, SetSource names the text and Init parses it into lights and
 * fog, in that order, with the results kept in the shared state s. ApplyFrame then sends the
 * stored fog and real-time lights to the renderer, while the intensity setters recolour the
 * directional lights in between. Shadow colours and sources are worked out from the first
 * directional light, the shade and the current effects settings. Clear empties the pools but keeps
 * their size; Shutdown gives them back.
 */
#include "game/world/environment/LightingSetup.h"

#include "Core/file/INIFile.h"
#include "Core/graphics/RenderState.h"
#include "Core/scene/Light.h"
#include "game/common/MemCheck.h"
#include "game/world/fx/FxManager.h"
#include "game/world/environment/Environment.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// A slot is free while kind is LIGHTING_MODEL_FREE. The object pointer is only stored here, never
// followed or freed, so it stays the caller's.
struct Registration {
    int32_t kind;
    void *object;
    int32_t hasNormal;
    Vector4 normal;
};

// colour and magnitude stay as given, while baseColour is their product and the starting point for
// every dimming. light is null when the Light module was not up as the entry was added; the entry
// still counts and answers the sun queries.
struct RealTimeDirectional {
    Vector4 direction;
    uint32_t colour;
    float magnitude;
    LightRecord *light;
    uint32_t baseColour;
};

// Reported with magnitude 1 while no real-time ambient light is set.
constexpr uint32_t kDefaultAmbient = 0xFFC0C0C0u;
// The stadium whose shadow colour ignores the weather and floodlight tables.
constexpr int kStadiumTen = 10;

// Fog rows: colour, near, far.
struct FogRow {
    // Channels are floats on a 0..255 scale, so the list can overwrite them one by one; RowColour
    // rounds them at the end.
    float r, g, b, nearDistance, farDistance;
};
// Also the result for any case that has no row of its own, such as a dry day.
constexpr FogRow kFogDefault = {169, 168, 157, 5, 550};
constexpr FogRow kFogDayLightRain = {162, 166, 169, 5, 450};
constexpr FogRow kFogDayHeavyRain = {180, 181, 186, 5, 400};
constexpr FogRow kFogNight = {38, 38, 37, 5, 300};

// Shadow colours (R, G, B, A) by weather index: by day, floodlit.
constexpr float kShadowDay[3][4] = {{128, 128, 128, 128}, {36, 36, 36, 36}, {0, 0, 0, 0}};
// These rows are used as they stand, while the day rows are multiplied by the shade first.
constexpr float kShadowFlood[3][4] = {{20, 20, 20, 20}, {36, 36, 36, 36}, {36, 36, 36, 36}};

// Bit 0 of the index picks the sign of x and bit 1 the sign of z: index 2 is (-50, 75, -40).
constexpr Vector4 kFloodlights[LIGHTING_FLOODLIGHTS] = {
    {-50, 75, 40, 0}, {50, 75, 40, 0}, {-50, 75, -40, 0}, {50, 75, -40, 0}};
// Multiplies the sun direction by weather row. Row 1 cuts x and z to a tenth, which makes the
// direction much steeper.
constexpr Vector4 kShadowFactor[3] = {{1, 1, 1, 1}, {0.1f, 1, 0.1f, 1}, {1, 1, 1, 1}};

struct State {
    int32_t started;
    int32_t ownsLightPool;
    // Both vectors get their length in Startup and do not grow afterwards; a free slot is marked
    // by its kind.
    std::vector<LightingLight> statics;
    std::vector<Registration> registrations;
    int32_t lit;

    int32_t ambientSet;
    uint32_t ambientColour;
    float ambientMagnitude;
    // Entries below directionalCount are in use, and entry 0 serves as the sun.
    RealTimeDirectional directional[LIGHTING_MAX_DIRECTIONAL];
    int32_t directionalCount;

    float fogNear, fogFar;
    uint32_t fogColour;

    // One per weather row, zero until LightingSetup_BuildShadowMatrices has run.
    Vector4 shadowSources[3];

    // Borrowed, not copied: the text must outlive LightingSetup_Init. DeInit forgets it, so a
    // later Init needs a new SetSource to read a list.
    const char *text;
    uint32_t textLength;
    LightingSetupInit init;
    int32_t ready;
};

State s;
// Kept apart from the state, which is reset at shutdown: the memory check
// links its sections into a list.
MemCheckSection s_initSection, s_deinitSection;

// Float to integer as the list's numbers need it, without the undefined
// conversion of NaN or out-of-range values.
int32_t ToInt(float v)
{
    // NaN is the one value that differs from itself.
    if (!(v == v)) return 0;
    // 2147483520 is the largest float below 2^31; the next one up would no longer fit an int32_t.
    if (v >= 2147483520.0f) return INT32_MAX;
    if (v <= -2147483648.0f) return INT32_MIN;
    return (int32_t)v;
}

// Wraps instead of clamping: 300 gives 44 and -1 gives 255.
uint32_t Byte(float v) { return (uint32_t)ToInt(v) & 0xFFu; }

// Alpha goes in the top byte, then red, green and blue: (169, 168, 157, 255) packs to 0xFFA9A89D.
uint32_t Pack(uint32_t r, uint32_t g, uint32_t b, uint32_t a)
{
    return (a & 0xFF) << 24 | (r & 0xFF) << 16 | (g & 0xFF) << 8 | (b & 0xFF);
}

// Each channel times the magnitude, truncated, low 8 bits; alpha 255.
uint32_t ScaledColour(uint32_t colour, float magnitude)
{
    return Pack(Byte((float)Light_ColourRed(colour) * magnitude), Byte((float)Light_ColourGreen(colour) * magnitude),
                Byte((float)Light_ColourBlue(colour) * magnitude), 255);
}

float Dot3(const Vector4 &a, const Vector4 &b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Normalised xyz; a zero (or non-finite) length leaves the vector zero
// rather than spreading NaN through every later sum.
Vector4 Normalised(const Vector4 &v, float w)
{
    // The w passed in is written through unchanged and takes no part in the length.
    float len = std::sqrt(Dot3(v, v));
    if (!(len > 0.0f) || !std::isfinite(len)) return {0, 0, 0, w};
    return {v.x / len, v.y / len, v.z / len, w};
}

int FreeStaticSlot()
{
    for (size_t i = 0; i < s.statics.size(); i++)
        if (s.statics[i].kind == LIGHTING_FREE) return (int)i;
    return -1;
}

int AddStatic(const LightingLight &light)
{
    // A full pool refuses the light with 0 instead of growing, so pointers handed out by
    // LightingSetup_GetStatic stay valid.
    int slot = FreeStaticSlot();
    if (slot < 0) return 0;
    s.statics[slot] = light;
    return 1;
}

// "x,y,z": each number read after the previous comma; a missing comma
// leaves the rest at 0.
Vector4 ReadTriple(IniDocument *doc, const char *section, const char *key, float w)
{
    // w is set before the key is looked up, so a missing key yields (0, 0, 0, w).
    Vector4 v = {0, 0, 0, w};
    const char *text = nullptr;
    if (!INIFile_GetString(doc, &text, section, key) || !text) return v;
    float *out[3] = {&v.x, &v.y, &v.z};
    const char *p = text;
    for (int i = 0; i < 3 && p; i++) {
        *out[i] = strtof(p, nullptr);
        // strtof stops at the comma by itself, so p is moved on separately. "1,-2" gives (1, -2,
        // 0), because p turns null after the second number and ends the loop.
        p = strchr(p, ',');
        if (p) p++;
    }
    return v;
}

float ReadFloat(IniDocument *doc, const char *section, const char *key)
{
    // Starts at 0 so that a key the reader does not fill in counts as 0.
    float v = 0.0f;
    INIFile_GetFloat(doc, &v, section, key);
    return v;
}

// Colour channels 0..255 rounded to the nearest integer, low 8 bits kept.
uint32_t ReadColour(IniDocument *doc, const char *section)
{
    float r = ReadFloat(doc, section, "COLOUR_R");
    float g = ReadFloat(doc, section, "COLOUR_G");
    float b = ReadFloat(doc, section, "COLOUR_B");
    return Pack(Byte(std::floor(r + 0.5f)), Byte(std::floor(g + 0.5f)), Byte(std::floor(b + 0.5f)), 255);
}

// Ignores case for ASCII letters only, independent of the locale. The last comparison needs both
// texts to end together, so "POINTS" does not match "POINT".
bool SameText(const char *a, const char *b)
{
    for (; *a && *b; a++, b++) {
        char ca = *a >= 'a' && *a <= 'z' ? (char)(*a - 32) : *a;
        char cb = *b >= 'a' && *b <= 'z' ? (char)(*b - 32) : *b;
        if (ca != cb) return false;
    }
    return *a == *b;
}

// Sections are named "0", "1", "2" and so on, and the first one without a TYPE ends the list: with
// "0", "1" and "3" present, "3" is not read. An unknown TYPE is skipped without ending it. The
// results of the add calls are ignored, so lights that find no room are dropped silently.
void ReadLights(IniDocument *doc)
{
    for (int n = 0;; n++) {
        char section[16];
        snprintf(section, sizeof section, "%d", n);
        const char *type = nullptr;
        if (!INIFile_GetString(doc, &type, section, "TYPE") || !type) break;
        // Without a REALTIME key the light goes to the static pool.
        int32_t realTime = 0;
        INIFile_GetInt(doc, &realTime, section, "REALTIME");
        LightingLight light{};
        light.position.w = 1.0f;
        light.colour = ReadColour(doc, section);
        light.magnitude = ReadFloat(doc, section, "MAGNITUDE");
        if (SameText(type, "AMBIENT")) {
            LightingSetup_AddAmbient(light.colour, light.magnitude, realTime);
        } else if (SameText(type, "DIRECTIONAL")) {
            light.kind = LIGHTING_DIRECTIONAL;
            light.direction = ReadTriple(doc, section, "DIRECTION", 0.0f);
            LightingSetup_AddDirectional(&light, realTime);
        } else if (SameText(type, "POINT")) {
            light.kind = LIGHTING_POINT;
            light.position = ReadTriple(doc, section, "POSITION", 1.0f);
            light.range = ReadFloat(doc, section, "RANGE");
            LightingSetup_AddPoint(&light, realTime);
        } else if (SameText(type, "SIMPLESPOT")) {
            light.kind = LIGHTING_SPOT;
            light.direction = ReadTriple(doc, section, "DIRECTION", 0.0f);
            light.position = ReadTriple(doc, section, "POSITION", 1.0f);
            light.range = ReadFloat(doc, section, "RANGE");
            light.spread = ReadFloat(doc, section, "SPREAD");
            LightingSetup_AddSpot(&light, realTime);
        }
    }
}

uint32_t RowColour(const FogRow &row)
{
    return Pack(Byte(std::floor(row.r + 0.5f)), Byte(std::floor(row.g + 0.5f)), Byte(std::floor(row.b + 0.5f)), 255);
}

void SetInitFog(IniDocument *doc)
{
    // Stays the result when list fog is asked for but no list was loaded.
    FogRow row = kFogDefault;
    if (s.init.useListFog) {
        if (doc) {
            // The list's own values over the defaults, key by key.
            INIFile_GetFloat(doc, &row.r, "FOG", "COLOUR_R");
            INIFile_GetFloat(doc, &row.g, "FOG", "COLOUR_G");
            INIFile_GetFloat(doc, &row.b, "FOG", "COLOUR_B");
            INIFile_GetFloat(doc, &row.nearDistance, "FOG", "NEAR");
            INIFile_GetFloat(doc, &row.farDistance, "FOG", "FAR");
        }
    } else {
        // Stadium 19 keeps the default fog in any rain, by day or night; when dry it follows the
        // same rows as the others.
        int rainAt19 = s.init.stadium == 19 && s.init.weather != 0;
        if (!rainAt19) {
            // Time of day 0 with weather 0 matches no row and keeps the default. Time 1 with
            // weather 2 takes the night row: near 5, far 300, colour 0xFF262625.
            if (s.init.timeOfDay == 0 && s.init.weather == 1) row = kFogDayLightRain;
            else if (s.init.timeOfDay == 0 && s.init.weather == 2) row = kFogDayHeavyRain;
            else if (s.init.timeOfDay == 1 && s.init.weather >= 0 && s.init.weather <= 2) row = kFogNight;
        }
    }
    LightingSetup_SetFog(row.nearDistance, row.farDistance, RowColour(row));
}

// The first real-time directional light's stored colour scaled by k / 256.
uint32_t Dimmed(uint32_t base, int32_t k)
{
    // The product is taken in 64 bits because k can be as large as INT32_MAX. With k = 128 a
    // channel of 200 becomes 100.
    auto ch = [k](uint32_t c) { return (uint32_t)((int64_t)c * k / 256); };
    return Pack(ch(Light_ColourRed(base)), ch(Light_ColourGreen(base)), ch(Light_ColourBlue(base)), 255);
}

// Scales from baseColour, not from the light's present colour, so repeated calls replace each
// other and do not add up: 0.5 twice is still half brightness.
void ScaleDirectionals(int count, float intensity)
{
    // Fixed point with 256 as full brightness: 0.5 becomes 128.
    int32_t k = ToInt(intensity * 256.0f);
    for (int i = 0; i < count && i < s.directionalCount; i++) {
        RealTimeDirectional &d = s.directional[i];
        if (d.light) Light_SetColour(d.light, Dimmed(d.baseColour, k));
    }
}

// Falls back to row 0 for an unknown weather value, which keeps the index inside the three-row
// tables.
int WeatherRow()
{
    int w = LightingSetup_GetWeatherIndex();
    return w >= 0 && w <= 2 ? w : 0;
}

// b is the shade at the spot, and more shade gives a lighter colour with a lower alpha. It is
// capped at 0.25, so deeper shade changes nothing further.
uint32_t ShadowFromShade(float b)
{
    int w = WeatherRow();
    // NaN would slip through the clamps below, since both of their comparisons are false for it.
    if (!(b == b)) b = 0.0f;
    if (s.init.stadium == kStadiumTen) {
        // At b = 0.25 the grey is 9 and alpha is 0.75 * 0.75 * 36 = 20.25, cut to 20. At b = 0 the
        // colour is black with alpha 36.
        b = b < 0.0f ? 0.0f : b > 0.25f ? 0.25f : b;
        float c = 1.0f - b;
        uint32_t grey = (uint32_t)ToInt(b * 36.0f);
        return Pack(grey, grey, grey, (uint32_t)ToInt(c * c * 36.0f));
    }
    // Under floodlights the shade has no effect; the weather alone picks the colour.
    if (LightingSetup_IsFloodlit()) {
        const float *row = kShadowFlood[w];
        return Pack((uint32_t)ToInt(row[0]), (uint32_t)ToInt(row[1]), (uint32_t)ToInt(row[2]),
                    (uint32_t)ToInt(row[3]));
    }
    // On a dry day b = 0.25 gives channels of 0.25 * 128 = 32 and an alpha of 0.5625 * 128 = 72.
    b = b < 0.0f ? 0.0f : b > 0.25f ? 0.25f : b;
    float c = 1.0f - b;
    const float *row = kShadowDay[w];
    return Pack((uint32_t)ToInt(b * row[0]), (uint32_t)ToInt(b * row[1]), (uint32_t)ToInt(b * row[2]),
                (uint32_t)ToInt(c * c * row[3]));
}

} // namespace

void LightingSetup_GetDefaults(LightingSetupParams *params)
{
    if (!params) return;
    params->staticLights = 2;
    params->registrations = 1;
}

// Returns 0 on success and 1 when already started, in which case the pools keep their size and
// contents whatever params says.
int LightingSetup_Startup(const LightingSetupParams *params)
{
    if (s.started) return 1;
    LightingSetupParams p;
    LightingSetup_GetDefaults(&p);
    if (params) p = *params;
    // A negative count would turn into a huge size in the cast to size_t below.
    if (p.staticLights < 0) p.staticLights = 0;
    if (p.registrations < 0) p.registrations = 0;
    LightingLight free{};
    free.kind = LIGHTING_FREE;
    s.statics.assign((size_t)p.staticLights, free);
    Registration none{};
    none.kind = LIGHTING_MODEL_FREE;
    s.registrations.assign((size_t)p.registrations, none);
    // A Light module that is already up keeps the pool it has.
    if (!Light_IsInitialised()) {
        LightParams light;
        Light_GetDefaults(&light);
        light.count = p.staticLights;
        s.ownsLightPool = Light_Init(&light) == 0;
    }
    s.started = 1;
    return 0;
}

void LightingSetup_Shutdown()
{
    if (!s.started) return;
    // Must come before the state is reset: the directional entries hold the pointers needed to
    // remove and destroy their Light records.
    LightingSetup_Clear();
    // Swapping with an empty vector releases the memory, which clear() would keep as capacity.
    std::vector<LightingLight>().swap(s.statics);
    std::vector<Registration>().swap(s.registrations);
    // The engine's light pool goes with the engine's own shutdown list.
    s = State{};
}

int LightingSetup_IsStarted() { return s.started; }

void LightingSetup_SetSource(const char *text, uint32_t length)
{
    s.text = text;
    s.textLength = text ? length : 0;
}

// Returns 1 only when Startup has not run; a list that is absent or fails to load still gives 0,
// with just the fog set. Lights already stored remain, so a fresh list needs LightingSetup_Clear
// first.
int LightingSetup_Init(const LightingSetupInit *init)
{
    if (!s.started) return 1;
    MemCheck_BeginSection(&s_initSection, "LightingSetup_Init");
    // Stored before SetInitFog, which reads the stadium, weather and time of day from it.
    s.init = init ? *init : LightingSetupInit{};
    IniDocument doc{};
    int loaded = 0;
    if (s.text && s.textLength) loaded = INIFile_Load(&doc, s.text, s.textLength, 0);
    if (loaded) ReadLights(&doc);
    SetInitFog(loaded ? &doc : nullptr);
    // Freed last because the fog is read from the same document.
    if (loaded) INIFile_Free(&doc);
    s.ready = 1;
    MemCheck_EndSection(&s_initSection);
    return 0;
}

// Leaves lights and fog as they are; Clear and Shutdown deal with the lights. Returns 0 when the
// memory check finds the Init and DeInit sections balanced, otherwise 1.
int LightingSetup_DeInit()
{
    MemCheck_BeginSection(&s_deinitSection, "LightingSetup_DeInit");
    s.text = nullptr;
    s.textLength = 0;
    s.ready = 0;
    MemCheck_EndSection(&s_deinitSection);
    return MemCheck_IsBalanced(&s_initSection, &s_deinitSection) ? 0 : 1;
}

int LightingSetup_IsReady() { return s.ready; }

// There is room for one real-time ambient light, and the first one wins until Clear. Static
// ambients each take a slot in the pool. Returns 1 if stored, 0 if refused.
int LightingSetup_AddAmbient(uint32_t colour, float magnitude, int realTime)
{
    if (realTime) {
        if (s.ambientSet) return 0;
        s.ambientSet = 1;
        s.ambientColour = colour;
        s.ambientMagnitude = magnitude;
        return 1;
    }
    LightingLight light{};
    light.kind = LIGHTING_AMBIENT;
    light.colour = colour;
    light.magnitude = magnitude;
    return AddStatic(light);
}

int LightingSetup_AddDirectional(const LightingLight *light, int realTime)
{
    if (!light) return 0;
    if (realTime) {
        if (s.directionalCount >= LIGHTING_MAX_DIRECTIONAL) return 0;
        RealTimeDirectional &d = s.directional[s.directionalCount];
        d.direction = light->direction;
        d.direction.w = 0.0f;
        // The first light's x is mirrored on entry, so (0.5, -1, 0) is kept as (-0.5, -1, 0). The
        // Light record, the sun query and the shadow sources all get the mirrored value.
        if (s.directionalCount == 0) d.direction.x = -d.direction.x;
        d.colour = light->colour;
        d.magnitude = light->magnitude;
        // The magnitude is folded in here, so ApplyLights can add the record without scaling it.
        d.baseColour = ScaledColour(light->colour, light->magnitude);
        d.light = Light_IsInitialised() ? Light_CreateDirectional(&d.direction, d.baseColour) : nullptr;
        s.directionalCount++;
        return 1;
    }
    LightingLight stored = *light;
    stored.kind = LIGHTING_DIRECTIONAL;
    // ComputeLight uses the dot product with this vector directly as a brightness factor, which
    // needs unit length.
    stored.direction = Normalised(light->direction, 0.0f);
    return AddStatic(stored);
}

// Spots exist only as static lights: a real-time one is refused with 0, which also drops it from a
// list. The same holds for points.
int LightingSetup_AddSpot(const LightingLight *light, int realTime)
{
    if (!light || realTime) return 0;
    LightingLight stored = *light;
    stored.kind = LIGHTING_SPOT;
    stored.direction = Normalised(light->direction, 0.0f);
    stored.position.w = 1.0f;
    return AddStatic(stored);
}

int LightingSetup_AddPoint(const LightingLight *light, int realTime)
{
    if (!light || realTime) return 0;
    LightingLight stored = *light;
    stored.kind = LIGHTING_POINT;
    stored.position.w = 1.0f;
    return AddStatic(stored);
}

// The size of the pool, free slots included, not the number of lights in it.
int LightingSetup_GetStaticCount() { return (int)s.statics.size(); }

// May return a free slot, so check its kind. The pointer stays good until Shutdown.
const LightingLight *LightingSetup_GetStatic(int index)
{
    if (index < 0 || index >= (int)s.statics.size()) return nullptr;
    return &s.statics[(size_t)index];
}

// Takes the first free slot and returns 0 when none is left. The range test relies on
// LIGHTING_MODEL_FREE coming after the usable kinds. Repeats are not looked for, so registering an
// object twice uses two slots. The normal is copied and need not outlive the call.
int LightingSetup_RegisterModel(void *object, int kind, const Vector4 *fixedNormal)
{
    if (!object || kind < LIGHTING_MODEL_NODE_MODEL || kind >= LIGHTING_MODEL_FREE) return 0;
    for (Registration &r : s.registrations) {
        if (r.kind != LIGHTING_MODEL_FREE) continue;
        r.kind = kind;
        r.object = object;
        r.hasNormal = fixedNormal != nullptr;
        r.normal = fixedNormal ? *fixedNormal : Vector4{};
        return 1;
    }
    return 0;
}

int LightingSetup_RegisterNodeModel(void *model, const Vector4 *n)
{
    return LightingSetup_RegisterModel(model, LIGHTING_MODEL_NODE_MODEL, n);
}
int LightingSetup_RegisterNode(void *node, const Vector4 *n) { return LightingSetup_RegisterModel(node, LIGHTING_MODEL_NODE, n); }
int LightingSetup_RegisterMeshChain(void *model, const Vector4 *n)
{
    return LightingSetup_RegisterModel(model, LIGHTING_MODEL_MESH_CHAIN, n);
}
int LightingSetup_RegisterMesh(void *mesh, const Vector4 *n) { return LightingSetup_RegisterModel(mesh, LIGHTING_MODEL_MESH, n); }
int LightingSetup_RegisterVertex(void *vertex, const Vector4 *n)
{
    return LightingSetup_RegisterModel(vertex, LIGHTING_MODEL_VERTEX, n);
}

int LightingSetup_GetRegistrationCount()
{
    int n = 0;
    for (const Registration &r : s.registrations)
        if (r.kind != LIGHTING_MODEL_FREE) n++;
    return n;
}

void LightingSetup_LightModels()
{
    // The vertex reads and writes of this platform's vertex access are empty,
    // so walking the meshes would change no stored colour.
    s.lit = 1;
}

int LightingSetup_IsLit() { return s.lit; }

// The sums are not limited to 255, so the caller has to clamp them before packing. A null position
// means the origin and a null normal means straight up; each output may be null.
void LightingSetup_ComputeLight(uint32_t *outR, uint32_t *outG, uint32_t *outB, const Vector4 *position,
                                const Vector4 *normal)
{
    Vector4 p = position ? *position : Vector4{0, 0, 0, 1};
    Vector4 n = normal ? *normal : Vector4{0, 1, 0, 0};
    uint32_t sum[3] = {0, 0, 0};
    // A factor of 0.5 on a byte of 255 rounds to 128, and a magnitude of 1.5 then adds 192.
    auto add = [&sum](const LightingLight &l, float factor) {
        uint32_t bytes[3] = {Light_ColourRed(l.colour), Light_ColourGreen(l.colour), Light_ColourBlue(l.colour)};
        for (int c = 0; c < 3; c++) {
            // nearest(factor x byte), then times the magnitude, truncated.
            int32_t nearest = ToInt(factor * (float)bytes[c] + 0.5f);
            sum[c] += (uint32_t)ToInt((float)nearest * l.magnitude);
        }
    };
    for (const LightingLight &l : s.statics) {
        switch (l.kind) {
        case LIGHTING_AMBIENT: {
            uint32_t bytes[3] = {Light_ColourRed(l.colour), Light_ColourGreen(l.colour), Light_ColourBlue(l.colour)};
            for (int c = 0; c < 3; c++) sum[c] += (uint32_t)ToInt((float)bytes[c] * l.magnitude);
            break;
        }
        case LIGHTING_DIRECTIONAL: {
            // The direction runs from the light towards the scene, so a surface facing the light
            // has a negative dot product: normal (0, 1, 0) under (0, -1, 0) gives 1.
            float a = -Dot3(n, l.direction);
            add(l, a > 0.0f ? a : 0.0f);
            break;
        }
        case LIGHTING_POINT: {
            Vector4 L = {l.position.x - p.x, l.position.y - p.y, l.position.z - p.z, 0};
            // The distance has to be taken before L is normalised.
            float d = std::sqrt(Dot3(L, L));
            L = Normalised(L, 0.0f);
            float c = Dot3(L, n);
            if (!(c > 0.0f)) c = 0.0f;
            float f = 0.0f;
            // Brightness falls linearly to 0 at the range: 5 away with a range of 20 leaves 0.75.
            // A range of 0.1 or less gives no light.
            if (l.range > 0.1f) f = 1.0f - (d < l.range ? d : l.range) / l.range;
            add(l, c * f);
            break;
        }
        case LIGHTING_SPOT: {
            Vector4 L = {l.position.x - p.x, l.position.y - p.y, l.position.z - p.z, 0};
            // Compares squares, so points out of range are dropped before any square root.
            if (Dot3(L, L) > l.range * l.range) break;
            // How far the surface faces the beam's axis, not the line to the light; a surface
            // turned away gets nothing.
            float k = -Dot3(l.direction, n);
            if (!(k > 0.0f)) break;
            float d = std::sqrt(Dot3(L, L));
            L = Normalised(L, 0.0f);
            // L points from the surface to the light, against the beam, so the sign is turned to
            // get the cosine of the angle off the axis.
            float c = -Dot3(L, l.direction);
            if (!(c > 0.0f)) c = 0.0f;
            // No range or no spread gives no light rather than a division by zero.
            if (!(l.range > 0.0f) || !(l.spread > 0.0f)) break;
            float e = d / l.range;
            if (e > 1.0f) e = 1.0f;
            // 1 on the axis, falling to 0 where the cosine reaches 1 - spread: with a spread of
            // 0.2, a cosine of 0.9 gives 0.5.
            float g = (c - (1.0f - l.spread)) / l.spread;
            if (!(g > 0.0f)) g = 0.0f;
            add(l, c * g * (1.0f - e) * k);
            break;
        }
        default:
            break;
        }
    }
    if (outR) *outR = sum[0];
    if (outG) *outG = sum[1];
    if (outB) *outB = sum[2];
}

// Frees every slot and drops the real-time lights, but leaves the pool sizes, fog, source text and
// ready flag alone.
void LightingSetup_Clear()
{
    for (LightingLight &l : s.statics) l = LightingLight{LIGHTING_FREE, {}, {}, 0, 0, 0, 0};
    for (Registration &r : s.registrations) r = Registration{LIGHTING_MODEL_FREE, nullptr, 0, {}};
    for (int i = 0; i < s.directionalCount; i++) {
        RealTimeDirectional &d = s.directional[i];
        if (d.light && Light_IsInitialised()) {
            // Taken out of the Light module's use before it is destroyed. With that module down,
            // the pointer is merely dropped.
            Light_Remove(d.light);
            Light_Destroy(d.light);
        }
        d.light = nullptr;
        // LightingSetup_GetDirectionalBaseColour can read entries past the count, and finds opaque
        // black there after a Clear.
        d.baseColour = 0xFF000000u;
    }
    s.directionalCount = 0;
    s.ambientSet = 0;
    s.ambientColour = 0;
    s.ambientMagnitude = 0.0f;
    s.lit = 0;
}

// Works before the render state is up: the values are kept and sent by LightingSetup_ApplyFrame.
void LightingSetup_SetFog(float nearDistance, float farDistance, uint32_t colour)
{
    s.fogNear = nearDistance;
    s.fogFar = farDistance;
    s.fogColour = colour;
    if (RenderState_IsInitialised()) RenderState_SetFogTableMode(3);
}

void LightingSetup_GetFog(float *nearDistance, float *farDistance, uint32_t *colour)
{
    if (nearDistance) *nearDistance = s.fogNear;
    if (farDistance) *farDistance = s.fogFar;
    if (colour) *colour = s.fogColour;
}

void LightingSetup_ApplyFrame()
{
    if (RenderState_IsInitialised()) {
        // The render-state layer refuses fog, so the match is drawn unfogged.
        RenderState_SetFogEnable(1);
        RenderState_SetFogColor(s.fogColour);
        RenderState_SetFogStart(s.fogNear);
        RenderState_SetFogEnd(s.fogFar);
    }
    LightingSetup_ApplyLights();
}

// Builds the active set anew on each call. The ambient is scaled here because it is stored raw,
// unlike the directional colours. With no real-time ambient set, none is sent; the default grey is
// only what LightingSetup_GetAmbient reports.
void LightingSetup_ApplyLights()
{
    if (!Light_IsInitialised()) return;
    Light_ClearAll();
    if (s.ambientSet) Light_SetAmbient(ScaledColour(s.ambientColour, s.ambientMagnitude));
    for (int i = 0; i < s.directionalCount; i++)
        if (s.directional[i].light) Light_Add(s.directional[i].light);
}

void LightingSetup_SetSunIntensity(void *, float intensity) { ScaleDirectionals(1, intensity); }
// Includes light 0, so this call replaces what LightingSetup_SetSunIntensity last set, and the
// other way round.
void LightingSetup_SetFloodIntensity(void *, float intensity) { ScaleDirectionals(3, intensity); }

// Gives the direction with its x already mirrored and its length as supplied. Returns 0 and leaves
// the output untouched when there is no directional light.
int LightingSetup_GetSunDirection(Vector4 *out)
{
    if (s.directionalCount == 0) return 0;
    if (out) *out = s.directional[0].direction;
    return 1;
}

// The colour and magnitude as they were added; dimming does not show here.
int LightingSetup_GetSunColour(uint32_t *outColour, float *outMagnitude)
{
    if (s.directionalCount == 0) return 0;
    if (outColour) *outColour = s.directional[0].colour;
    if (outMagnitude) *outMagnitude = s.directional[0].magnitude;
    return 1;
}

// The colour comes back unscaled, so the caller applies the magnitude.
uint32_t LightingSetup_GetAmbient(float *outMagnitude)
{
    if (!s.ambientSet) {
        if (outMagnitude) *outMagnitude = 1.0f;
        return kDefaultAmbient;
    }
    if (outMagnitude) *outMagnitude = s.ambientMagnitude;
    return s.ambientColour;
}

int LightingSetup_GetDirectionalCount() { return s.directionalCount; }

// Can be null for a valid index too, when the entry has no Light record.
LightRecord *LightingSetup_GetDirectional(int index)
{
    if (index < 0 || index >= s.directionalCount) return nullptr;
    return s.directional[index].light;
}

uint32_t LightingSetup_GetDirectionalBaseColour(int index)
{
    if (index < 0 || index >= LIGHTING_MAX_DIRECTIONAL) return 0;
    return s.directional[index].baseColour;
}

int LightingSetup_IsFloodlit()
{
    const FxSettings *fx = FxManager_GetSettings();
    return fx ? fx->floodlit : 0;
}

// Read live from the effects settings, while the weather in the init record drives the fog alone.
// The value is passed on unchecked; WeatherRow limits it for table use.
int LightingSetup_GetWeatherIndex()
{
    const FxSettings *fx = FxManager_GetSettings();
    return fx ? fx->rainLevel : 0;
}

uint32_t LightingSetup_GetShadowColour(const Vector4 *position)
{
    float b = position ? Environment_SampleShadowMap(position) : 0.0f;
    return ShadowFromShade(b);
}

uint32_t LightingSetup_GetShadowColourFor(float intensity) { return ShadowFromShade(1.0f - intensity); }

// Flattens geometry onto y = 0 along the light: each unit of height shifts a point by -d.x / y and
// -d.z / y. For (0.5, -1, 0) a point 2 up lands 1 further along x.
void LightingSetup_BuildShadowMatrix(Matrix *out, const Vector4 *direction)
{
    if (!out) return;
    MathFunctions_MatrixIdentity(out);
    Vector4 d = direction ? *direction : Vector4{0, -1, 0, 0};
    // A level or rising light would divide by zero or throw the shadow the wrong way, so y is held
    // at -0.01 or below.
    float y = d.y < -0.01f ? d.y : -0.01f; // NaN also lands here
    out->m[4] = -d.x / y;
    out->m[5] = 0.0f;
    out->m[6] = -d.z / y;
    out->m[7] = 0.0f;
}

// Stores the sun direction times a million for each weather row, so it must run again after the
// sun changes. A sun of (0.3, -1, 0.2) gives (30000, -1000000, 20000) in row 1. Without a sun the
// sources are zero.
void LightingSetup_BuildShadowMatrices()
{
    Vector4 sun = s.directionalCount ? s.directional[0].direction : Vector4{0, 0, 0, 0};
    for (int i = 0; i < 3; i++) {
        const Vector4 &f = kShadowFactor[i];
        s.shadowSources[i] = {sun.x * f.x * 1000000.0f, sun.y * f.y * 1000000.0f, sun.z * f.z * 1000000.0f,
                              sun.w * f.w * 1000000.0f};
    }
}

// Picks the row at call time, so a change of weather needs no rebuild.
void LightingSetup_GetShadowSource(Vector4 *out)
{
    if (out) *out = s.shadowSources[WeatherRow()];
}

// An index out of range gets light 0.
void LightingSetup_GetFloodlightPosition(Vector4 *out, int index)
{
    if (!out) return;
    *out = kFloodlights[index >= 0 && index < LIGHTING_FLOODLIGHTS ? index : 0];
}

// Unit vector from the lamp to the origin: lamp 0 at (-50, 75, 40) gives about (0.51, -0.76,
// -0.41).
void LightingSetup_GetFloodlightDir(Vector4 *out, int index)
{
    if (!out) return;
    Vector4 p;
    LightingSetup_GetFloodlightPosition(&p, index);
    const float l = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
    // A light at the centre itself shines straight down.
    *out = l > 0.0f ? Vector4{-p.x / l, -p.y / l, -p.z / l, 0.0f} : Vector4{0.0f, -1.0f, 0.0f, 0.0f};
}

// Reports no light, with the outputs zeroed for callers that read them without checking the
// result.
int LightingSetup_GetPlayerLight(uint32_t *outColour, float *outIntensity)
{
    if (outColour) *outColour = 0;
    if (outIntensity) *outIntensity = 0.0f;
    return 0;
}

void LightingSetup_ApplyPreview() {}

// Returns a changed copy with one byte replaced, keeping the low 8 bits of v: 0xFF102030 with 0x80
// gives 0xFF802030. The three below do the same for their own byte.
uint32_t LightingSetup_SetRed(uint32_t colour, uint32_t v) { return (colour & 0xFF00FFFFu) | (v & 0xFF) << 16; }
uint32_t LightingSetup_SetGreen(uint32_t colour, uint32_t v) { return (colour & 0xFFFF00FFu) | (v & 0xFF) << 8; }
uint32_t LightingSetup_SetBlue(uint32_t colour, uint32_t v) { return (colour & 0xFFFFFF00u) | (v & 0xFF); }
uint32_t LightingSetup_SetAlpha(uint32_t colour, uint32_t v) { return (colour & 0x00FFFFFFu) | (v & 0xFF) << 24; }
