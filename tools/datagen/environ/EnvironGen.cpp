/*
 * Makes the files of a football ground as byte images in memory: geometry, textures, lighting
 * text, crowd frames, skies, balls, effects and shader text. Small pixel functions go through
 * Texture and meshes go through a blob writer; the results become named entries of archives, and
 * the condition archive nests whole archives inside another. EnvironGen_All pairs the finished
 * images with relative paths and leaves the writing to its caller. Positions throughout derive
 * from one pitch length and width, so stands, crowd surfaces, lamps and effect points stay lined
 * up only while they share those constants. Nothing is random, so the same arguments give the same
 * bytes.
 */
#include "tools/datagen/environ/EnvironGen.h"

#include "tools/common/BigWriter.h"
#include "tools/common/DdsWriter.h"
#include "tools/model/ModelWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

constexpr uint32_t P8 = 41;
constexpr uint32_t ARGB = 21;
constexpr uint32_t MESH_LIT = 8;
constexpr uint32_t MESH_KEEP_ARRAYS = 2;
// FlatChain compares this with the low six bits of a part's flag word. StadiumParts writes its
// four walls with the plain number 26, so the two have to change together.
constexpr uint32_t KIND_COLLISION_BOX = 26;
// Planes are length (x) by width (z). The grass planes cover the whole pitch area; the markings are drawn on
// the slightly smaller 104.8 x 69.5.
constexpr float PITCH_LENGTH = 104.92f, PITCH_WIDTH = 69.605f;

// Calls `pixel` for each texel in row order and hands the ARGB values to the DDS writer. The
// callback is a plain function pointer, so a lambda passed here cannot capture; whatever varies
// between textures has to travel in `seed`, which may be a colour, an index or a pattern shift.
std::vector<uint8_t> Texture(uint32_t format, uint32_t w, uint32_t h, uint32_t (*pixel)(uint32_t, uint32_t, uint32_t),
                             uint32_t seed)
{
    std::vector<uint32_t> argb(w * h);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) argb[y * w + x] = pixel(x, y, seed);
    return DdsWriter_Write(format, w, h, argb.data(), 1, 1);
}

// Copies by range, not as a C string, so zero bytes inside a binary image survive in the archive
// entry.
std::string Str(const std::vector<uint8_t> &v) { return std::string(v.begin(), v.end()); }

