#include "tools/datagen/environ/EnvironGen.h"

#include "tools/common/BigWriter.h"
#include "tools/common/DdsWriter.h"
#include "tools/model/ModelWriter.h"

#include <cstdio>

namespace {

constexpr uint32_t P8 = 41;
constexpr uint32_t ARGB = 21;
constexpr uint32_t MESH_LIT = 8;
constexpr uint32_t MESH_KEEP_ARRAYS = 2;
constexpr uint32_t KIND_COLLISION_BOX = 26;
// Planes are length (x) by width (z). The grass planes cover the whole pitch area; the markings are drawn on
// the slightly smaller 104.8 x 69.5.
constexpr float PITCH_LENGTH = 104.92f, PITCH_WIDTH = 69.605f;

std::vector<uint8_t> Texture(uint32_t format, uint32_t w, uint32_t h, uint32_t (*pixel)(uint32_t, uint32_t, uint32_t),
                             uint32_t seed)
{
    std::vector<uint32_t> argb(w * h);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) argb[y * w + x] = pixel(x, y, seed);
    return DdsWriter_Write(format, w, h, argb.data(), 1, 1);
}

std::string Str(const std::vector<uint8_t> &v) { return std::string(v.begin(), v.end()); }

// A flat-model record of the chain: bounds, mesh, flag word.
struct FlatPart {
    ModelMesh mesh;
    const char *texture;
    uint32_t flags;
    float cx, cy, cz;
};

// A collision wall: one upright quad (a single strip) centred on the
// origin, `length` along x (or z) and `height` high. The stadium collision
// sweeps the ball against each triangle in strip order and bounces off every
// one it crosses, so a wall of one face gives one bounce however fast the
// ball comes, where the far face of a solid box would be met first.
ModelMesh Wall(float length, float height, bool alongX)
{
    ModelMesh m;
    const float l = length * 0.5f, h = height * 0.5f;
    for (int k = 0; k < 4; ++k) {
        const float a = k & 2 ? l : -l, y = k & 1 ? h : -h;
        ModelVertex v{};
        v.x = alongX ? a : 0.0f;
        v.z = alongX ? 0.0f : a;
        v.y = y;
        v.u = k & 2 ? 1.0f : 0.0f;
        v.v = k & 1 ? 0.0f : 1.0f;
        v.r = v.g = v.b = v.a = 255;
        m.vertices.push_back(v);
    }
    m.strips.push_back({0, 1, 2, 3});
    return m;
}

ModelMesh Moved(ModelMesh mesh, float x, float y, float z)
{
    for (ModelVertex &v : mesh.vertices) v.x += x, v.y += y, v.z += z;
    return mesh;
}

std::vector<uint8_t> FlatChain(const std::vector<FlatPart> &parts)
{
    BlobWriter w;
    std::vector<uint32_t> records;
    for (size_t i = 0; i < parts.size(); ++i) records.push_back(w.Alloc(80));
    for (size_t i = 0; i < parts.size(); ++i) {
        const FlatPart &p = parts[i];
        const uint32_t at = records[i];
        // The stadium collision walks a collision box's vertices and its one
        // strip on the CPU: those meshes keep their arrays.
        const bool collision = (p.flags & 63u) == KIND_COLLISION_BOX;
        const uint32_t mesh =
            ModelWriter_BlobMesh(w, p.mesh, p.texture, collision ? MESH_LIT | MESH_KEEP_ARRAYS : MESH_LIT);
        float lo[3] = {1e9f, 1e9f, 1e9f}, hi[3] = {-1e9f, -1e9f, -1e9f};
        for (const ModelVertex &v : p.mesh.vertices) {
            const float c[3] = {v.x, v.y, v.z};
            for (int k = 0; k < 3; ++k) lo[k] = c[k] < lo[k] ? c[k] : lo[k], hi[k] = c[k] > hi[k] ? c[k] : hi[k];
        }
        w.Put32(at + 4, 1);
        w.Put32(at + 8, 255);
        for (int k = 0; k < 3; ++k) w.PutF32(at + 16 + 4 * k, lo[k]), w.PutF32(at + 32 + 4 * k, hi[k]);
        w.PutF32(at + 28, 1);
        w.PutF32(at + 44, 1);
        if (i + 1 < parts.size()) w.Pointer(at + 12, records[i + 1]);
        w.Pointer(at + 48, mesh);
        w.Put32(at + 52, p.flags);
        w.Put32(at + 60, (uint32_t)i);
    }
    return w.Finish();
}