// A flat-model record of the chain: bounds, mesh, flag word.
struct FlatPart {
    // Vertices must already be in their final place when FlatChain gets the part, because the
    // record's bounds are taken straight from them.
    ModelMesh mesh;
    // Borrowed, not copied: the text has to live until FlatChain has run. The grass archive points
    // this at local name buffers, which works because it builds the blob in the same loop pass.
    const char *texture;
    // The low six bits hold the part's kind; for boards the slot number starts at bit 6, so board
    // 13 is 1 | 13 << 6 = 833. Bits 15, 16 and 31 are single marks on top of the kind.
    uint32_t flags;
    // An offset still to be applied. StadiumParts adds it to the vertices at its end; FlatChain
    // never reads it, so a part that goes straight there must carry its position in the mesh.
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
    // Bit 1 of k picks the end and bit 0 the height, giving bottom, top, bottom, top. That zigzag
    // is what lets the single strip 0, 1, 2, 3 cover the quad with two triangles. A 110 by 1 wall
    // has corners at 55 and 0.5 either side of the origin.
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

// Takes the mesh by value, so the caller's copy stays where it was. Only positions change; a shift
// leaves normals and texture coordinates valid.
ModelMesh Moved(ModelMesh mesh, float x, float y, float z)
{
    for (ModelVertex &v : mesh.vertices) v.x += x, v.y += y, v.z += z;
    return mesh;
}

// Writes the parts as a linked list of 80-byte records, each pointing at its mesh and at the next
// record. Order in the vector becomes order in the chain, and the part's index is also stored at
// +60.
std::vector<uint8_t> FlatChain(const std::vector<FlatPart> &parts)
{
    BlobWriter w;
    std::vector<uint32_t> records;
    // All records are allocated before any is filled, because record i stores a pointer to record
    // i + 1 and needs to know where that one lies.
    for (size_t i = 0; i < parts.size(); ++i) records.push_back(w.Alloc(80));
    for (size_t i = 0; i < parts.size(); ++i) {
        const FlatPart &p = parts[i];
        const uint32_t at = records[i];
        // The stadium collision walks a collision box's vertices and its one
        // strip on the CPU: those meshes keep their arrays.
        const bool collision = (p.flags & 63u) == KIND_COLLISION_BOX;
        const uint32_t mesh =
            ModelWriter_BlobMesh(w, p.mesh, p.texture, collision ? MESH_LIT | MESH_KEEP_ARRAYS : MESH_LIT);
        // The bounds start inside out so that the first vertex sets both ends. A mesh without
        // vertices would keep the inverted 1e9 and -1e9 values.
        float lo[3] = {1e9f, 1e9f, 1e9f}, hi[3] = {-1e9f, -1e9f, -1e9f};
        for (const ModelVertex &v : p.mesh.vertices) {
            const float c[3] = {v.x, v.y, v.z};
            for (int k = 0; k < 3; ++k) lo[k] = c[k] < lo[k] ? c[k] : lo[k], hi[k] = c[k] > hi[k] ? c[k] : hi[k];
        }
        w.Put32(at + 4, 1);
        w.Put32(at + 8, 255);
        // The low corner goes to +16, +20, +24 and the high corner to +32, +36, +40; the fourth
        // float of each group, at +28 and +44, is set to 1 below.
        for (int k = 0; k < 3; ++k) w.PutF32(at + 16 + 4 * k, lo[k]), w.PutF32(at + 32 + 4 * k, hi[k]);
        w.PutF32(at + 28, 1);
        w.PutF32(at + 44, 1);
        // The last part gets no link, which is why the index is tested before records[i + 1] is
        // read.
        if (i + 1 < parts.size()) w.Pointer(at + 12, records[i + 1]);
        w.Pointer(at + 48, mesh);
        w.Put32(at + 52, p.flags);
        w.Put32(at + 60, (uint32_t)i);
    }
    return w.Finish();
}

// v has to be 0 to 255, or it would spill into the next channel. 96 gives 0xFF606060.
uint32_t Grey(uint32_t v) { return 0xFF000000u | v << 16 | v << 8 | v; }

struct V3 {
    float x, y, z;
};

// A grid of na x nb vertices, `na` along `u` and `nb` along `v`
// from `origin`, one strip per row, the texture repeating every half metre.
ModelMesh NetGrid(V3 origin, V3 u, V3 v, int na, int nb)
{
    // na and nb must be at least 2, since the steps divide by na - 1 and nb - 1. Rows run along
    // `u`, so vertex (i, j) has index j * na + i, and both edges of the span are included exactly.
    ModelMesh m;
    const float lu = sqrtf(u.x * u.x + u.y * u.y + u.z * u.z), lv = sqrtf(v.x * v.x + v.y * v.y + v.z * v.z);
    for (int j = 0; j < nb; ++j)
        for (int i = 0; i < na; ++i) {
            const float a = (float)i / (float)(na - 1), b = (float)j / (float)(nb - 1);
            ModelVertex vx{};
            vx.x = origin.x + u.x * a + v.x * b;
            vx.y = origin.y + u.y * a + v.y * b;
            vx.z = origin.z + u.z * a + v.z * b;
            // The normal points up whichever way the grid stands, so all the net panels are lit
            // alike instead of by their real facing.
            vx.ny = 1.0f;
            // a * length is the distance in metres, and times two gives one repeat each half
            // metre: a side net 2 m deep runs from 0 to 4.
            vx.u = a * lu * 2.0f;
            vx.v = b * lv * 2.0f;
            vx.r = vx.g = vx.b = vx.a = 255;
            m.vertices.push_back(vx);
        }
    // Each strip weaves between row j and the row after it. With na = 9 the first one reads 0, 9,
    // 1, 10, 2, 11 and so on: 18 indices for 16 triangles. The last row starts no strip of its
    // own.
    for (int j = 0; j + 1 < nb; ++j) {
        std::vector<uint32_t> strip;
        for (int i = 0; i < na; ++i) {
            strip.push_back((uint32_t)(j * na + i));
            strip.push_back((uint32_t)((j + 1) * na + i));
        }
        m.strips.push_back(strip);
    }
    return m;
}

std::vector<FlatPart> StadiumParts()
{
    std::vector<FlatPart> p;
    // Half sizes, 52.46 and 34.8025. Placing things relative to these keeps them outside the pitch
    // if its size changes.
    const float hl = PITCH_LENGTH / 2, hw = PITCH_WIDTH / 2;
    // Stands on all four sides, a roof over the main stand (sorted), a
    // backdrop ring and a part hidden during play.
    p.push_back({ModelWriter_Box(130, 12, 10, 0, 0xFF8080A0u), "stand", 0, 0, 6, hw + 12});
    // Centred 12 beyond the touchline and 10 deep, so the front face is at hw + 7.
    // EnvironGen_StandsModel lays its crowd surface at hw + 6.9 and GroupStretch its points at hw
    // + 6; moving a stand means moving those too.
    p.push_back({ModelWriter_Box(130, 12, 10, 0, 0xFF8080A0u), "stand", 0, 0, 6, -hw - 12});
    p.push_back({ModelWriter_Box(10, 12, 90, 0, 0xFF9090B0u), "stand", 4, hl + 14, 6, 0});
    p.push_back({ModelWriter_Box(10, 12, 90, 0, 0xFF9090B0u), "stand", 4, -hl - 14, 6, 0});
    p.push_back({ModelWriter_Box(130, 1, 12, 0, 0xFFB0B0B0u), "roof", 0 | 1u << 15, 0, 16, hw + 12});
    p.push_back({ModelWriter_Box(400, 40, 1, 0, 0xFF6080C0u), "sky_ring", 0 | 1u << 31, 0, 10, 200});
    // Front face at -hw - 20 and the same bit 16 as the hidden node of EnvironGen_StandsModel,
    // whose crowd quad lies 0.1 in front of this block. Keep the place and the bit in step.
    p.push_back({ModelWriter_Box(20, 20, 20, 0, 0xFF707070u), "stand", 0 | 1u << 16, 0, 10, -hw - 30});
    // Boards along both touchlines, one per slot.
    for (int i = 0; i < 10; ++i) {
        // Boards are 10 long on a 10.5 pitch, leaving gaps of 0.5. Their centres run from -47.46
        // to 47.04, so the last one ends at 52.04, just inside the goal line at 52.46.
        const float x = -hl + 5 + (float)i * 10.5f;
        p.push_back({ModelWriter_Box(10, 1, 0.2f, 0, 0xFFFFFFFFu), "board", 1u | (uint32_t)i << 6, x, 0.5f, hw + 3});
        // The second row takes slots 10 to 19, so no two boards share a slot number.
        p.push_back({ModelWriter_Box(10, 1, 0.2f, 0, 0xFFFFFFFFu), "board", 1u | (uint32_t)(i + 10) << 6, x, 0.5f,
                     -hw - 3});
    }
    p.push_back({ModelWriter_Pitch(PITCH_LENGTH, PITCH_WIDTH, 0), "mask", 3, 0, 0, 0});
    // The flat planes are stacked a centimetre apart, mask at 0, shadow at 0.01 and mud at 0.02.
    // At equal height they would compete for the same depth and flicker.
    p.push_back({ModelWriter_Pitch(PITCH_LENGTH + 20, PITCH_WIDTH + 20, 0), "shadow", 17, 0, 0.01f, 0});
    p.push_back({ModelWriter_Pitch(10, 6, 0), "mud", 18, 0, 0.02f, 0});
    // Centred 14 high and 4 tall, this spans 12 to 16, so it begins where the 12 m stand ends. At
    // -hw - 17.2 it also clears the stand's back face at -hw - 17.
    p.push_back({ModelWriter_Box(8, 4, 0.2f, 0, 0xFFFFFFFFu), "score1", 19, -20, 14, -hw - 17.2f});
    p.push_back({ModelWriter_Box(8, 4, 0.2f, 0, 0xFFFFFFFFu), "score2", 20, 20, 14, -hw - 17.2f});
    // Goal-net parts: back, two sides and roof at each end.
    for (int end = 0; end < 2; ++end) {
        const float s = end == 0 ? -1.0f : 1.0f;
        // Vertex grids (a box has no inner vertices to ripple), in the nets'
        // part order: side at +z, side at -z, roof, back.
        const float x0 = s * hl, x1 = s * (hl + 2.0f);
        p.push_back({NetGrid({x0, 0, 3.66f}, {x1 - x0, 0, 0}, {0, 2.44f, 0}, 9, 11), "net", 22, 0, 0, 0});
        p.push_back({NetGrid({x0, 0, -3.66f}, {x1 - x0, 0, 0}, {0, 2.44f, 0}, 9, 11), "net", 23, 0, 0, 0});
        p.push_back({NetGrid({x0, 2.44f, -3.66f}, {x1 - x0, 0, 0}, {0, 0, 7.32f}, 9, 25), "net", 24, 0, 0, 0});
        // The back panel spans height and width at x1, 11 by 25 vertices, so its mesh is about
        // 0.24 by 0.3 m. Kinds 22 to 25 are the same at both ends; only the position tells the
        // ends apart.
        p.push_back({NetGrid({x1, 0, -3.66f}, {0, 2.44f, 0}, {0, 0, 7.32f}, 11, 25), "net", 25, 0, 0, 0});
    }
    // Collision walls in front of the board rows and behind the goals, and
    // the outer box.
    p.push_back({Wall(110, 1, true), "coll", 26, 0, 0.5f, hw + 3});
    p.push_back({Wall(110, 1, true), "coll", 26, 0, 0.5f, -hw - 3});
    // Four metres behind the back of the net, and 80 long so that it reaches past both touchlines.
    // Raised by half its height, the wall covers 0 to 1 m.
    p.push_back({Wall(80, 1, false), "coll", 26, hl + 6, 0.5f, 0});
    p.push_back({Wall(80, 1, false), "coll", 26, -hl - 6, 0.5f, 0});
    // Kind 27, so FlatChain does not count it as a collision box and leaves its arrays
    // unrequested.
    p.push_back({ModelWriter_Box(140, 30, 100, 0), "coll", 27, 0, 15, 0});
    // Has to come last, after every part is in the list: from here the vertices are in ground
    // coordinates and the offsets are spent. Applying them a second time would move everything
    // twice as far out.
    for (FlatPart &f : p) f.mesh = Moved(f.mesh, f.cx, f.cy, f.cz);
    return p;
}

// A light list line for one colour channel set and magnitude.
void Colour(std::string &out, int r, int g, int b, float magnitude)
{
    // The text is cut, not overrun, if it ever outgrows the buffer. The magnitude is rounded to
    // two decimals, so 0.6 * 0.85 is written as 0.51.
    char text[160];
    snprintf(text, sizeof(text), "COLOUR_R=%d\nCOLOUR_G=%d\nCOLOUR_B=%d\nMAGNITUDE=%.2f\n", r, g, b, magnitude);
    out += text;
}

} // namespace