uint32_t Grey(uint32_t v) { return 0xFF000000u | v << 16 | v << 8 | v; }

std::vector<FlatPart> StadiumParts()
{
    std::vector<FlatPart> p;
    const float hl = PITCH_LENGTH / 2, hw = PITCH_WIDTH / 2;
    // Stands on all four sides, a roof over the main stand (sorted), a
    // backdrop ring and a part hidden during play.
    p.push_back({ModelWriter_Box(130, 12, 10, 0, 0xFF8080A0u), "stand", 0, 0, 6, hw + 12});
    p.push_back({ModelWriter_Box(130, 12, 10, 0, 0xFF8080A0u), "stand", 0, 0, 6, -hw - 12});
    p.push_back({ModelWriter_Box(10, 12, 90, 0, 0xFF9090B0u), "stand", 4, hl + 14, 6, 0});
    p.push_back({ModelWriter_Box(10, 12, 90, 0, 0xFF9090B0u), "stand", 4, -hl - 14, 6, 0});
    p.push_back({ModelWriter_Box(130, 1, 12, 0, 0xFFB0B0B0u), "roof", 0 | 1u << 15, 0, 16, hw + 12});
    p.push_back({ModelWriter_Box(400, 40, 1, 0, 0xFF6080C0u), "sky_ring", 0 | 1u << 31, 0, 10, 200});
    p.push_back({ModelWriter_Box(20, 20, 20, 0, 0xFF707070u), "stand", 0 | 1u << 16, 0, 10, -hw - 30});
    // Boards along both touchlines, one per slot.
    for (int i = 0; i < 10; ++i) {
        const float x = -hl + 5 + (float)i * 10.5f;
        p.push_back({ModelWriter_Box(10, 1, 0.2f, 0, 0xFFFFFFFFu), "board", 1u | (uint32_t)i << 6, x, 0.5f, hw + 3});
        p.push_back({ModelWriter_Box(10, 1, 0.2f, 0, 0xFFFFFFFFu), "board", 1u | (uint32_t)(i + 10) << 6, x, 0.5f,
                     -hw - 3});
    }
    p.push_back({ModelWriter_Pitch(PITCH_LENGTH, PITCH_WIDTH, 0), "mask", 3, 0, 0, 0});
    p.push_back({ModelWriter_Pitch(PITCH_LENGTH + 20, PITCH_WIDTH + 20, 0), "shadow", 17, 0, 0.01f, 0});
    p.push_back({ModelWriter_Pitch(10, 6, 0), "mud", 18, 0, 0.02f, 0});
    p.push_back({ModelWriter_Box(8, 4, 0.2f, 0, 0xFFFFFFFFu), "score1", 19, -20, 14, -hw - 17.2f});
    p.push_back({ModelWriter_Box(8, 4, 0.2f, 0, 0xFFFFFFFFu), "score2", 20, 20, 14, -hw - 17.2f});
    // Goal-net parts: back, two sides and roof at each end.
    for (int end = 0; end < 2; ++end) {
        const float s = end == 0 ? -1.0f : 1.0f;
        const float gx = s * (hl + 1.0f);
        p.push_back({ModelWriter_Box(0.05f, 2.44f, 7.32f, 0), "net", 22, gx + s * 1.0f, 1.22f, 0});
        p.push_back({ModelWriter_Box(2.0f, 2.44f, 0.05f, 0), "net", 23, gx, 1.22f, -3.66f});
        p.push_back({ModelWriter_Box(2.0f, 2.44f, 0.05f, 0), "net", 24, gx, 1.22f, 3.66f});
        p.push_back({ModelWriter_Box(2.0f, 0.05f, 7.32f, 0), "net", 25, gx, 2.44f, 0});
    }
    // Collision walls in front of the board rows and behind the goals, and
    // the outer box.
    p.push_back({Wall(110, 1, true), "coll", 26, 0, 0.5f, hw + 3});
    p.push_back({Wall(110, 1, true), "coll", 26, 0, 0.5f, -hw - 3});
    p.push_back({Wall(80, 1, false), "coll", 26, hl + 6, 0.5f, 0});
    p.push_back({Wall(80, 1, false), "coll", 26, -hl - 6, 0.5f, 0});
    p.push_back({ModelWriter_Box(140, 30, 100, 0), "coll", 27, 0, 15, 0});
    for (FlatPart &f : p) f.mesh = Moved(f.mesh, f.cx, f.cy, f.cz);
    return p;
}

// A light list line for one colour channel set and magnitude.
void Colour(std::string &out, int r, int g, int b, float magnitude)
{
    char text[160];
    snprintf(text, sizeof(text), "COLOUR_R=%d\nCOLOUR_G=%d\nCOLOUR_B=%d\nMAGNITUDE=%.2f\n", r, g, b, magnitude);
    out += text;
}

} // namespace

uint32_t EnvironGen_ShadowAlpha(uint32_t row)
{
    if (row < 10) return 120;
    if (row >= 17) return 0;
    return (17 - row) * 8; // 56 down to 8, one shade a row
}

std::string EnvironGen_LightList(int timeOfDay, int weather)
{
    // Colour x magnitude stays within 255 so no base colour wraps.
    const float dim = weather == 0 ? 1.0f : weather == 1 ? 0.85f : 0.7f;
    std::string t;
    int n = 0;
    auto section = [&t, &n](const char *type, int realtime) {
        char head[64];
        snprintf(head, sizeof(head), "[%d]\nTYPE=%s\nREALTIME=%d\n", n++, type, realtime);
        t += head;
    };
    if (timeOfDay == 0) {
        section("AMBIENT", 1);
        Colour(t, 120, 120, 128, dim);
        section("DIRECTIONAL", 1);
        Colour(t, 240, 236, 220, dim);
        t += "DIRECTION=0.4,-0.8,0.3\n";
        section("AMBIENT", 0);
        Colour(t, 200, 200, 200, dim);
        section("DIRECTIONAL", 0);
        Colour(t, 60, 60, 60, 1.0f);
        t += "DIRECTION=0.4,-0.8,0.3\n";
    } else {
        section("AMBIENT", 1);
        Colour(t, 60, 60, 72, dim);
        static const char *const floods[3] = {"0.5,-0.8,-0.4", "-0.5,-0.8,-0.4", "0.5,-0.8,0.4"};
        for (const char *d : floods) {
            section("DIRECTIONAL", 1);
            Colour(t, 200, 200, 210, 0.6f * dim);
            t += std::string("DIRECTION=") + d + "\n";
        }
        section("AMBIENT", 0);
        Colour(t, 120, 120, 130, dim);
        static const char *const posts[4] = {"-50,75,40", "50,75,40", "-50,75,-40", "50,75,-40"};
        for (const char *p : posts) {
            section("POINT", 0);
            Colour(t, 220, 220, 230, 0.5f);
            t += std::string("POSITION=") + p + "\nRANGE=160\n";
        }
    }
    return t;
}

std::string EnvironGen_StadiumIni()
{
    return "[default]\nalpha_blend=0\nalpha_fix=0\nalpha_val=128\ntrilinear=0\n"
           "[roof]\nalpha_val=100\n"
           "[net]\nalpha_fix=1\nalpha_val=64\n"
           "[board]\ntrilinear=1\n"
           "[scoreboard]\ntext_red=255\ntext_green=220\ntext_blue=40\n"
           "background_red=16\nbackground_green=24\nbackground_blue=32\n";
}