// Alpha of the stadium's shadow by texture row: rows 0 to 9 give 120, row 10 gives 56, row 16
// gives 8, and row 17 onward gives 0.
uint32_t EnvironGen_ShadowAlpha(uint32_t row)
{
    if (row < 10) return 120;
    // This test must precede the subtraction: row is unsigned, so from row 18 on 17 - row would
    // wrap to a huge number.
    if (row >= 17) return 0;
    return (17 - row) * 8; // 56 down to 8, one shade a row
}

// Builds the light list as numbered ini sections. A timeOfDay of 0 gives four sections and any
// other value nine; a weather other than 0 or 1 is dimmed to 0.7. Ambient, directional and point
// lights marked REALTIME=1 come before those marked 0.
std::string EnvironGen_LightList(int timeOfDay, int weather)
{
    // Colour x magnitude stays within 255 so no base colour wraps.
    const float dim = weather == 0 ? 1.0f : weather == 1 ? 0.85f : 0.7f;
    std::string t;
    int n = 0;
    // Captures the counter by reference, so numbers run on through the whole list. It has to be
    // called before Colour and before the DIRECTION or POSITION line, since those belong to the
    // section most recently opened.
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
        // This one ignores `dim`, as do the four point lights of the other branch: weather leaves
        // them at full magnitude.
        Colour(t, 60, 60, 60, 1.0f);
        t += "DIRECTION=0.4,-0.8,0.3\n";
    } else {
        section("AMBIENT", 1);
        Colour(t, 60, 60, 72, dim);
        static const char *const floods[3] = {"0.5,-0.8,-0.4", "-0.5,-0.8,-0.4", "0.5,-0.8,0.4"};
        for (const char *d : floods) {
            section("DIRECTIONAL", 1);
            // The three floods each get a reduced share because their contributions can add up on
            // one surface; at the lowest `dim` the written magnitude is 0.42.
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

// Apart from [default] and [scoreboard], the section names are the texture names that StadiumParts
// gives its parts, so renaming a texture there means renaming its section here.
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
    // Squares of four texels in two greys. The sum of the two block numbers is odd on every other
    // square, which makes the chequer.
    auto stand = [](uint32_t x, uint32_t y, uint32_t) { return ((x / 4 + y / 4) & 1) ? 0xFF707888u : 0xFF8890A0u; };
    auto roof = [](uint32_t x, uint32_t, uint32_t) { return x % 8 == 0 ? 0xFF000000u : 0xFFC0C0C8u; };
    // Strands and holes are both written with alpha 255 and differ only in colour.
    auto net = [](uint32_t x, uint32_t y, uint32_t) { return (x % 4 == 0 || y % 4 == 0) ? 0xFFFFFFFFu : 0xFF000000u; };
    // Returns its seed, so one function serves every plain texture: the caller passes the colour
    // where others pass a shift.
    auto flat = [](uint32_t, uint32_t, uint32_t seed) { return seed; };
    // The stadium's shadow on the pitch: a band along the main stand fading
    // out over a few rows, in 16 shades of black by alpha only (the form the
    // game gives a small palette at load), so it darkens the grass it lies on.
    auto shadow = [](uint32_t, uint32_t y, uint32_t) { return EnvironGen_ShadowAlpha(y) << 24; };
    // 7 and 5 share no factor, so in each row exactly one texel in five is the darker brown,
    // shifted from row to row by the y term.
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

// Packs a resident and a set-up archive for each of two times of day and three weathers, twelve
// entries in all. Inner archives have to be finished before the outer one, because they go in as
// plain entry data.
std::vector<uint8_t> EnvironGen_ConditionArchive()
{
    // The heavy parts are built once and copied into every pack; between the six resident packs
    // only lights.ini differs.
    const std::string stadium = Str(EnvironGen_StadiumPack());
    const std::string stands = Str(EnvironGen_StandsModel());
    const std::string crowdFx = Str(EnvironGen_CrowdEffectModel());
    std::vector<BigWriterEntry> packs;
    for (int tod = 0; tod < 2; ++tod)
        for (int weather = 0; weather < 3; ++weather) {
            std::vector<BigWriterEntry> resident = {{"stadium.big", stadium},
                                                    {"stands.blb", stands},
                                                    {"lights.ini", EnvironGen_LightList(tod, weather)},
                                                    {"dummy.dat", "0"}};
            // The set-up pack holds nothing this stadium needs beyond the resident one.
            std::vector<BigWriterEntry> setup = {
                {"dummy.dat", "0"}, {"dummy.dat", "0"}, {"dummy.dat", "0"}, {"crowdfx.blb", crowdFx}};
            // Sixteen characters and the terminator, matching the 16-byte name field of a
            // directory entry as SharedArchive lays it out.
            char name[17];
            snprintf(name, sizeof(name), "res_%d%d.big", tod, weather);
            packs.push_back({name, Str(BigWriter_Build(resident, 16))});
            snprintf(name, sizeof(name), "set_%d%d.big", tod, weather);
            packs.push_back({name, Str(BigWriter_Build(setup, 16))});
        }
    return BigWriter_Build(packs, 16);
}

// Eight stripe masks. `tod` only changes the name: the same i gives the same picture for both
// times of day. With i = 3 the stripes are five texels wide, alternating 255 and 96.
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

// Appends ten entries for each pattern and time of day: six textures, then four single-plane
// models. The freshp, freshq and layer names repeat in each group, so a name alone does not say
// which group it belongs to; entry k of a group is at (p * 2 + tod) * 10 + k.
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
                // Green stays between 110 and 132, and red and blue are taken as fixed fractions
                // of it, so the noise changes brightness but hardly the hue.
                const uint32_t g = 110 + ((x * 13 + y * 7 + s * 3) % 23);
                return 0xFF000000u | (g / 3) << 16 | g << 8 | (g / 4);
            };
            auto stripes = [](uint32_t x, uint32_t, uint32_t s) {
                // The two stripes differ in alpha as well as colour, 0x80 against 0x40. Adding the
                // seed swaps them, so the two times of day of a pattern are out of step.
                return ((x / 4 + s) & 1) ? 0x80306818u : 0x40408020u;
            };
            // Worn grass: browner and more opaque (red byte = alpha after load).
            auto worn = [](uint32_t x, uint32_t y, uint32_t) {
                // Red runs from 96 to 208 here but only from 0 to 14 in `fresh`. As red ends up as
                // alpha, that gap is what separates heavy wear from nearly none.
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
            // `worn` and `fresh` ignore their seed, so the p and q textures of a pair hold the
            // same picture.
            e.push_back({std::string(wq) + ".dds", Str(Texture(P8, 16, 16, worn, seed + 1))});
            e.push_back({"freshp.dds", Str(Texture(P8, 16, 16, fresh, seed))});
            e.push_back({"freshq.dds", Str(Texture(P8, 16, 16, fresh, seed + 1))});
            const char *textures[4] = {a, b, wp, wq};
            for (int layer = 0; layer < 4; ++layer) {
                // Each layer is its own one-record chain, 8 m longer and wider than the pitch. All
                // four lie at height 0 and differ only in texture.
                FlatPart plane{ModelWriter_Pitch(PITCH_LENGTH + 8, PITCH_WIDTH + 8, 0), textures[layer], 0, 0, 0, 0};
                char name[17];
                snprintf(name, sizeof(name), "layer%d.blb", layer);
                e.push_back({name, Str(FlatChain({plane}))});
            }
        }
    return BigWriter_Build(e, 16);
}

// Builds the line textures and one model of four meshes, stored under two names. Meshes, `listed`
// and `textureNames` are parallel lists: entry i of each describes mesh i, so a new line needs an
// entry in all three and a higher instance count.
std::vector<uint8_t> EnvironGen_LinesArchive(uint32_t lineColour)
{
    auto flat = [](uint32_t, uint32_t, uint32_t seed) { return seed; };
    auto spot = [](uint32_t x, uint32_t y, uint32_t seed) {
        const int dx = (int)x - 4, dy = (int)y - 4;
        // A disc round texel (4, 4): an offset of (3, 1) gives 10 and is inside, (3, 2) gives 13
        // and is outside. Outside is fully transparent, so the square quad shows as a round spot.
        return dx * dx + dy * dy < 12 ? seed : 0x00000000u;
    };
    // Line strips along both touchlines and the halfway line, drawn near the camera.
    BlobNodeModel model;
    model.meshFlags = MESH_LIT;
    // The touchlines sit at half of 69.5 and the strips 5 mm above the grass; the centre spot is a
    // further millimetre up because it lies on top of the halfway line.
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

// Makes `count` boards, reusing the eight colours in turn, so ad08 has the colour of ad00. White
// blocks five texels wide, on rows 4 to 11, stand in for lettering.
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

// Returns shader source whose TW_ locations, c[] constants and oD0 and oT0 outputs are not
// declared in the text, so whatever loads it has to supply them. The fade is 1 - 0.04 * w * zoom,
// clamped: at zoom 1 it is 0.6 at w = 10 and zero from w = 25, at zoom 2 already from 12.5.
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

namespace {

// Distance in bytes from one frame slot to the next. The 16 colour groups need 16 * 2048 = 32768
// of it; if the groups or the frame size grew past the stride, a slot would run into the following
// one.
constexpr uint32_t CROWD_STRIDE = 43776;
constexpr uint32_t CROWD_SIZE = 32;                                  // square frames
constexpr uint32_t CROWD_FRAME_BYTES = 1024 + CROWD_SIZE * CROWD_SIZE; // palette, one level
constexpr int CROWD_COLOUR_GROUPS = 16;

// A team colour per crowd set 0..15 (sets 16..23 show those of 8..15).
constexpr uint32_t kCrowdColours[CROWD_COLOUR_GROUPS] = {
    0xFFC81E1Eu, 0xFF1E3CC8u, 0xFFF0F0F0u, 0xFF1E8C3Cu, 0xFFE6C81Eu, 0xFF781E96u, 0xFFE6781Eu, 0xFF50B4F0u,
    0xFF8C1E3Cu, 0xFF202020u, 0xFF3CC8B4u, 0xFFDCDCDCu, 0xFF141414u, 0xFF1E1E78u, 0xFFB4B4B4u, 0xFFF08CB4u};

// Returns exactly 32 characters, padded with zeros, because the header archive copies 32 bytes
// from it without looking at its length.
std::string CrowdName(int set)
{
    char name[33] = {};
    snprintf(name, sizeof(name), "crw%02d_00", set);
    return std::string(name, 32);
}

// One frame of a crowd: rows of supporters in the team colour on grey
// seats; frame index 0..76 over the three sets (cheering, excited, idle),
// each bouncing by its own amount so the frames visibly move.
void CrowdFrame(uint8_t *out, uint32_t colour, int frame)
{
    // `out` must have room for CROWD_FRAME_BYTES: 256 four-byte colours, then one index per texel.
    // Five palette places are used: transparent, seat grey, head, team colour and near white. The
    // team colour is one of them, so all groups share the same texel pattern.
    const uint32_t palette[5] = {0x00000000u, 0xFF4A4A52u, 0xFFE0B090u, colour, 0xFFF8F8F8u};
    for (int i = 0; i < 256; ++i) {
        const uint32_t c = i < 5 ? palette[i] : 0xFF000000u;
        // Palette bytes are stored red, green, blue, alpha, whereas the colours above are ARGB
        // words; hence the shifts out of order.
        out[i * 4 + 0] = (uint8_t)(c >> 16);
        out[i * 4 + 1] = (uint8_t)(c >> 8);
        out[i * 4 + 2] = (uint8_t)c;
        out[i * 4 + 3] = (uint8_t)(c >> 24);
    }
    // Frames 0 to 30 are the first set, 31 to 61 the second and 62 to 76 the third. `local`
    // restarts at 0 in each, so every set begins its bounce from the same pose.
    const int set = frame < 31 ? 0 : frame < 62 ? 1 : 2;
    const int local = set == 0 ? frame : set == 1 ? frame - 31 : frame - 62;
    const int amplitude = set == 0 ? 3 : set == 1 ? 2 : 1;
    uint8_t *texels = out + 1024;
    // Seats are painted over the whole frame first; the figures then overwrite them and must come
    // after.
    for (uint32_t y = 0; y < CROWD_SIZE; ++y)
        for (uint32_t x = 0; x < CROWD_SIZE; ++x) texels[y * CROWD_SIZE + x] = 1;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) {
            // The column and row terms put neighbours at different points of the eight-step
            // bounce, so the crowd does not jump as one.
            const int phase = (local + col * 3 + row * 5) % 8;
            // 0.3927 is about an eighth of pi, so eight phases trace one hump of a sine. At
            // amplitude 3, phase 1 lifts by 1 texel and phase 4 by the full 3.
            const int lift = (int)lroundf((float)amplitude * fabsf(sinf((float)phase * 0.3927f)));
            const int cx = col * 8 + 4, top = row * 8 + 2 - lift;
            for (int dy = 0; dy < 7; ++dy)
                for (int dx = -2; dx < 2; ++dx) {
                    const int px = cx + dx, py = top + dy;
                    // Needed at both ends: a top-row figure lifted by 3 starts at -1, and a
                    // bottom-row figure at rest reaches row 32, one past the last.
                    if (px < 0 || py < 0 || px >= (int)CROWD_SIZE || py >= (int)CROWD_SIZE) continue;
                    // The top two rows are the head, three texels wide because its left column
                    // stays seat grey. Below is the team colour, with one near-white row across
                    // the body in the cheering set.
                    const uint8_t c = dy < 2 ? (dx == -2 ? 1 : 2) : dy == 4 && set == 0 ? 4 : 3;
                    texels[py * CROWD_SIZE + px] = c;
                }
            // Arms up while cheering.
            if (set == 0 && phase > 3)
                for (int dy = -2; dy < 2; ++dy) {
                    const int py = top + dy;
                    // Only the top edge can be crossed here. The arms lie at cx - 3 and cx + 2,
                    // which for centres 4 to 28 stays within columns 1 to 30.
                    if (py < 0) continue;
                    texels[py * CROWD_SIZE + cx - 3] = 3;
                    texels[py * CROWD_SIZE + cx + 2] = 3;
                }
        }
}

// A BIGF image whose directory entries may share data: entry i is
// (name, offset into `blob`, size).
struct SharedEntry {
    std::string name;
    // `offset` counts from the start of the blob, not of the archive; SharedArchive writes it
    // unchanged and stores the blob's own start in the header.
    uint32_t offset, size;
};
// Lays out a 36-byte header, 24 bytes per entry (16 of name, then size, then offset), then the
// blob once. With 24 entries the data begins at 36 + 576 = 612. Entries may overlap freely, so
// many names cost no more than one copy of the data.
std::vector<uint8_t> SharedArchive(const std::vector<SharedEntry> &entries, const std::vector<uint8_t> &blob)
{
    const uint32_t base = 36 + 24 * (uint32_t)entries.size();
    std::vector<uint8_t> out(base, 0);
    memcpy(out.data(), "BIGF", 4);
    BigWriter_Put32(out, 4, (uint32_t)entries.size());
    BigWriter_Put32(out, 8, base);
    for (size_t i = 0; i < entries.size(); ++i) {
        const size_t at = 36 + 24 * i;
        // A longer name is cut at 16 bytes, and one of exactly 16 fills the field with no
        // terminator. Shorter ones end in the zeros the vector was made with.
        memcpy(out.data() + at, entries[i].name.data(), entries[i].name.size() < 16 ? entries[i].name.size() : 16);
        BigWriter_Put32(out, at + 16, entries[i].size);
        BigWriter_Put32(out, at + 20, entries[i].offset);
    }
    out.insert(out.end(), blob.begin(), blob.end());
    return out;
}

// Spans a quad from one corner by two edges. Swapping the direction of `u` turns the winding
// round, which EnvironGen_StandsModel uses to face opposite stands inward.
ModelMesh Quad(V3 origin, V3 u, V3 v, float uRepeat, float vRepeat)
{
    ModelMesh m;
    for (int k = 0; k < 4; ++k) {
        const float a = k & 2 ? 1.0f : 0.0f, b = k & 1 ? 1.0f : 0.0f;
        ModelVertex vx{};
        vx.x = origin.x + u.x * a + v.x * b;
        vx.y = origin.y + u.y * a + v.y * b;
        vx.z = origin.z + u.z * a + v.z * b;
        vx.ny = 1.0f;
        vx.u = a * uRepeat;
        // Texture v runs downward, so the edge at the far end of `v`, the top of a stand, gets 0.
        vx.v = (1.0f - b) * vRepeat;
        vx.r = vx.g = vx.b = vx.a = 255;
        m.vertices.push_back(vx);
    }
    m.strips.push_back({0, 1, 2, 3});
    return m;
}

std::vector<uint8_t> NodeBlob(const BlobNodeModel &model)
{
    BlobWriter w;
    ModelWriter_BlobNodeModel(w, model);
    return w.Finish();
}

// A flat disc on y = 0 of `radius`, as a fan of strips.
ModelMesh Disc(float radius, int segments)
{
    ModelMesh m;
    ModelVertex centre{};
    centre.ny = 1.0f;
    centre.u = centre.v = 0.5f;
    centre.r = centre.g = centre.b = centre.a = 255;
    m.vertices.push_back(centre);
    // Runs to `segments` inclusive: the closing rim vertex repeats the first one's position, so
    // the last triangle can use i + 2 like the others instead of wrapping round.
    for (int i = 0; i <= segments; ++i) {
        const float a = 6.2831853f * (float)i / (float)segments;
        // Copying the centre carries over its normal and white colour; only position and texture
        // coordinates are then replaced.
        ModelVertex v = centre;
        v.x = radius * cosf(a);
        v.z = radius * sinf(a);
        v.u = 0.5f + 0.5f * cosf(a);
        v.v = 0.5f + 0.5f * sinf(a);
        m.vertices.push_back(v);
    }
    for (int i = 0; i < segments; ++i) m.strips.push_back({0, (uint32_t)(i + 1), (uint32_t)(i + 2)});
    return m;
}

} // namespace