std::vector<uint8_t> EnvironGen_StadiumPack()
{
    auto stand = [](uint32_t x, uint32_t y, uint32_t) { return ((x / 4 + y / 4) & 1) ? 0xFF707888u : 0xFF8890A0u; };
    auto roof = [](uint32_t x, uint32_t, uint32_t) { return x % 8 == 0 ? 0xFF000000u : 0xFFC0C0C8u; };
    auto net = [](uint32_t x, uint32_t y, uint32_t) { return (x % 4 == 0 || y % 4 == 0) ? 0xFFFFFFFFu : 0xFF000000u; };
    auto flat = [](uint32_t, uint32_t, uint32_t seed) { return seed; };
    // The stadium's shadow on the pitch: a band along the main stand fading
    // out over a few rows, in 16 shades of black by alpha only (the form the
    // game gives a small palette at load), so it darkens the grass it lies on.
    auto shadow = [](uint32_t, uint32_t y, uint32_t) { return EnvironGen_ShadowAlpha(y) << 24; };
    auto mud = [](uint32_t x, uint32_t y, uint32_t) { return ((x * 7 + y * 3) % 5) ? 0xFF5A4028u : 0xFF4A3420u; };
    std::vector<BigWriterEntry> e;
    e.push_back({"stadium.blb", Str(FlatChain(StadiumParts()))});
    e.push_back({"dummy.dat", "0"});
    e.push_back({"stadium.ini", EnvironGen_StadiumIni()});
    e.push_back({"shadow.dds", Str(Texture(P8, 32, 32, shadow, 0))});
    e.push_back({"Mud.dds", Str(Texture(ARGB, 16, 16, mud, 0))});
    e.push_back({"stand.dds", Str(Texture(P8, 16, 16, stand, 0))});
    e.push_back({"roof.dds", Str(Texture(P8, 16, 16, roof, 0))});
    e.push_back({"net.dds", Str(Texture(P8, 16, 16, net, 0))});
    e.push_back({"board.dds", Str(Texture(ARGB, 8, 8, flat, 0xFFE0E0E0u))});
    e.push_back({"sky_ring.dds", Str(Texture(ARGB, 8, 8, flat, 0xFF6080C0u))});
    e.push_back({"score1.dds", Str(Texture(ARGB, 8, 8, flat, 0xFF202020u))});
    e.push_back({"score2.dds", Str(Texture(ARGB, 8, 8, flat, 0xFF202020u))});
    e.push_back({"mask.dds", Str(Texture(ARGB, 8, 8, flat, 0xFF000000u))});
    e.push_back({"coll.dds", Str(Texture(ARGB, 8, 8, flat, 0xFF000000u))});
    return BigWriter_Build(e, 16);
}

std::vector<uint8_t> EnvironGen_ConditionArchive()
{
    const std::string stadium = Str(EnvironGen_StadiumPack());
    std::vector<BigWriterEntry> packs;
    for (int tod = 0; tod < 2; ++tod)
        for (int weather = 0; weather < 3; ++weather) {
            std::vector<BigWriterEntry> resident = {{"stadium.big", stadium},
                                                    {"dummy.dat", "0"},
                                                    {"lights.ini", EnvironGen_LightList(tod, weather)},
                                                    {"dummy.dat", "0"}};
            // The set-up pack holds nothing this stadium needs beyond the resident one.
            std::vector<BigWriterEntry> setup = {
                {"dummy.dat", "0"}, {"dummy.dat", "0"}, {"dummy.dat", "0"}, {"dummy.dat", "0"}};
            char name[17];
            snprintf(name, sizeof(name), "res_%d%d.big", tod, weather);
            packs.push_back({name, Str(BigWriter_Build(resident, 16))});
            snprintf(name, sizeof(name), "set_%d%d.big", tod, weather);
            packs.push_back({name, Str(BigWriter_Build(setup, 16))});
        }
    return BigWriter_Build(packs, 16);
}

std::vector<uint8_t> EnvironGen_MowArchive()
{
    std::vector<BigWriterEntry> e;
    for (int tod = 0; tod < 2; ++tod)
        for (int i = 0; i < 4; ++i) {
            // Stripes of i + 2 metres-ish; the red byte becomes the alpha.
            auto mask = [](uint32_t x, uint32_t, uint32_t seed) { return Grey(((x / (seed + 2)) & 1) ? 255 : 96); };
            char name[17];
            snprintf(name, sizeof(name), "mow%d%d.dds", tod, i);
            e.push_back({name, Str(Texture(P8, 32, 32, mask, (uint32_t)i))});
        }
    return BigWriter_Build(e, 16);
}