// Builds five crowd quads and a small node tree over them. Parents are indices into `model.nodes`,
// so the order root, away, home, hidden fixes the numbers 0 to 3 used below.
std::vector<uint8_t> EnvironGen_StandsModel()
{
    const float hl = PITCH_LENGTH / 2, hw = PITCH_WIDTH / 2;
    BlobNodeModel model;
    // The crowd's view test takes each node's bounds from its vertices.
    model.meshFlags = MESH_LIT | MESH_KEEP_ARRAYS;
    // Crowd surfaces 0.1 m in front of the stands' faces, one texture
    // repeat every 4 m.
    model.meshes.push_back(Quad({hl + 8.9f, 1.0f, 44.0f}, {0, 0, -88.0f}, {0, 10.0f, 0}, 22.0f, 2.5f)); // away end
    model.meshes.push_back(Quad({-64.0f, 1.0f, hw + 6.9f}, {128.0f, 0, 0}, {0, 10.0f, 0}, 32.0f, 2.5f));
    model.meshes.push_back(Quad({64.0f, 1.0f, -hw - 6.9f}, {-128.0f, 0, 0}, {0, 10.0f, 0}, 32.0f, 2.5f));
    model.meshes.push_back(Quad({-hl - 8.9f, 1.0f, -44.0f}, {0, 0, 88.0f}, {0, 10.0f, 0}, 22.0f, 2.5f));
    // The part hidden during play (the stadium's block behind the far stand).
    model.meshes.push_back(Quad({-10.0f, 1.0f, -hw - 19.9f}, {20.0f, 0, 0}, {0, 18.0f, 0}, 5.0f, 4.5f));
    model.listed = {true, true, true, true, true};
    model.textureNames = {"crowd", "crowd", "crowd", "crowd", "crowd"};
    BlobNode root;
    BlobNode away;
    away.parent = 0;
    away.id = 1u << 30;
    away.instances.push_back({0, 0, 0});
    BlobNode home;
    home.parent = 0;
    home.id = 1;
    home.instances = {{1, 1, 0}, {2, 2, 0}, {3, 3, 0}};
    BlobNode hidden;
    // Hangs under node 2, the home node, not under the root.
    hidden.parent = 2;
    hidden.id = 1u << 16;
    hidden.instances.push_back({4, 4, 0});
    model.nodes = {root, away, home, hidden};
    return NodeBlob(model);
}

// Writes a 56-byte header per crowd set: frame count at +8, name at +12, frame width and height at
// +44 and +46, and at +52 where the set's colour group starts within a frame slot. These offsets
// only make sense with the layout of EnvironGen_CrowdDataArchive, so change both together.
std::vector<uint8_t> EnvironGen_CrowdHeaderArchive()
{
    std::vector<BigWriterEntry> e;
    for (int set = 0; set < ENVIRONGEN_CROWD_SETS; ++set) {
        std::vector<uint8_t> h(56, 0);
        BigWriter_Put32(h, 8, ENVIRONGEN_CROWD_FRAMES);
        const std::string name = CrowdName(set);
        memcpy(h.data() + 12, name.data(), 32);
        // Sets past the sixteenth reuse groups 8 to 15. Set 20 becomes group 12, whose frames
        // start 12 * 2048 = 24576 bytes into a slot.
        const uint32_t group = (uint32_t)(set < CROWD_COLOUR_GROUPS ? set : set - 8);
        // Only the low byte is stored, so this form holds sizes up to 255.
        h[12 + 32] = (uint8_t)CROWD_SIZE;
        h[12 + 34] = (uint8_t)CROWD_SIZE;
        h[12 + 36] = 1;
        h[12 + 38] = 0; // palettised
        BigWriter_Put32(h, 12 + 40, group * CROWD_FRAME_BYTES);
        char entry[17];
        snprintf(entry, sizeof(entry), "crowd%02d.hdr", set);
        e.push_back({entry, Str(h)});
    }
    return BigWriter_Build(e, 16);
}

std::vector<uint8_t> EnvironGen_CrowdDataArchive()
{
    // Every frame slot holds the frame of each colour group side by side, so
    // the 24 entries share one block.
    std::vector<uint8_t> blob((size_t)(ENVIRONGEN_CROWD_FRAMES - 1) * CROWD_STRIDE + CROWD_SIZE * CROWD_FRAME_BYTES, 0);
    // Slot f starts at f * CROWD_STRIDE and group g at g * CROWD_FRAME_BYTES within it. The blob
    // is sized with 32 frames' worth of room after the last slot's start, of which the 16 groups
    // fill half.
    for (int f = 0; f < ENVIRONGEN_CROWD_FRAMES; ++f)
        for (int g = 0; g < CROWD_COLOUR_GROUPS; ++g)
            CrowdFrame(blob.data() + (size_t)f * CROWD_STRIDE + (size_t)g * CROWD_FRAME_BYTES, kCrowdColours[g], f);
    std::vector<SharedEntry> entries;
    for (int set = 0; set < ENVIRONGEN_CROWD_SETS; ++set) {
        char entry[17];
        snprintf(entry, sizeof(entry), "crowd%02d.dat", set);
        // Every set names the whole block from 0; what tells the sets apart is the group offset in
        // their headers.
        entries.push_back({entry, 0, (uint32_t)blob.size()});
    }
    return SharedArchive(entries, blob);
}

// Puts the dome model first and seven gradients after it, so sky number n is also entry n. The
// colour tables count from 0, hence the i + 1 in the names.
std::vector<uint8_t> EnvironGen_SkyArchive()
{
    // Top colour and horizon colour of each sky, by entry 1..7.
    static constexpr uint32_t tops[7] = {0xFF2060C0u, 0xFF5070A0u, 0xFF506070u, 0xFF040818u, 0xFF0C1020u, 0xFF101418u, 0xFF3070D0u};
    static constexpr uint32_t horizons[7] = {0xFFB0D0F0u, 0xFFA0B0C0u, 0xFF8890A0u, 0xFF202840u, 0xFF283040u, 0xFF303438u, 0xFFF0C090u};
    std::vector<BigWriterEntry> e;
    BlobNodeModel dome;
    dome.meshFlags = 0;
    dome.meshes.push_back(ModelWriter_Ball(300.0f, 12, 24, 0));
    dome.listed = {true};
    dome.textureNames = {"sky"};
    BlobNode root;
    root.instances.push_back({0, 0, 0});
    dome.nodes.push_back(root);
    e.push_back({"skydome.blb", Str(NodeBlob(dome))});
    for (int i = 0; i < 7; ++i) {
        // v runs from the top of the dome (0) to its bottom (1): the colour
        // reaches the horizon's halfway down and stays.
        auto gradient = [](uint32_t, uint32_t y, uint32_t sky) {
            const uint32_t top = tops[sky], horizon = horizons[sky];
            // Rows 0 to 15 blend and rows 16 to 31 hold the horizon colour. For the first sky, row
            // 8 is halfway: 0x2060C0 and 0xB0D0F0 give 0x6898D8.
            const float t = fminf(1.0f, (float)y / 16.0f);
            uint32_t c = 0xFF000000u;
            // Steps through blue, green and red one byte at a time; blending the whole word would
            // carry between channels. Alpha was set to 255 beforehand and is left out.
            for (int shift = 0; shift < 24; shift += 8) {
                const float a = (float)((top >> shift) & 0xFF), b = (float)((horizon >> shift) & 0xFF);
                c |= (uint32_t)(a + (b - a) * t) << shift;
            }
            return c;
        };
        char name[17];
        snprintf(name, sizeof(name), "sky%d.dds", i + 1);
        e.push_back({name, Str(Texture(ARGB, 8, 32, gradient, (uint32_t)i))});
    }
    return BigWriter_Build(e, 16);
}

// Holds the shadow model and its texture, then for each of two balls a model followed by its
// designs. The second ball has the same radius but a coarser mesh, 8 by 16 against 12 by 24.
std::vector<uint8_t> EnvironGen_BallArchive()
{
    static const uint32_t panels[ENVIRONGEN_BALL_DESIGNS] = {0xFF101010u, 0xFFC81E1Eu, 0xFF1E3CC8u,
                                                             0xFF1E8C3Cu, 0xFFE6781Eu, 0xFF781E96u};
    std::vector<BigWriterEntry> e;
    BlobNodeModel shadow;
    shadow.meshes.push_back(Disc(ENVIRONGEN_BALL_RADIUS * 1.2f, 16));
    shadow.listed = {true};
    shadow.textureNames = {"ballshad"};
    // One node showing mesh 0, used again for both balls below, since each of these models has a
    // single mesh.
    BlobNode root;
    root.instances.push_back({0, 0, 0});
    shadow.nodes.push_back(root);
    e.push_back({"ballshad.blb", Str(NodeBlob(shadow))});
    // Black, by alpha only, fading out toward the rim.
    auto shade = [](uint32_t x, uint32_t y, uint32_t) {
        // Measured from the middle of the 16-texel square. The central texels get alpha 253, the
        // middle of an edge 29, and the corners lie beyond distance 1 and get 0.
        const float dx = ((float)x - 7.5f) / 8.0f, dy = ((float)y - 7.5f) / 8.0f;
        const float d = sqrtf(dx * dx + dy * dy);
        return (uint32_t)(d >= 1.0f ? 0 : (int)(255.0f * (1.0f - d * d))) << 24;
    };
    e.push_back({"ballshad.dds", Str(Texture(P8, 16, 16, shade, 0))});
    for (int kind = 0; kind < 2; ++kind) {
        BlobNodeModel ball;
        // The radius is half the ball's extent, read from its vertices.
        ball.meshFlags = MESH_LIT | MESH_KEEP_ARRAYS;
        ball.meshes.push_back(ModelWriter_Ball(ENVIRONGEN_BALL_RADIUS, kind ? 8 : 12, kind ? 16 : 24, 0));
        ball.listed = {true};
        ball.textureNames = {kind ? "altball0" : "ball0"};
        ball.nodes.push_back(root);
        e.push_back({kind ? "altball.blb" : "ball.blb", Str(NodeBlob(ball))});
        for (int d = 0; d < ENVIRONGEN_BALL_DESIGNS; ++d) {
            // White with panel markings: five dark patches per band of the
            // sphere's u, v mapping, palettised so the fade palettes apply.
            auto pattern = [](uint32_t x, uint32_t y, uint32_t seed) {
                // Odd bands of eight rows are shifted by four texels, so patches of neighbouring
                // bands are staggered. Each band of the 32-texel width holds four patches of 4 by
                // 4; in the shifted bands one of them wraps across the seam.
                const uint32_t cx = (x + (y / 8) * 4) % 8, cy = y % 8;
                const bool mark = (cx >= 2 && cx <= 5 && cy >= 2 && cy <= 5);
                return mark ? seed : 0xFFF4F4F4u;
            };
            char name[17];
            snprintf(name, sizeof(name), kind ? "altball%d.dds" : "ball%d.dds", d);
            e.push_back({name, Str(Texture(P8, 32, 32, pattern, panels[d]))});
        }
    }
    return BigWriter_Build(e, 16);
}