std::vector<uint8_t> EnvironGen_GrassArchive(int patterns)
{
    std::vector<BigWriterEntry> e;
    for (int p = 0; p < patterns; ++p)
        for (int tod = 0; tod < 2; ++tod) {
            const uint32_t seed = (uint32_t)(p * 2 + tod);
            char a[32], b[32], wp[32], wq[32];
            snprintf(a, sizeof(a), "grassa%d%d", p, tod);
            snprintf(b, sizeof(b), "grassb%d%d", p, tod);
            snprintf(wp, sizeof(wp), "wearp%d%d", p, tod);
            snprintf(wq, sizeof(wq), "wearq%d%d", p, tod);
            auto grass = [](uint32_t x, uint32_t y, uint32_t s) {
                const uint32_t g = 110 + ((x * 13 + y * 7 + s * 3) % 23);
                return 0xFF000000u | (g / 3) << 16 | g << 8 | (g / 4);
            };
            auto stripes = [](uint32_t x, uint32_t, uint32_t s) {
                return ((x / 4 + s) & 1) ? 0x80306818u : 0x40408020u;
            };
            // Worn grass: browner and more opaque (red byte = alpha after load).
            auto worn = [](uint32_t x, uint32_t y, uint32_t) {
                const uint32_t r = 96 + ((x + y) % 8) * 16;
                return 0xFF000000u | r << 16 | 80 << 8 | 40;
            };
            auto fresh = [](uint32_t x, uint32_t y, uint32_t) {
                const uint32_t r = ((x + y) % 8) * 2;
                return 0xFF000000u | r << 16 | 120 << 8 | 40;
            };
            e.push_back({std::string(a) + ".dds", Str(Texture(ARGB, 32, 32, grass, seed))});
            e.push_back({std::string(b) + ".dds", Str(Texture(ARGB, 32, 32, stripes, seed))});
            e.push_back({std::string(wp) + ".dds", Str(Texture(P8, 16, 16, worn, seed))});
            e.push_back({std::string(wq) + ".dds", Str(Texture(P8, 16, 16, worn, seed + 1))});
            e.push_back({"freshp.dds", Str(Texture(P8, 16, 16, fresh, seed))});
            e.push_back({"freshq.dds", Str(Texture(P8, 16, 16, fresh, seed + 1))});
            const char *textures[4] = {a, b, wp, wq};
            for (int layer = 0; layer < 4; ++layer) {
                FlatPart plane{ModelWriter_Pitch(PITCH_LENGTH + 8, PITCH_WIDTH + 8, 0), textures[layer], 0, 0, 0, 0};
                char name[17];
                snprintf(name, sizeof(name), "layer%d.blb", layer);
                e.push_back({name, Str(FlatChain({plane}))});
            }
        }
    return BigWriter_Build(e, 16);
}

std::vector<uint8_t> EnvironGen_LinesArchive(uint32_t lineColour)
{
    auto flat = [](uint32_t, uint32_t, uint32_t seed) { return seed; };
    auto spot = [](uint32_t x, uint32_t y, uint32_t seed) {
        const int dx = (int)x - 4, dy = (int)y - 4;
        return dx * dx + dy * dy < 12 ? seed : 0x00000000u;
    };
    // Line strips along both touchlines and the halfway line, drawn near the camera.
    BlobNodeModel model;
    model.meshFlags = MESH_LIT;
    model.meshes.push_back(Moved(ModelWriter_Pitch(104.8f, 0.12f, 0, lineColour), 0, 0.005f, 34.75f));
    model.meshes.push_back(Moved(ModelWriter_Pitch(104.8f, 0.12f, 0, lineColour), 0, 0.005f, -34.75f));
    model.meshes.push_back(Moved(ModelWriter_Pitch(0.12f, 69.5f, 0, lineColour), 0, 0.005f, 0));
    // The centre spot, its material found by its texture's name.
    model.meshes.push_back(Moved(ModelWriter_Pitch(0.3f, 0.3f, 0, lineColour), 0, 0.006f, 0));
    model.listed = {true, true, true, true};
    model.textureNames = {"line", "line", "lineb", "spot"};
    BlobNode root;
    for (uint32_t i = 0; i < 4; ++i) root.instances.push_back({i, i, 0});
    model.nodes.push_back(root);
    BlobWriter w;
    ModelWriter_BlobNodeModel(w, model);
    const std::string blob = Str(w.Finish());
    std::vector<BigWriterEntry> e = {{"line.dds", Str(Texture(ARGB, 8, 8, flat, lineColour))},
                                     {"lineb.dds", Str(Texture(ARGB, 8, 8, flat, lineColour & 0xC0FFFFFFu))},
                                     {"spot.dds", Str(Texture(ARGB, 8, 8, spot, lineColour))},
                                     {"lines.blb", blob},
                                     {"lines13.blb", blob}};
    return BigWriter_Build(e, 16);
}