// Collects every image with its relative path. Archives wanted under several names are built once
// and copied: one condition archive for g00 to g10 and one line set for seven names.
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
    // This header archive and the data archive after it are a pair; regenerating one alone can
    // leave the frame offsets wrong.
    out.push_back({"environ/stadia/crowdtai.b2k", EnvironGen_CrowdHeaderArchive()});
    out.push_back({"environ/stadia/crowdtad.b2k", EnvironGen_CrowdDataArchive()});
    out.push_back({"environ/skies.big", EnvironGen_SkyArchive()});
    out.push_back({"objects/football/fb_kit.big", EnvironGen_BallArchive()});
    const std::string shader = EnvironGen_PitchLinesShader();
    // The source goes out as bare characters, with no terminating zero added.
    out.push_back({"shaders/pitchlines.vso", std::vector<uint8_t>(shader.begin(), shader.end())});
    const std::string rain = EnvironGen_RainShader();
    out.push_back({"shaders/Rain.vso", std::vector<uint8_t>(rain.begin(), rain.end())});
    out.push_back({"Specfx/fx_std.big", EnvironGen_EffectArchive()});
    return out;
}

// ---------------------------------------------------------------- effect layer

namespace {

// A node id, while FX_POINT_MATERIAL goes into a mesh instance. They are equal only in number and
// can change separately.
constexpr uint32_t FX_GROUP_NODE = 16;
constexpr uint32_t FX_POINT_MATERIAL = 16;
constexpr uint32_t FX_STREAMER_SUBTYPE = 1u << 27;
constexpr uint32_t FX_LIGHT_NODE = 6;
constexpr uint32_t FX_MARKER_FLAG = 0x40000;
constexpr uint32_t FX_MESH_KEEP_ARRAYS = 2;

// A mesh of loose points: one strip through them all.
ModelMesh PointMesh(const std::vector<std::array<float, 3>> &points, const std::vector<uint32_t> &colours,
                    float u = 0.0f, float v = 0.0f)
{
    // Colours are dealt out in turn, so point 5 of a five-colour list has the first colour again;
    // an empty list means white. All points share one u, v pair, which lets the caller pass values
    // through it.
    ModelMesh m;
    std::vector<uint32_t> strip;
    for (size_t i = 0; i < points.size(); ++i) {
        ModelVertex vx{};
        vx.x = points[i][0], vx.y = points[i][1], vx.z = points[i][2];
        vx.ny = 1.0f;
        vx.u = u, vx.v = v;
        const uint32_t c = colours.empty() ? 0xFFFFFFFFu : colours[i % colours.size()];
        vx.a = (uint8_t)(c >> 24), vx.r = (uint8_t)(c >> 16), vx.g = (uint8_t)(c >> 8), vx.b = (uint8_t)c;
        m.vertices.push_back(vx);
        strip.push_back((uint32_t)i);
    }
    // A strip needs three indices: repeat the last point.
    while (strip.size() < 3) strip.push_back(strip.empty() ? 0 : strip.back());
    m.strips.push_back(strip);
    return m;
}

// Where crowd group g stands: a stretch of stand front (start, along) at
// seat height, a metre in front of the crowd's face (inside the stand the
// flashes would be hidden by it).
void GroupStretch(int g, int groups, float start[3], float along[3])
{
    // Deals groups round the four sides in turn: g % 4 is the side and g / 4 the place along it.
    // The share uses the side count rounded up, so with 8 groups each takes half a side, and group
    // 5 covers x from 0 to 60 on the -z side.
    const float hl = PITCH_LENGTH / 2, hw = PITCH_WIDTH / 2;
    const int side = g % 4;
    const float share = 1.0f / (float)((groups + 3) / 4);
    const float from = (float)(g / 4) * share;
    if (side < 2) {
        const float z = side == 0 ? hw + 6.0f : -hw - 6.0f;
        start[0] = -60.0f + 120.0f * from, start[1] = 4.0f, start[2] = z;
        along[0] = 120.0f * share, along[1] = 0.0f, along[2] = 0.0f;
    } else {
        const float x = side == 2 ? hl + 8.0f : -hl - 8.0f;
        start[0] = x, start[1] = 4.0f, start[2] = -40.0f + 80.0f * from;
        along[0] = 0.0f, along[1] = 0.0f, along[2] = 80.0f * share;
    }
}

uint32_t FxPixelPlain(uint32_t, uint32_t, uint32_t) { return 0xFFFFFFFFu; }
uint32_t FxPixelRound(uint32_t x, uint32_t y, uint32_t seed)
{
    // The constants fit a 16 by 16 texture, the only size it is used with here. Alpha falls in a
    // straight line from 230 at the central texels to 0 at the edge.
    const float dx = ((float)x - 7.5f) / 7.5f, dy = ((float)y - 7.5f) / 7.5f;
    float a = 1.0f - std::sqrt(dx * dx + dy * dy);
    if (a < 0.0f) a = 0.0f;
    // The seed gives only the colour; its alpha byte is dropped in favour of the computed one.
    return ((uint32_t)(a * 255.0f) << 24) | (seed & 0x00FFFFFFu);
}
uint32_t FxPixelStreamer(uint32_t x, uint32_t, uint32_t) { return (x % 4 == 0) ? 0xFFD8D8D8u : 0xFFFFFFFFu; }

} // namespace

std::vector<std::array<float, 3>> EnvironGen_FxLampPositions(const EnvironFxModel &spec, int bank)
{
    const float hl = PITCH_LENGTH / 2, hw = PITCH_WIDTH / 2;
    // Bit 0 of the bank flips x and bit 1 flips z, so banks 0 to 3 are the four corners and higher
    // numbers repeat them.
    const float sx = (bank & 1) ? -1.0f : 1.0f, sz = (bank & 2) ? -1.0f : 1.0f;
    // Banks at the corners behind the stands, lamps across the bank.
    const float cx = sx * (hl + 14.0f), cz = sz * (hw + 12.0f);
    std::vector<std::array<float, 3>> out;
    for (int i = 0; i < spec.lampsPerBank; ++i) {
        const float across = (float)(i % 3) * 1.5f - 1.5f, up = (float)(i / 3) * 1.5f;
        // Lamps stand three to a row with rows 1.5 m apart in height. The offsets (sz, -sx) are at
        // right angles to the corner's diagonal (sx, sz), so each row runs across that diagonal.
        out.push_back({cx + across * sz * 0.7f, spec.lampHeight + up, cz - across * sx * 0.7f});
    }
    return out;
}