std::vector<uint8_t> EnvironGen_AdArchive(int count)
{
    static const uint32_t colours[8] = {0xFFD02020u, 0xFF2040D0u, 0xFFE0C020u, 0xFF20A040u,
                                        0xFFFFFFFFu, 0xFF202020u, 0xFFE07020u, 0xFF8030A0u};
    auto board = [](uint32_t x, uint32_t y, uint32_t seed) {
        return (y > 3 && y < 12 && x % 8 < 5) ? 0xFFFFFFFFu : seed;
    };
    std::vector<BigWriterEntry> e;
    for (int i = 0; i < count; ++i) {
        char name[17];
        snprintf(name, sizeof(name), "ad%02d.dds", i);
        e.push_back({name, Str(Texture(ARGB, 64, 16, board, colours[i % 8]))});
    }
    return BigWriter_Build(e, 16);
}

std::string EnvironGen_PitchLinesShader()
{
    // The textured line model's fade: c51 = (-0.04, 1.0, zoom, 0) from its
    // materials, so the lines fade out with distance (clip w) times zoom.
    return "// Pitch-line model: position, colour, texture coordinates; world\n"
           "// x view x projection in c2..c5; the fade (-0.04, 1.0, zoom, 0) in c51.\n"
           "layout(location = TW_POSITION) in vec3 a_position;\n"
           "layout(location = TW_COLOR0) in vec4 a_colour;\n"
           "layout(location = TW_TEXCOORD0) in vec2 a_uv;\n"
           "\n"
           "void main()\n"
           "{\n"
           "    vec4 p = vec4(a_position, 1.0);\n"
           "    gl_Position = vec4(dot(p, c[2]), dot(p, c[3]), dot(p, c[4]), dot(p, c[5]));\n"
           "    float fade = clamp(c[51].y + c[51].x * gl_Position.w * c[51].z, 0.0, 1.0);\n"
           "    oD0 = vec4(a_colour.rgb, a_colour.a * fade);\n"
           "    oT0 = vec4(a_uv, 0.0, 1.0);\n"
           "}\n";
}

std::vector<EnvironFile> EnvironGen_All()
{
    std::vector<EnvironFile> out;
    const std::vector<uint8_t> conditions = EnvironGen_ConditionArchive();
    for (int i = 0; i <= 10; ++i) {
        char path[64];
        snprintf(path, sizeof(path), "environ/stadia/generic/g%02d.b2k", i);
        out.push_back({path, conditions});
    }
    out.push_back({"environ/pitch/new/mow.big", EnvironGen_MowArchive()});
    out.push_back({"environ/pitch/new/grass.big", EnvironGen_GrassArchive()});
    static const char *const lines[7] = {"LinesDD", "LinesDF", "LinesDLR", "LinesDHR", "LinesNF", "LinesNLR", "LinesNHR"};
    const std::vector<uint8_t> set = EnvironGen_LinesArchive(0xFFF0F0F0u);
    for (const char *name : lines) out.push_back({std::string("environ/pitch/") + name + ".b64", set});
    out.push_back({"environ/stadia/ad.big", EnvironGen_AdArchive()});
    const std::string shader = EnvironGen_PitchLinesShader();
    out.push_back({"shaders/pitchlines.vso", std::vector<uint8_t>(shader.begin(), shader.end())});
    return out;
}