// Builds two kinds of subtree under the root: per crowd group a boxed node with a child holding
// confetti and streamer points, and per light bank a node with a lamp child and a marker child.
// lampsPerBank must be at least 1 when there are banks, since the first lamp places the marker.
std::vector<uint8_t> EnvironGen_CrowdEffectModel(const EnvironFxModel &spec)
{
    BlobNodeModel model;
    model.meshFlags = FX_MESH_KEEP_ARRAYS;
    BlobNode root;
    model.nodes.push_back(root);
    static const uint32_t confettiColours[] = {0xFFE03030u, 0xFF3060E0u, 0xFFF0E040u, 0xFFF0F0F0u, 0xFF30C060u};
    for (int g = 0; g < spec.groups; ++g) {
        float start[3], along[3];
        GroupStretch(g, spec.groups, start, along);
        std::vector<std::array<float, 3>> confetti, streamers;
        for (int i = 0; i < spec.confettiPoints; ++i) {
            // Spreads the points evenly with one on each end of the stretch; a single point goes
            // to the middle, which also avoids dividing by zero.
            const float t = spec.confettiPoints > 1 ? (float)i / (float)(spec.confettiPoints - 1) : 0.5f;
            const float row = (float)(i % 3) * 2.0f;
            confetti.push_back({start[0] + along[0] * t, start[1] + row, start[2] + along[2] * t});
            streamers.push_back({start[0] + along[0] * t, start[1] + row + 1.0f, start[2] + along[2] * t});
        }
        // Taken before the two pushes, so `first` is the confetti mesh and first + 1 the
        // streamers. Two texture names are pushed as well, to keep that list in step with the
        // meshes.
        const uint32_t first = (uint32_t)model.meshes.size();
        model.meshes.push_back(PointMesh(confetti, std::vector<uint32_t>(std::begin(confettiColours), std::end(confettiColours))));
        model.meshes.push_back(PointMesh(streamers, {0xFFC0C0C0u}));
        model.textureNames.push_back("fx_points");
        model.textureNames.push_back("fx_points");
        BlobNode group;
        group.parent = 0;
        group.id = FX_GROUP_NODE;
        // Its box holds the stand's points: the render culls the group by it.
        group.hasBox = !confetti.empty();
        for (int a = 0; a < 3 && group.hasBox; ++a) {
            // Starts the box at a real point, then grows it over both lists with a metre of
            // margin. Starting from zero would stretch the box to the centre of the pitch.
            group.boxMin[a] = group.boxMax[a] = confetti.front()[a];
            for (const auto *list : {&confetti, &streamers})
                for (const std::array<float, 3> &p : *list) {
                    group.boxMin[a] = std::min(group.boxMin[a], p[a] - 1.0f);
                    group.boxMax[a] = std::max(group.boxMax[a], p[a] + 1.0f);
                }
        }
        model.nodes.push_back(group);
        BlobNode points;
        // Read after the group was pushed, so the last index is the group itself; pushing anything
        // in between would hang the points under the wrong node.
        points.parent = (int32_t)model.nodes.size() - 1;
        points.instances.push_back({first, FX_POINT_MATERIAL, 0});
        points.instances.push_back({first + 1, FX_POINT_MATERIAL | FX_STREAMER_SUBTYPE, 0});
        model.nodes.push_back(points);
    }
    for (int b = 0; b < spec.lightBanks; ++b) {
        const std::vector<std::array<float, 3>> lamps = EnvironGen_FxLampPositions(spec, b);
        const uint32_t first = (uint32_t)model.meshes.size();
        // Texture coordinates size the coronas: u 0.8 (corona), v 0.5 (mask).
        model.meshes.push_back(PointMesh(lamps, {0xFFFFF4D8u}, 0.8f, 0.5f));
        // The marker lies towards the centre spot, below the lamps.
        const std::array<float, 3> &l = lamps.front();
        // The vector from the first lamp to the origin. Divided by its length and multiplied by 3,
        // it puts the marker three metres from the lamp in the direction of the pitch.
        const float dx = -l[0], dy = -l[1], dz = -l[2];
        const float len = std::sqrt(dx * dx + dy * dy + dz * dz);
        model.meshes.push_back(PointMesh({{l[0] + dx / len * 3.0f, l[1] + dy / len * 3.0f, l[2] + dz / len * 3.0f}}, {}));
        model.textureNames.push_back("fx_lamp");
        model.textureNames.push_back("fx_lamp");
        BlobNode bank;
        bank.parent = 0;
        bank.id = FX_LIGHT_NODE;
        model.nodes.push_back(bank);
        const int32_t bankIndex = (int32_t)model.nodes.size() - 1;
        BlobNode lampNode;
        lampNode.parent = bankIndex;
        lampNode.instances.push_back({first, 0, 0});
        model.nodes.push_back(lampNode);
        BlobNode marker;
        marker.parent = bankIndex;
        marker.id = FX_MARKER_FLAG;
        marker.instances.push_back({first + 1, 0, 0});
        model.nodes.push_back(marker);
    }
    // Done once at the end, when the number of meshes is final.
    model.listed.assign(model.meshes.size(), true);
    return NodeBlob(model);
}

std::vector<uint8_t> EnvironGen_EffectArchive()
{
    std::vector<BigWriterEntry> e;
    for (int i = 0; i < ENVIRONGEN_FX_TEXTURES; ++i) {
        char name[17];
        snprintf(name, sizeof(name), "fx%02d.dds", i);
        std::vector<uint8_t> image;
        switch (i) {
        case 1: image = Texture(ARGB, 16, 16, FxPixelStreamer, 0); break;
        case 7: image = Texture(ARGB, 16, 16, FxPixelRound, 0xFFFFF0D0u); break; // glow and mask
        case 8: image = Texture(ARGB, 16, 16, FxPixelRound, 0xFFFFFFFFu); break; // camera flash
        default: image = Texture(ARGB, 8, 8, FxPixelPlain, 0); break;            // confetti, toilet roll, plain
        }
        e.push_back({name, Str(image)});
    }
    for (int i = 1; i <= 5; ++i) {
        char name[17];
        snprintf(name, sizeof(name), "rain%d.dds", i);
        // Each step adds 4 to all three channels, so rain5 is 0xC4DCF4. Blue starts at 0xE0, which
        // leaves room for seven such steps before it would carry into green.
        e.push_back({name, Str(Texture(ARGB, 16, 16, FxPixelRound, 0xFFB0C8E0u + (uint32_t)i * 0x040404u))});
    }
    return BigWriter_Build(e, 16);
}

// The mod wraps each drop into the box starting at the corner: corner 5, box 20 and a sum of 32
// give 5 + 27 mod 20 = 12, and GLSL's mod keeps negative differences in range too. The streak is
// added after the wrap, so both ends of a drop stay together. The fade reaches zero where clip w
// is twice c53.z, given a positive c53.w.
std::string EnvironGen_RainShader()
{
    // c51 zero, c52 one, c53 depth, c54 time, c55 box, c56 1 / box, c57
    // origin, c58 corner, c59 frame seconds, c60 velocity; world x view x
    // projection in c2..c5. Each drop sits in the box that follows the
    // camera; its second vertex trails up the fall by the streak offset.
    return "// Rain streaks: drop position, colour, streak offset, end flag.\n"
           "layout(location = TW_POSITION) in vec3 a_position;\n"
           "layout(location = TW_COLOR0) in vec4 a_colour;\n"
           "layout(location = TW_TEXCOORD0) in vec3 a_offset;\n"
           "layout(location = TW_TEXCOORD1) in float a_end;\n"
           "\n"
           "void main()\n"
           "{\n"
           "    vec3 box = c[55].xyz;\n"
           "    vec3 w = c[58].xyz + mod(a_position + c[57].xyz - c[58].xyz, box);\n"
           "    vec3 streak = -c[60].xyz * 0.03 + a_offset * 0.05;\n"
           "    w += streak * a_end;\n"
           "    vec4 p = vec4(w, 1.0);\n"
           "    gl_Position = vec4(dot(p, c[2]), dot(p, c[3]), dot(p, c[4]), dot(p, c[5]));\n"
           "    float fade = clamp(c[53].z * c[53].w * 2.0 - gl_Position.w * c[53].w, 0.0, 1.0);\n"
           "    oD0 = vec4(a_colour.rgb, a_colour.a * fade);\n"
           "    oT0 = vec4(0.0, 0.0, 0.0, 1.0);\n"
           "}\n";
}
