/*
 * Implements the engine's GpuDevice on an OpenGL 3.3 core context made through SDL. The setters
 * mostly just record state in the device object; a draw goes through Prepare, which attaches the
 * target, sends changed states, viewport, textures and samplers, points the vertex arrays, and
 * picks or builds a shader program for the current state before the draw call is issued. Caches
 * remember what the context holds, so code that touches OpenGL outside the draw path has to mark
 * them unknown. Images are stored top row first, and Present flips them onto the window.
 */
#include "platform/gpu/gl/GpuGl.h"

#include "platform/gpu/GpuDeviceState.h"
#include "platform/gpu/GpuFormat.h"
#include "platform/gpu/GpuFvf.h"
#include "platform/gpu/gl/GpuGlDrawable.h"
#include "platform/gpu/gl/GpuGlSource.h"
#include "platform/os/OsWindow.h"
#include "platform/os/sdl/OsWindowSdl.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <malloc.h>
#include <map>
#include <string>
#include <vector>

namespace {
// A texture level whose memory copy was given back after its upload.
constexpr uint32_t kLevelInGlOnly = 0x40000000u;

// A binding the cache cannot vouch for: bound again at the next draw.
constexpr GLuint kUnknownBinding = 0xFFFFFFFFu;

// How one engine pixel format maps to OpenGL: the storage format, the client format and type used
// for uploads and read-backs, and the channel order a sampler should see. Compressed formats leave
// format and type at 0, which GetRenderTargetData uses to refuse them as read-back destinations. A
// zero supported means that the format has no mapping at all.
struct GlFormat {
    GLenum internal, format, type;
    GLint swizzle[4];
    int supported;
};

// Builds the mapping on the stack, starting from an identity swizzle and supported 1, so each case
// sets just what differs. The packed _REV types describe a pixel as one integer with alpha or the
// unused bits on top: with GL_BGRA, the 32-bit value 0xFF102030 uploads as alpha FF, red 10, green
// 20, blue 30 without any conversion by the caller.
GlFormat FormatOf(uint32_t f)
{
    const GLint rgba[4] = {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA};
    GlFormat g{0, 0, 0, {rgba[0], rgba[1], rgba[2], rgba[3]}, 1};
    switch (f) {
    case GPU_FMT_A8R8G8B8: g.internal = GL_RGBA8; g.format = GL_BGRA; g.type = GL_UNSIGNED_INT_8_8_8_8_REV; break;
    case GPU_FMT_X8R8G8B8:
        // The top byte is stored but has no meaning here, so the swizzle makes shaders read alpha
        // as 1. Without it, whatever the engine left in that byte would show up as transparency.
        g.internal = GL_RGBA8; g.format = GL_BGRA; g.type = GL_UNSIGNED_INT_8_8_8_8_REV; g.swizzle[3] = GL_ONE; break;
    case GPU_FMT_R5G6B5: g.internal = GL_RGB565; g.format = GL_RGB; g.type = GL_UNSIGNED_SHORT_5_6_5; break;
    case GPU_FMT_X1R5G5B5:
        g.internal = GL_RGB5_A1; g.format = GL_BGRA; g.type = GL_UNSIGNED_SHORT_1_5_5_5_REV; g.swizzle[3] = GL_ONE; break;
    case GPU_FMT_A1R5G5B5: g.internal = GL_RGB5_A1; g.format = GL_BGRA; g.type = GL_UNSIGNED_SHORT_1_5_5_5_REV; break;
    case GPU_FMT_A4R4G4B4: g.internal = GL_RGBA4; g.format = GL_BGRA; g.type = GL_UNSIGNED_SHORT_4_4_4_4_REV; break;
    case GPU_FMT_A8:
        g.internal = GL_R8; g.format = GL_RED; g.type = GL_UNSIGNED_BYTE;
        // Core OpenGL has no alpha-only storage, so the byte is kept in red and moved to alpha
        // when sampled: a stored 128 reads as (0, 0, 0, 0.502).
        g.swizzle[0] = g.swizzle[1] = g.swizzle[2] = GL_ZERO; g.swizzle[3] = GL_RED; break;
    case GPU_FMT_L8:
        g.internal = GL_R8; g.format = GL_RED; g.type = GL_UNSIGNED_BYTE;
        // Luminance is likewise kept in red and repeated over the colour channels, with alpha
        // fixed at 1: a stored 255 reads as (1, 1, 1, 1) and a stored 0 as (0, 0, 0, 1).
        g.swizzle[1] = g.swizzle[2] = GL_RED; g.swizzle[3] = GL_ONE; break;
    case GPU_FMT_R16F:
        g.internal = GL_R16F; g.format = GL_RED; g.type = GL_HALF_FLOAT;
        // Channels that a one-channel float format does not have read as 1, not as OpenGL's
        // default of 0 for green and blue. The same holds for the 32-bit case below.
        g.swizzle[1] = g.swizzle[2] = g.swizzle[3] = GL_ONE; break;
    case GPU_FMT_R32F:
        g.internal = GL_R32F; g.format = GL_RED; g.type = GL_FLOAT;
        g.swizzle[1] = g.swizzle[2] = g.swizzle[3] = GL_ONE; break;
    case GPU_FMT_A16B16G16R16F: g.internal = GL_RGBA16F; g.format = GL_RGBA; g.type = GL_HALF_FLOAT; break;
    case GPU_FMT_A32B32G32R32F: g.internal = GL_RGBA32F; g.format = GL_RGBA; g.type = GL_FLOAT; break;
    case GPU_FMT_DXT1: g.internal = GL_COMPRESSED_RGBA_S3TC_DXT1_EXT; break;
    // DXT2 and DXT3 share one block layout, and so do DXT4 and DXT5; the members of each pair
    // differ in whether the colour was premultiplied by alpha, which does not change how blocks
    // are decoded.
    case GPU_FMT_DXT2: case GPU_FMT_DXT3: g.internal = GL_COMPRESSED_RGBA_S3TC_DXT3_EXT; break;
    case GPU_FMT_DXT4: case GPU_FMT_DXT5: g.internal = GL_COMPRESSED_RGBA_S3TC_DXT5_EXT; break;
    case GPU_FMT_D16: case GPU_FMT_D24S8: case GPU_FMT_D24X8: case GPU_FMT_D32:
        // Every depth format is kept as 24-bit depth with stencil.
        g.internal = GL_DEPTH24_STENCIL8; g.format = GL_DEPTH_STENCIL; g.type = GL_UNSIGNED_INT_24_8; break;
    default: g.supported = 0; break;
    }
    return g;
}

// Turns a comparison code into the OpenGL function by table index, so the table's order has to
// follow the codes 1 to 8: code 2 gives GL_LESS, code 4 GL_LEQUAL. Code 0 and codes above 8 come
// out as GL_ALWAYS, so an unset or odd value lets pixels through and the table is not read past
// its end.
GLenum CompareOf(uint32_t f)
{
    static const GLenum m[] = {GL_ALWAYS, GL_NEVER, GL_LESS, GL_EQUAL, GL_LEQUAL, GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
    return f <= 8 ? m[f] : GL_ALWAYS;
}

// Maps a blend factor code for both the source and the destination side. The two BLENDFACTOR codes
// refer to the constant colour that ApplyRenderStates sends with glBlendColor. An unlisted code
// becomes GL_ONE.
GLenum BlendOf(uint32_t b)
{
    switch (b) {
    case GPU_BLEND_ZERO: return GL_ZERO;
    case GPU_BLEND_ONE: return GL_ONE;
    case GPU_BLEND_SRCCOLOR: return GL_SRC_COLOR;
    case GPU_BLEND_INVSRCCOLOR: return GL_ONE_MINUS_SRC_COLOR;
    case GPU_BLEND_SRCALPHA: return GL_SRC_ALPHA;
    case GPU_BLEND_INVSRCALPHA: return GL_ONE_MINUS_SRC_ALPHA;
    case GPU_BLEND_DESTALPHA: return GL_DST_ALPHA;
    case GPU_BLEND_INVDESTALPHA: return GL_ONE_MINUS_DST_ALPHA;
    case GPU_BLEND_DESTCOLOR: return GL_DST_COLOR;
    case GPU_BLEND_INVDESTCOLOR: return GL_ONE_MINUS_DST_COLOR;
    case GPU_BLEND_SRCALPHASAT: return GL_SRC_ALPHA_SATURATE;
    case GPU_BLEND_BLENDFACTOR: return GL_CONSTANT_COLOR;
    case GPU_BLEND_INVBLENDFACTOR: return GL_ONE_MINUS_CONSTANT_COLOR;
    default: return GL_ONE;
    }
}

GLenum BlendOpOf(uint32_t o)
{
    switch (o) {
    case GPU_BLENDOP_SUBTRACT: return GL_FUNC_SUBTRACT;
    case GPU_BLENDOP_REVSUBTRACT: return GL_FUNC_REVERSE_SUBTRACT;
    case GPU_BLENDOP_MIN: return GL_MIN;
    case GPU_BLENDOP_MAX: return GL_MAX;
    default: return GL_FUNC_ADD;
    }
}

// Maps a stencil operation. The SAT codes clamp and the plain ones wrap: on an 8-bit stencil value
// of 255, INCRSAT stays at 255 while INCR goes to 0. An unlisted code keeps the stored value.
GLenum StencilOpOf(uint32_t o)
{
    switch (o) {
    case GPU_STENCILOP_ZERO: return GL_ZERO;
    case GPU_STENCILOP_REPLACE: return GL_REPLACE;
    case GPU_STENCILOP_INCRSAT: return GL_INCR;
    case GPU_STENCILOP_DECRSAT: return GL_DECR;
    case GPU_STENCILOP_INVERT: return GL_INVERT;
    case GPU_STENCILOP_INCR: return GL_INCR_WRAP;
    case GPU_STENCILOP_DECR: return GL_DECR_WRAP;
    default: return GL_KEEP;
    }
}

GLenum WrapOf(uint32_t a)
{
    switch (a) {
    case GPU_TADDRESS_WRAP: return GL_REPEAT;
    case GPU_TADDRESS_MIRROR: return GL_MIRRORED_REPEAT;
    case GPU_TADDRESS_BORDER: return GL_CLAMP_TO_BORDER;
    default: return GL_CLAMP_TO_EDGE;
    }
}

// Splits a packed colour with alpha in the top byte into red, green, blue, alpha floats from 0 to
// 1, the order OpenGL calls and the shader uniforms take. For example 0x80FF4000 becomes (1.0,
// 0.251, 0.0, 0.502).
void ArgbToFloats(uint32_t c, float out[4])
{
    out[0] = (float)((c >> 16) & 255) / 255.0f;
    out[1] = (float)((c >> 8) & 255) / 255.0f;
    out[2] = (float)(c & 255) / 255.0f;
    out[3] = (float)(c >> 24) / 255.0f;
}


int IsTextureFormat(uint32_t f)
{
    return FormatOf(f).supported && f != GPU_FMT_P8;
}

// The formats accepted for colour targets. CheckDeviceFormat, CreateRenderTarget and MakeTexture
// share this test, so that what the device reports as possible is what creation lets through.
int IsRenderTargetFormat(uint32_t f)
{
    return f == GPU_FMT_A8R8G8B8 || f == GPU_FMT_X8R8G8B8 || f == GPU_FMT_R5G6B5 || f == GPU_FMT_A16B16G16R16F ||
           f == GPU_FMT_A32B32G32R32F || f == GPU_FMT_R32F || f == GPU_FMT_R16F;
}

// Multisample type 1 ("non-maskable") counts its quality levels: 2, 4, 8
// samples; types 2 to 16 are sample counts.
uint32_t SamplesOf(uint32_t type, uint32_t quality)
{
    // The result is a real sample count, 0 for none, capped at 8 to match the limit that
    // CheckDeviceMultiSampleType reports. Type 4 gives 4 and type 16 gives 8.
    if (type == 0) return 0;
    // Quality 0 gives 2 samples, 1 gives 2 << 1 = 4, and 2 or more gives 8. The test comes before
    // the shift, so a large quality cannot shift out of range.
    if (type == 1) return quality >= 2 ? 8u : 2u << quality;
    return type > 8 ? 8u : type;
}

int IsBackBufferFormat(uint32_t f)
{
    return f == GPU_FMT_A8R8G8B8 || f == GPU_FMT_X8R8G8B8 || f == GPU_FMT_R5G6B5 || f == GPU_FMT_X1R5G5B5 ||
           f == GPU_FMT_A1R5G5B5;
}

// A program: the two shaders, or for the fixed-function combiner the
// general one's sampler kinds or the specialised one's key (the other zero);
// outside the general mode, the alpha test and fog fixed in its tail and
// the fixed-function vertex states fixed in its vertex shader.
struct ProgramKey {
    GpuShader *vs;
    GpuShader *ps;
    int general;
    uint32_t kinds;
    GpuGlFixedKey fixed;
    GpuGlTailKey tail;
    GpuGlVertexKey vertex; // the fixed-function vertex shader's, outside the general mode
    // Gives the map a strict ordering by comparing one field after another and going on only when
    // the earlier ones are equal. A new field has to be compared here as well: if it were left
    // out, two draws that differ just in that field would share one program.
    bool operator<(const ProgramKey &o) const
    {
        if (vs != o.vs) return vs < o.vs;
        if (ps != o.ps) return ps < o.ps;
        if (general != o.general) return general < o.general;
        if (kinds != o.kinds) return kinds < o.kinds;
        if (!(tail == o.tail)) return tail < o.tail;
        if (!(fixed == o.fixed)) return fixed < o.fixed;
        return vertex < o.vertex;
    }
};

// A combiner specialised on its stages and its tail.
struct SpecialisedKey {
    GpuGlFixedKey fixed;
    GpuGlTailKey tail;
    bool operator<(const SpecialisedKey &o) const { return tail == o.tail ? fixed < o.fixed : tail < o.tail; }
};

// A linked program with the location of each uniform the device may send. An id of 0 records a
// build that failed. A location of -1 means the shader does not use that uniform, and the send
// helpers skip it.
struct Program {
    GLuint id;
    GLint c, ic, pc, vp, vpOrigin, alpha, fog, fog2, fogColor;
    GLint world, view, proj, flags, fogMode, fogParams, matDiffuse, matAmbient, matSpecular, matEmissive, matPower,
        matSource, ambient, lightCount, lightType, lightDiffuse, lightSpecular, lightAmbient, lightPos, lightDir,
        lightAtt, lightSpot, texIndex, texDims, texTransform, texMatrix;
    GLint tfactor, stage, colorArgs, alphaArgs, specular;
    // The device's constant versions at the time this program last received them. They start at 0
    // while the device's counters start at 1, so the first draw with a new program uploads the
    // constants it reads.
    uint32_t constantsVersion, pixelConstantsVersion, intConstantsVersion;
    // The bytes last sent to each uniform location, so that a draw sends
    // only the values that changed since the program last drew.
    std::vector<std::string> sent;
};

// The OpenGL fixed states a draw's render states come to, as last sent:
// only what differs is sent again.
struct GlStates {
    // These mirror the OpenGL switches and values one for one. WantedStates fills a copy from the
    // engine's render states, and ApplyRenderStates compares it with the copy that was last sent.
    GLboolean depthTest, depthMask, blend, cull, stencil, multisample, scissor;
    GLenum depthFunc, blendSrc, blendDst, blendSrcAlpha, blendDstAlpha, blendOp, blendOpAlpha, cullFace, polygonMode;
    uint32_t blendFactor, colourMask;
    GLenum stencilFunc[2], stencilFail[2], stencilDepthFail[2], stencilPass[2]; // front, back
    GLint stencilRef;
    GLuint stencilReadMask, stencilWriteMask;
    GLint scissorRect[4];
    GLint viewport[4];
    double depthRange[2];
    // Whether the cull face, the stencil functions and masks, the scissor
    // rectangle and the viewport above are what the context holds (a
    // disabled test's are not sent).
    bool cullFaceKnown, stencilKnown, scissorRectKnown, viewportKnown;
};

class GlDevice : public GpuDeviceState {
public:
    // The window the context belongs to and Present swaps: the engine's own when CreateDevice
    // finds one, else ownWindow, a hidden window that the device makes and destroys itself.
    SDL_Window *window = nullptr;
    SDL_Cursor *cursor = nullptr; // the device-drawn pointer, as a system colour cursor
    SDL_Window *ownWindow = nullptr;
    SDL_GLContext context = nullptr;
    // Set when the colour or depth surface of the drawing framebuffer may have changed. BindTarget
    // then attaches both again and clears it.
    int fboDirty = 1;
    // Framebuffer objects: fbo for drawing, readFbo and drawFbo for copies and read-backs. The
    // single vertex array object stays bound for the device's life, and the two stream buffers
    // take the vertices and indices that the UP draws pass in memory.
    GLuint fbo = 0, readFbo = 0, drawFbo = 0, vao = 0, streamVbo = 0, streamIbo = 0;
    GLuint samplers[8] = {};
    // One flag per stage: the sampler object's parameters no longer match the engine's sampler
    // states and are sent again by ApplySamplers.
    int samplerDirty[8] = {};
    // What the context has bound now, so that draws change only what moved:
    // the texture (and its target) on each stage's unit, and the vertex
    // arrays enabled (a bit per attribute slot).
    GLuint boundTexture[8] = {};
    GLenum boundTarget[8] = {};
    uint32_t attribsOn = 0;
    // Where each attribute slot reads now (buffer 0: not known), so that
    // a draw points only the slots that moved.
    struct AttribSource {
        GLuint buffer;
        uint32_t type, stride;
        uintptr_t offset;
        bool operator==(const AttribSource &o) const
        {
            return buffer == o.buffer && type == o.type && stride == o.stride && offset == o.offset;
        }
    } attribSource[GPU_ATTR_COUNT] = {};
    int rsDirty = 1;
    // What the context holds of the states above; statesKnown 0 when a
    // path outside the draws changed them (everything is sent again).
    GlStates applied = {};
    int statesKnown = 0;
    // Counters that move on with each successful constant change. A program compares them with its
    // own copies to see whether it has stale constants, so a change costs nothing for programs
    // that are not drawn.
    uint32_t constantsVersion = 1, pixelConstantsVersion = 1, intConstantsVersion = 1;
    float world[16], view[16], proj[16], texMatrix[8][16];
    GpuLight lights[8] = {};
    int lightOn[8] = {};
    // The vertex layout set by the engine, holding a reference. When it is null, the draw derives
    // the layout from the fixed vertex format code instead.
    GpuVertexDecl *decl = nullptr;
    GpuTexture *textures[8] = {};
    struct Stream {
        GpuVertexBuffer *buffer;
        uint32_t offset, stride;
    } streams[8] = {};
    GpuIndexBuffer *indices = nullptr;
    // Programs by the state they were built for, failures included, so that a bad combination is
    // compiled and reported once and not again at each draw.
    std::map<ProgramKey, Program> programs;
    GLuint fixedVs = 0;
    std::map<GpuGlVertexKey, GLuint> specialisedVs;
    std::map<uint32_t, GLuint> fixedPs;
    std::map<SpecialisedKey, GLuint> specialisedPs;
    // Pixel shader bodies, and their builds with a fixed tail.
    std::map<GpuShader *, std::string> pixelBodies;
    // Variants of a pixel shader by shader and tail. The text to build them from comes from
    // pixelBodies, as the OpenGL shader object made in CreateShader has a different tail.
    std::map<std::pair<GpuShader *, GpuGlTailKey>, GLuint> pixelTails;
    int generalFixed = 0; // 1: the general eight-stage combiner for every draw
    GpuGlShaderStats stats = {};

    GlDevice() { ResetStates(); }
    // Objects still held by their users when the device object goes are
    // freed with it (their OpenGL names died with the context).
    int tearingDown = 0;
    // A single-sampled twin of the back buffer, present when the back buffer is multisampled. It
    // belongs to the default surfaces and is made and dropped with them.
    GpuSurface *resolveTarget = nullptr;
    // Closes the device first, so that its own references go while the context is still there, and
    // then frees the records that users still hold. ReleaseDevice leaves context null, which keeps
    // ReleaseResource from making OpenGL calls for these leftovers.
    ~GlDevice() override
    {
        if (cursor) SDL_FreeCursor(cursor);
        cursor = nullptr;
        ReleaseDevice();
        // From here on, releasing a surface or swap chain does not release what it points to: the
        // loop below reaches each owned record by itself, and following the pointer could touch
        // one that is already freed.
        tearingDown = 1;
        // Works on a copy of the list, since freeing a record may take it out of owned while the
        // loop is running.
        std::vector<GpuResource *> left(owned.begin(), owned.end());
        for (GpuResource *r : left) {
            // Forces the count to one, so that the next release is the last no matter how many
            // references the users left behind.
            r->refs = 1;
            ReleaseResource(r);
        }
        if (ownWindow) SDL_DestroyWindow(ownWindow);
    }

    // To be called after changing OpenGL state outside ApplyRenderStates and ApplyViewport. The
    // next draw then sends the full set instead of comparing with a cache that no longer matches
    // the context.
    void ForgetStates()
    {
        rsDirty = 1;
        statesKnown = 0;
    }

    // Writes a 4x4 identity matrix: 64 bytes is 16 floats, and elements 0, 5, 10 and 15 are the
    // diagonal.
    static void Identity(float *m)
    {
        memset(m, 0, 64);
        m[0] = m[5] = m[10] = m[15] = 1.0f;
    }

    // Returns the recorded state to its defaults: sampler parameters due to be sent again,
    // identity transforms, no lights, and an unknown OpenGL state. It makes no OpenGL calls, which
    // is why the constructor can run it before there is a context.
    void ResetStates()
    {
        GpuDeviceState::ResetStates();
        for (int &dirty : samplerDirty) dirty = 1;
        Identity(world);
        Identity(view);
        Identity(proj);
        for (auto &m : texMatrix) Identity(m);
        memset(&material, 0, sizeof material);
        memset(lights, 0, sizeof lights);
        memset(lightOn, 0, sizeof lightOn);
        ForgetStates();
        decl = nullptr;
    }

    // ---------------------------------------------------------------- adapters
    std::vector<GpuDisplayMode> Modes()
    {
        std::vector<GpuDisplayMode> out;
        int n = SDL_GetNumDisplayModes(0);
        for (int i = 0; i < n; ++i) {
            SDL_DisplayMode m;
            if (SDL_GetDisplayMode(0, i, &m) != 0) continue;
            // A display that reports a refresh rate of 0 does not know it; 60 is given instead so
            // that callers have a usable number.
            GpuDisplayMode d{(uint32_t)m.w, (uint32_t)m.h, (uint32_t)(m.refresh_rate ? m.refresh_rate : 60), GPU_FMT_X8R8G8B8};
            bool dup = false;
            // SDL lists a size once for each pixel format, but here the format is reported as
            // X8R8G8B8 for each mode, so entries that differ just in format would look like
            // duplicates and are dropped.
            for (auto &e : out) dup |= e.width == d.width && e.height == d.height && e.refreshRate == d.refreshRate;
            if (!dup) out.push_back(d);
        }
        bool big = false;
        // A list without a single mode of at least 640x480 is treated as no real list, and the
        // common sizes are added after whatever was found.
        for (auto &e : out) big |= e.width >= 640 && e.height >= 480;
        if (!big) {
            // Displays without a mode list of their own (the off-screen
            // driver) offer the common sizes.
            static const uint32_t sizes[][2] = {{640, 480}, {800, 600}, {1024, 768}, {1280, 720}, {1280, 800}, {1280, 1024},
                                                {1920, 1080}};
            for (auto &sz : sizes) out.push_back(GpuDisplayMode{sz[0], sz[1], 60, GPU_FMT_X8R8G8B8});
        }
        return out;
    }
    int GetAdapterCount() override { return 1; }
    int GetAdapterIdentifier(int adapter, GpuAdapterIdentifier *out) override
    {
        if (adapter != 0 || !out) return GPU_ERR_INVALID_CALL;
        memset(out, 0, sizeof *out);
        snprintf(out->driver, sizeof out->driver, "OpenGL");
        // The renderer's name can be asked for just while a context exists. Before CreateDevice
        // the description falls back to a general text.
        const char *renderer = context ? (const char *)glGetString(GL_RENDERER) : nullptr;
        snprintf(out->description, sizeof out->description, "%s", renderer ? renderer : "OpenGL device");
        snprintf(out->deviceName, sizeof out->deviceName, "GL0");
        return GPU_OK;
    }
    int GetAdapterModeCount(int adapter, uint32_t format) override
    {
        if (adapter != 0 || format != GPU_FMT_X8R8G8B8) return 0;
        // The list is rebuilt on each call here and in EnumAdapterModes, so an index is good for
        // as long as the display's modes stay the same between the two calls.
        return (int)Modes().size();
    }
    int EnumAdapterModes(int adapter, uint32_t format, int index, GpuDisplayMode *out) override
    {
        if (adapter != 0 || format != GPU_FMT_X8R8G8B8) return GPU_ERR_INVALID_CALL;
        auto modes = Modes();
        if (index < 0 || index >= (int)modes.size()) return GPU_ERR_INVALID_CALL;
        *out = modes[(size_t)index];
        return GPU_OK;
    }
    int GetAdapterDisplayMode(int adapter, GpuDisplayMode *out) override
    {
        if (adapter != 0) return GPU_ERR_INVALID_CALL;
        SDL_DisplayMode m;
        if (SDL_GetDesktopDisplayMode(0, &m) == 0 && m.w > 0)
            *out = GpuDisplayMode{(uint32_t)m.w, (uint32_t)m.h, (uint32_t)(m.refresh_rate ? m.refresh_rate : 60), GPU_FMT_X8R8G8B8};
        else
            *out = GpuDisplayMode{1024, 768, 60, GPU_FMT_X8R8G8B8};
        return GPU_OK;
    }
    // Describes a fixed set of abilities that match the arrays of this device: 8 stages, 8
    // streams, 8 lights, 96 vertex constants and one render target. Raising a number here calls
    // for larger arrays and upload counts elsewhere in the class.
    int GetDeviceCaps(int adapter, uint32_t deviceType, GpuCaps *out) override
    {
        if (adapter != 0) return GPU_ERR_INVALID_CALL;
        memset(out, 0, sizeof *out);
        out->deviceType = deviceType;
        out->devCaps = GPU_DEVCAPS_HWTRANSFORMANDLIGHT | GPU_DEVCAPS_PUREDEVICE;
        out->textureCaps = GPU_PTEXCAPS_ALPHA | GPU_PTEXCAPS_MIPMAP | GPU_PTEXCAPS_CUBEMAP | GPU_PTEXCAPS_VOLUMEMAP;
        out->caps2 = GPU_CAPS2_CANAUTOGENMIPMAP;
        // Without a context the driver's real limit cannot be asked, so 4096 is reported. After
        // CreateDevice the same call returns the true value.
        GLint size = 4096;
        if (context) glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
        out->maxTextureWidth = out->maxTextureHeight = (uint32_t)size;
        out->maxVolumeExtent = 256;
        out->maxTextureBlendStages = 8;
        out->maxSimultaneousTextures = 8;
        out->maxActiveLights = 8;
        out->maxStreams = 8;
        out->vertexShaderVersion = GpuCaps_VertexShaderVersion(2, 0);
        out->maxVertexShaderConst = 96;
        out->pixelShaderVersion = GpuCaps_PixelShaderVersion(2, 0);
        out->numSimultaneousRTs = 1;
        return GPU_OK;
    }
    int CheckDeviceType(int adapter, uint32_t, uint32_t display, uint32_t back, int) override
    {
        if (adapter != 0 || !IsBackBufferFormat(display) || !IsBackBufferFormat(back)) return GPU_ERR_NOT_AVAILABLE;
        return GPU_OK;
    }
    // The usage decides which list of formats applies, with depth-stencil tested before render
    // target. Compressed formats depend on an OpenGL extension that can be looked up just with a
    // context; without one they are reported as available.
    int CheckDeviceFormat(int adapter, uint32_t, uint32_t, uint32_t usage, uint32_t, uint32_t format) override
    {
        if (adapter != 0) return GPU_ERR_INVALID_CALL;
        if (usage & GPU_USAGE_DEPTHSTENCIL) return GpuFormat_IsDepth(format) ? GPU_OK : GPU_ERR_NOT_AVAILABLE;
        if (usage & GPU_USAGE_RENDERTARGET) return IsRenderTargetFormat(format) ? GPU_OK : GPU_ERR_NOT_AVAILABLE;
        if (GpuFormat_IsCompressed(format) && context && !epoxy_has_gl_extension("GL_EXT_texture_compression_s3tc"))
            return GPU_ERR_NOT_AVAILABLE;
        return IsTextureFormat(format) || GpuFormat_IsDepth(format) ? GPU_OK : GPU_ERR_NOT_AVAILABLE;
    }
    int CheckDepthStencilMatch(int adapter, uint32_t, uint32_t, uint32_t, uint32_t depthFormat) override
    {
        return adapter == 0 && GpuFormat_IsDepth(depthFormat) ? GPU_OK : GPU_ERR_NOT_AVAILABLE;
    }
    int CheckDeviceMultiSampleType(int adapter, uint32_t, uint32_t format, int, uint32_t type, uint32_t *quality) override
    {
        if (adapter != 0 || !(IsBackBufferFormat(format) || IsRenderTargetFormat(format) || GpuFormat_IsDepth(format)))
            return GPU_ERR_NOT_AVAILABLE;
        if (type > 8) return GPU_ERR_NOT_AVAILABLE;
        // Type 1 selects its sample count by quality, and the three levels 0, 1 and 2 are the ones
        // SamplesOf turns into 2, 4 and 8 samples. Other types have a single level.
        if (quality) *quality = type == 1 ? 3 : 1;
        return GPU_OK;
    }

    // ---------------------------------------------------------------- device
    GpuSurface *MakeRenderbuffer(uint32_t w, uint32_t h, uint32_t format, uint32_t samples, uint32_t usage)
    {
        // Makes a surface backed by a renderbuffer, used for the default surfaces, for targets
        // created by the engine and for temporary resolves. The samples argument is a real count
        // from SamplesOf, and it is this count, not the engine's type code, that the description
        // keeps and that Resolved and BindTarget compare. The caller owns the one reference.
        GpuSurface *s = Make<GpuSurface>(GPU_RES_SURFACE);
        s->desc = GpuSurfaceDesc{format, usage, GPU_POOL_DEFAULT, samples, w, h};
        s->type = GPU_SURFACE_RENDERBUFFER;
        s->texture = nullptr;
        glGenRenderbuffers(1, &s->renderbuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, s->renderbuffer);
        // Depth surfaces share one storage format whatever was asked for, the same one FormatOf
        // gives to depth textures. This keeps depth copies between surfaces possible, since a
        // depth blit needs matching formats.
        GLenum internal = GpuFormat_IsDepth(format) ? GL_DEPTH24_STENCIL8 : FormatOf(format).internal;
        if (!internal) internal = GL_RGBA8;
        if (format == GPU_FMT_R5G6B5 && !GpuFormat_IsDepth(format)) internal = GL_RGBA8; // drawn in full colour
        if (samples > 1)
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, (GLsizei)samples, internal, (GLsizei)w, (GLsizei)h);
        else
            glRenderbufferStorage(GL_RENDERBUFFER, internal, (GLsizei)w, (GLsizei)h);
        return s;
    }

    // Makes the back buffer, the optional depth buffer and the resolve target from the present
    // parameters in pp, and binds the first two as the current targets. FillSize has to have run
    // on those parameters, as a size of zero would reach the renderbuffer.
    void MakeDefaultSurfaces()
    {
        uint32_t samples = SamplesOf(pp.multiSampleType, pp.multiSampleQuality);
        backBuffer = MakeRenderbuffer(pp.backBufferWidth, pp.backBufferHeight, pp.backBufferFormat, samples,
                                      GPU_USAGE_RENDERTARGET);
        rt[0] = backBuffer;
        // The surface now has two holders, backBuffer and rt[0]. SetRenderTarget gives back the
        // second one when the engine switches targets, and the back buffer survives. The depth
        // buffer below is counted the same way.
        backBuffer->refs++;
        if (pp.enableAutoDepthStencil) {
            autoDepth = MakeRenderbuffer(pp.backBufferWidth, pp.backBufferHeight, pp.autoDepthStencilFormat, samples,
                                         GPU_USAGE_DEPTHSTENCIL);
            depth = autoDepth;
            autoDepth->refs++;
        }
        // A multisampled back buffer is resolved into this for every present
        // and read-back: made once here rather than per frame.
        if (samples > 1)
            resolveTarget = MakeRenderbuffer(pp.backBufferWidth, pp.backBufferHeight, pp.backBufferFormat, 0,
                                             GPU_USAGE_RENDERTARGET);
        // The viewport covers the whole new back buffer with the full depth range, replacing one
        // that may have belonged to another size.
        viewport = GpuViewport{0, 0, pp.backBufferWidth, pp.backBufferHeight, 0.0f, 1.0f};
        fboDirty = 1;
    }

    void DropDefaultSurfaces()
    {
        GpuDeviceState::DropDefaultSurfaces();
        if (resolveTarget) Release(resolveTarget);
        resolveTarget = nullptr;
        fboDirty = 1;
    }

    // A single-sampled copy of a multisampled surface to read from: the
    // device's own resolve target for the back buffer, else a temporary one
    // (handed back in `temporary` for the caller to release).
    GpuSurface *Resolved(GpuSurface *src, GpuSurface **temporary)
    {
        *temporary = nullptr;
        // A surface that is already single-sampled is returned as it is, with nothing to release.
        // Reading pixels from a multisampled framebuffer is an error in OpenGL, which is why
        // readers come through here.
        if (src->desc.multiSampleType <= 1) return src;
        GpuSurface *to = src == backBuffer ? resolveTarget : nullptr;
        if (!to) {
            to = MakeRenderbuffer(src->desc.width, src->desc.height, src->desc.format, 0, GPU_USAGE_RENDERTARGET);
            *temporary = to;
        }
        // Source and destination have equal sizes and no rectangles are passed, as a multisample
        // resolve cannot scale. The blit also marks the cached states and the framebuffer as
        // changed.
        Blit(src, nullptr, to, nullptr, GL_NEAREST, 0);
        return to;
    }

    // Completes the caller's parameters in place, so the engine sees the size it got. Width and
    // height are filled separately: 0x600 on a window of 800x500 becomes 800x600.
    void FillSize(GpuPresentParams *p)
    {
        if (p->backBufferWidth == 0 || p->backBufferHeight == 0) {
            int w = 640, h = 480;
            if (window) SDL_GetWindowSize(window, &w, &h);
            if (!p->backBufferWidth) p->backBufferWidth = (uint32_t)w;
            if (!p->backBufferHeight) p->backBufferHeight = (uint32_t)h;
        }
        if (!p->backBufferCount) p->backBufferCount = 1;
    }

    // Brings the engine's window to the mode asked for. The device's own hidden window is left
    // alone, as nobody looks at it.
    void ApplyWindowMode(const GpuPresentParams *p)
    {
        if (!window || window == ownWindow) return;
        if (!p->windowed) {
            // Without a window manager to grant full screen the window keeps
            // the size it was made with; it takes the mode's size first so
            // the picture has the window the player asked for either way.
            int w = 0, h = 0;
            SDL_GetWindowSize(window, &w, &h);
            // Asks for the size the window really has before comparing, so that a window already
            // at the mode's size is not resized again.
            GpuGlDrawable_GetRealSize(&w, &h);
            if (w != (int)p->backBufferWidth || h != (int)p->backBufferHeight) {
                // Leaves full screen first: a size set on a window that is full screen would not
                // take effect at once.
                SDL_SetWindowFullscreen(window, 0);
                SDL_SetWindowSize(window, (int)p->backBufferWidth, (int)p->backBufferHeight);
                SDL_Rect bounds{};
                // The display index is negative when SDL cannot tell which display the window is
                // on; the first display is used then. The window moves to that display's top left
                // corner.
                if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window) < 0 ? 0 : SDL_GetWindowDisplayIndex(window),
                                         &bounds) == 0)
                    SDL_SetWindowPosition(window, bounds.x, bounds.y);
            }
            SDL_DisplayMode mode{};
            mode.w = (int)p->backBufferWidth;
            mode.h = (int)p->backBufferHeight;
            mode.refresh_rate = (int)p->fullScreenRefreshRate;
            // The display mode has to be set before entering full screen, because SDL reads it at
            // the moment of the switch. A refresh rate of 0 leaves the choice to SDL.
            SDL_SetWindowDisplayMode(window, &mode);
            SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN);
        } else {
            SDL_SetWindowFullscreen(window, 0);
        }
    }

    // Builds everything a draw needs, in order: window, context, sizes, OpenGL objects, caches,
    // recorded states, default surfaces. An existing device is closed first, so that the call can
    // be repeated. The device flag is set last, and until then the methods that check it refuse to
    // work.
    int CreateDevice(int adapter, uint32_t, uint32_t, GpuPresentParams *p) override
    {
        if (adapter != 0) return GPU_ERR_INVALID_CALL;
        if (device) ReleaseDevice();
        window = OsWindow_GetSdlWindow(p->deviceWindow);
        if (!window) {
            if (!ownWindow)
                ownWindow = SDL_CreateWindow("", 0, 0, (int)(p->backBufferWidth ? p->backBufferWidth : 640),
                                             (int)(p->backBufferHeight ? p->backBufferHeight : 480),
                                             SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
            window = ownWindow;
        }
        if (!window) {
            fprintf(stderr, "OpenGL device: no window: %s\n", SDL_GetError());
            return GPU_ERR_NOT_AVAILABLE;
        }
        // These attributes are read when the context is created, so they have to come before that
        // call.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        context = SDL_GL_CreateContext(window);
        if (!context) {
            fprintf(stderr, "OpenGL device: no 3.3 core context: %s\n", SDL_GetError());
            return GPU_ERR_NOT_AVAILABLE;
        }
        SDL_GL_MakeCurrent(window, context);
        // The engine paces its own frames (20 ms); waiting for the display too
        // would round every frame up to a whole number of refreshes.
        SDL_GL_SetSwapInterval(0);
        // Sizes left at zero are taken from the window before the parameters are stored, because
        // MakeDefaultSurfaces reads pp.
        FillSize(p);
        pp = *p;
        ApplyWindowMode(p);
        glGenFramebuffers(1, &fbo);
        glGenFramebuffers(1, &readFbo);
        glGenFramebuffers(1, &drawFbo);
        // A core context draws only with a vertex array object bound. One is bound here and kept,
        // so the attribute caches describe this single object.
        glGenVertexArrays(1, &vao);
        glBindVertexArray(vao);
        glGenBuffers(1, &streamVbo);
        glGenBuffers(1, &streamIbo);
        glGenSamplers(8, samplers);
        // Each texture unit gets its own sampler object for good. A bound sampler object overrides
        // the filter and wrap parameters in the texture, so one texture can be sampled differently
        // on two stages.
        for (int i = 0; i < 8; ++i) glBindSampler((GLuint)i, samplers[i]);
        // A new context has nothing bound and no arrays enabled. The caches are set to that, since
        // values from an earlier context could by chance match new object names and suppress a
        // needed call.
        for (int i = 0; i < 8; ++i) boundTexture[i] = 0, boundTarget[i] = GL_TEXTURE_2D;
        attribsOn = 0;
        for (AttribSource &a : attribSource) a = AttribSource{};
        ForgetStates();
        for (GLuint i = 0; i < GPU_ATTR_COUNT; ++i) AttribDefault(i);
        // Locked levels and memory surfaces have rows without padding. OpenGL's default assumes
        // rows aligned to 4 bytes, which would shear images such as an 8-bit texture 5 pixels
        // wide.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        // Has to come before MakeDefaultSurfaces, which then sets the targets and the viewport on
        // top of the default state.
        ResetStates();
        MakeDefaultSurfaces();
        device = 1;
        return GPU_OK;
    }

    // Gives back what the device holds, with the context still current so that the OpenGL objects
    // can be deleted. Resources that users still hold keep their records; releasing those later
    // skips the OpenGL part because context is null. Calling it again does nothing.
    void ReleaseDevice() override
    {
        if (!device) return;
        // The bound shaders go first. If this was the last reference, ReleaseResource also removes
        // the programs built from them, and the loops further down delete what is left in the
        // maps.
        if (vs) Release(vs);
        if (ps) Release(ps);
        vs = ps = nullptr;
        for (auto &t : textures) {
            if (t) Release(t);
            t = nullptr;
        }
        for (auto &st : streams) {
            if (st.buffer) Release(st.buffer);
            st.buffer = nullptr;
        }
        if (indices) Release(indices);
        indices = nullptr;
        if (decl) Release(decl);
        decl = nullptr;
        DropDefaultSurfaces();
        for (auto &e : programs) glDeleteProgram(e.second.id);
        programs.clear();
        if (fixedVs) glDeleteShader(fixedVs);
        fixedVs = 0;
        for (auto &e : specialisedVs) glDeleteShader(e.second);
        specialisedVs.clear();
        for (auto &e : fixedPs) glDeleteShader(e.second);
        fixedPs.clear();
        for (auto &e : specialisedPs) glDeleteShader(e.second);
        specialisedPs.clear();
        for (auto &e : pixelTails) glDeleteShader(e.second);
        pixelTails.clear();
        glDeleteFramebuffers(1, &fbo);
        glDeleteFramebuffers(1, &readFbo);
        glDeleteFramebuffers(1, &drawFbo);
        glDeleteVertexArrays(1, &vao);
        glDeleteBuffers(1, &streamVbo);
        glDeleteBuffers(1, &streamIbo);
        glDeleteSamplers(8, samplers);
        SDL_GL_MakeCurrent(window, nullptr);
        SDL_GL_DeleteContext(context);
        context = nullptr;
        device = 0;
    }

    // Changes size, format or window mode without a new context. Textures and buffers live in that
    // context and so keep their contents; the back buffer, depth buffer and resolve target are
    // replaced and the recorded states go back to their defaults.
    int Reset(GpuPresentParams *p) override
    {
        if (!device) return GPU_ERR_INVALID_CALL;
        FillSize(p);
        pp = *p;
        ApplyWindowMode(p);
        DropDefaultSurfaces();
        ResetStates();
        MakeDefaultSurfaces();
        return GPU_OK;
    }

    int TestCooperativeLevel() override { return device ? GPU_OK : GPU_ERR_INVALID_CALL; }

    int Present() override
    {
        if (!device) return GPU_ERR_INVALID_CALL;
        int dw = 0, dh = 0;
        // Asks for the size in pixels, which on a scaled display can be larger than the window's
        // size in screen units.
        SDL_GL_GetDrawableSize(window, &dw, &dh);
        // The size the window really has, when SDL's answer is not it.
        GpuGlDrawable_GetRealSize(&dw, &dh);
        GLuint source = 0;
        GpuSurface *resolve = nullptr;
        GpuSurface *shown = Resolved(backBuffer, &resolve);
        AttachColour(readFbo, GL_READ_FRAMEBUFFER, shown);
        source = readFbo;
        glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // The scissor test would clip both the clear and the blit to the window, and the colour
        // mask would hold back the clear. ForgetStates at the end makes the next draw set both
        // again.
        glDisable(GL_SCISSOR_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        // The whole back buffer, aspect kept, centred in the window with
        // black bands where the shapes differ.
        const int bw = (int)shown->desc.width, bh = (int)shown->desc.height;
        int x0 = 0, y0 = 0, x1 = dw, y1 = dh;
        GpuGl_FitPresent(bw, bh, dw, dh, &x0, &y0, &x1, &y1);
        if (x0 > 0 || y0 > 0 || x1 < dw || y1 < dh) {
            // The clear colour is read and put back around the black fill, so the bands do not
            // leave their own colour behind in the context.
            GLfloat clear[4];
            glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
            glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT);
            glClearColor(clear[0], clear[1], clear[2], clear[3]);
        }
        // Stored top row first: flip onto the window.
        glBlitFramebuffer(0, 0, bw, bh, x0, y1, x1, y0, GL_COLOR_BUFFER_BIT,
                          (bw == x1 - x0 && bh == y1 - y0) ? GL_NEAREST : GL_LINEAR);
        // The swap shows the window's own framebuffer; the engine's back buffer is a separate
        // surface and keeps its picture, which GetFrontBufferData relies on.
        SDL_GL_SwapWindow(window);
        if (resolve) Release(resolve);
        fboDirty = 1;
        ForgetStates();
        return GPU_OK;
    }

    void SetGammaRamp(int, int, const GpuGammaRamp *ramp) override
    {
        // The ramp goes to the display through the engine's window. The device's own hidden window
        // has nothing to show, so the call is ignored there.
        if (window && window != ownWindow) SDL_SetWindowGammaRamp(window, ramp->red, ramp->green, ramp->blue);
    }

    int EvictManagedResources() override { return GPU_OK; }
    int BeginScene() override { return device ? GPU_OK : GPU_ERR_INVALID_CALL; }
    int EndScene() override
    {
        // Hands the queued commands to the driver so that work starts now, without waiting for it
        // to finish.
        if (device) glFlush();
        return device ? GPU_OK : GPU_ERR_INVALID_CALL;
    }

    // ---------------------------------------------------------------- framebuffers
    void AttachColour(GLuint target, GLenum binding, GpuSurface *s)
    {
        // Attaches a surface as the colour image of a framebuffer object, which it also leaves
        // bound. A null surface detaches the image. Texture surfaces are attached by level, and
        // for cubes by face too, which works as the six face targets are consecutive values.
        glBindFramebuffer(binding, target);
        if (!s) {
            glFramebufferRenderbuffer(binding, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, 0);
            return;
        }
        if (s->type == GPU_SURFACE_TEXTURE) {
            GpuTexture *t = s->texture;
            if (t->target == GL_TEXTURE_CUBE_MAP)
                glFramebufferTexture2D(binding, GL_COLOR_ATTACHMENT0, GL_TEXTURE_CUBE_MAP_POSITIVE_X + (GLenum)s->face,
                                       t->id, s->level);
            else
                glFramebufferTexture2D(binding, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t->id, s->level);
        } else {
            glFramebufferRenderbuffer(binding, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, s->renderbuffer);
        }
    }

    // Works on the framebuffer currently bound at the given binding point, unlike AttachColour,
    // which binds one itself. Call it after that binding is made. Depth and stencil go on
    // together, as the storage format combines them.
    void AttachDepth(GLenum binding, GpuSurface *s)
    {
        if (!s) {
            glFramebufferRenderbuffer(binding, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
        } else if (s->type == GPU_SURFACE_TEXTURE) {
            glFramebufferTexture2D(binding, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, s->texture->id, s->level);
        } else {
            glFramebufferRenderbuffer(binding, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, s->renderbuffer);
        }
    }

    // Binds the drawing framebuffer on each call, because copies, read-backs and Present leave
    // others bound, but attaches the surfaces again just when fboDirty says so. Draws and Clear
    // both start from here.
    void BindTarget()
    {
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        if (!fboDirty) return;
        AttachColour(fbo, GL_FRAMEBUFFER, rt[0]);
        // A depth buffer smaller than the colour target would shrink the
        // drawable area; the original device refused such pairs anyway.
        GpuSurface *d = depth;
        if (d && rt[0] && (d->desc.width < rt[0]->desc.width || d->desc.height < rt[0]->desc.height ||
                           d->desc.multiSampleType != rt[0]->desc.multiSampleType))
            d = nullptr;
        AttachDepth(GL_FRAMEBUFFER, d);
        fboDirty = 0;
    }

    // Copies between surfaces through two framebuffers; rectangles are in
    // the engine's top-left coordinates, which are the stored ones.
    void Blit(GpuSurface *src, const GpuRect *sr, GpuSurface *dst, const GpuRect *dr, GLenum filter, int depthToo)
    {
        GpuRect a = sr ? *sr : GpuRect{0, 0, (int32_t)src->desc.width, (int32_t)src->desc.height};
        GpuRect b = dr ? *dr : GpuRect{0, 0, (int32_t)dst->desc.width, (int32_t)dst->desc.height};
        GLbitfield mask = GL_COLOR_BUFFER_BIT;
        // A depth source is copied with its stencil and with no colour image attached; a colour
        // source with no depth image. Clearing the other attachment keeps a leftover from the
        // previous copy, perhaps of another sample count, from making the framebuffer incomplete.
        if (GpuFormat_IsDepth(src->desc.format)) {
            mask = GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
            // OpenGL refuses linear filtering for depth and stencil copies, so the caller's filter
            // is replaced.
            filter = GL_NEAREST;
            glBindFramebuffer(GL_READ_FRAMEBUFFER, readFbo);
            AttachColour(readFbo, GL_READ_FRAMEBUFFER, nullptr);
            AttachDepth(GL_READ_FRAMEBUFFER, src);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, drawFbo);
            AttachColour(drawFbo, GL_DRAW_FRAMEBUFFER, nullptr);
            AttachDepth(GL_DRAW_FRAMEBUFFER, dst);
        } else {
            AttachColour(readFbo, GL_READ_FRAMEBUFFER, src);
            glBindFramebuffer(GL_READ_FRAMEBUFFER, readFbo);
            AttachDepth(GL_READ_FRAMEBUFFER, nullptr);
            AttachColour(drawFbo, GL_DRAW_FRAMEBUFFER, dst);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, drawFbo);
            AttachDepth(GL_DRAW_FRAMEBUFFER, nullptr);
        }
        (void)depthToo;
        // A scissor left over from a draw would clip the copy, so it is switched off; the cache is
        // then told that these states moved.
        glDisable(GL_SCISSOR_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glBlitFramebuffer(a.left, a.top, a.right, a.bottom, b.left, b.top, b.right, b.bottom, mask, filter);
        ForgetStates();
        fboDirty = 1;
    }

    // Clears the chosen buffers within the given rectangles, or within the viewport when there are
    // none. glClear takes no rectangle, so the scissor test does the limiting, and since the rows
    // are stored top first the engine's coordinates go in unchanged.
    int Clear(int count, const GpuRect *rects, uint32_t flags, uint32_t colour, float z, uint32_t stencil) override
    {
        if (!device) return GPU_ERR_INVALID_CALL;
        BindTarget();
        glEnable(GL_SCISSOR_TEST);
        // glClear obeys the write masks, so they are opened first. Otherwise a draw that had
        // switched depth writing off would leave the depth buffer uncleared.
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glDepthMask(GL_TRUE);
        glStencilMask(0xFF);
        float c[4];
        ArgbToFloats(colour, c);
        glClearColor(c[0], c[1], c[2], c[3]);
        glClearDepth(z);
        glClearStencil((GLint)stencil);
        GLbitfield mask = 0;
        if (flags & GPU_CLEAR_TARGET) mask |= GL_COLOR_BUFFER_BIT;
        if (flags & GPU_CLEAR_ZBUFFER) mask |= GL_DEPTH_BUFFER_BIT;
        if (flags & GPU_CLEAR_STENCIL) mask |= GL_STENCIL_BUFFER_BIT;
        auto clearRect = [&](int32_t l, int32_t t, int32_t r, int32_t b) {
            // Cuts the rectangle down to the viewport. With a viewport of 800x600 at the origin,
            // the rectangle (700, 500, 900, 700) becomes a scissor at 700, 500 of 100x100.
            int32_t vl = (int32_t)viewport.x, vt = (int32_t)viewport.y;
            int32_t vr = vl + (int32_t)viewport.width, vb = vt + (int32_t)viewport.height;
            l = l > vl ? l : vl;
            t = t > vt ? t : vt;
            r = r < vr ? r : vr;
            b = b < vb ? b : vb;
            // Nothing remains inside the viewport. Going on would hand glScissor a negative size,
            // which is an error and would leave the previous rectangle in force for the clear.
            if (r <= l || b <= t) return;
            glScissor(l, t, r - l, b - t);
            glClear(mask);
        };
        if (count == 0 || !rects) {
            clearRect((int32_t)viewport.x, (int32_t)viewport.y, (int32_t)(viewport.x + viewport.width),
                      (int32_t)(viewport.y + viewport.height));
        } else {
            for (int i = 0; i < count; ++i) clearRect(rects[i].left, rects[i].top, rects[i].right, rects[i].bottom);
        }
        glDisable(GL_SCISSOR_TEST);
        ForgetStates();
        return GPU_OK;
    }

    // ---------------------------------------------------------------- references
    void ForgetProgramsOf(GpuShader *shader)
    {
        // Removes the programs and tail variants built from a shader that is about to be freed.
        // The maps are keyed by its address, and a later shader could be allocated at the same one
        // and would then be matched with the old programs. The erase calls return the next
        // position, so the walk goes on after a removal.
        for (auto it = programs.begin(); it != programs.end();) {
            if (it->first.vs == shader || it->first.ps == shader) {
                glDeleteProgram(it->second.id);
                it = programs.erase(it);
            } else {
                ++it;
            }
        }
        for (auto it = pixelTails.begin(); it != pixelTails.end();) {
            if (it->first.first == shader) {
                glDeleteShader(it->second);
                it = pixelTails.erase(it);
            } else {
                ++it;
            }
        }
        pixelBodies.erase(shader);
    }

    int ReleaseResource(GpuResource *r) override
    {
        if (!r) return 0;
        // The OpenGL object and the record are freed just when the last reference is dropped;
        // until then the remaining count is returned.
        int left = DropReference(r);
        if (left > 0) return left;
        switch (r->kind) {
        case GPU_RES_SURFACE: {
            GpuSurface *s = (GpuSurface *)r;
            if (s->type == GPU_SURFACE_RENDERBUFFER && context) glDeleteRenderbuffers(1, &s->renderbuffer);
            // A surface of a texture level holds a reference to its texture, taken in
            // GetSurfaceLevel, and gives it back here. This may free the texture in turn.
            if (s->texture && !tearingDown) Release(s->texture);
            break;
        }
        case GPU_RES_TEXTURE:
            if (context) {
                // Deleting unbinds it; its name may come back for another.
                for (int i = 0; i < 8; ++i)
                    if (boundTexture[i] == ((GpuTexture *)r)->id) boundTexture[i] = kUnknownBinding;
                // OpenGL may hand the deleted name out again, so the loop above has replaced it in
                // the cache; a new texture with the same number would otherwise be taken for one
                // already bound.
                glDeleteTextures(1, &((GpuTexture *)r)->id);
            }
            break;
        case GPU_RES_VERTEXBUFFER:
            if (context) {
                // Deleting unbinds it from the attributes; its name may come
                // back for another.
                for (AttribSource &a : attribSource)
                    if (a.buffer == ((GpuVertexBuffer *)r)->id) a = AttribSource{};
                glDeleteBuffers(1, &((GpuVertexBuffer *)r)->id);
            }
            break;
        case GPU_RES_INDEXBUFFER:
            if (context) glDeleteBuffers(1, &((GpuIndexBuffer *)r)->id);
            break;
        case GPU_RES_VERTEXSHADER:
        case GPU_RES_PIXELSHADER:
            if (context) {
                // Done before the shader object is deleted and while the record still exists, as
                // the maps are searched by its address.
                ForgetProgramsOf((GpuShader *)r);
                glDeleteShader(((GpuShader *)r)->id);
            }
            break;
        case GPU_RES_SWAPCHAIN:
            if (!tearingDown) Release(((GpuSwapChain *)r)->backBuffer);
            break;
        case GPU_RES_QUERY: {
            GpuQuery *q = (GpuQuery *)r;
            if (context) {
                if (q->id) glDeleteQueries(1, &q->id);
                if (q->sync) glDeleteSync((GLsync)q->sync);
            }
            break;
        }
        default: break;
        }
        DeleteRecord(r);
        return 0;
    }

    // ---------------------------------------------------------------- surfaces
    int GetRenderTarget(int index, GpuSurface **out) override
    {
        *out = index == 0 ? rt[0] : nullptr;
        if (!*out) return GPU_ERR_NOT_FOUND;
        (*out)->refs++;
        return GPU_OK;
    }
    // There is one colour target. For other indices, null is accepted as having nothing to do, and
    // a surface is refused; index 0 cannot be left empty.
    int SetRenderTarget(int index, GpuSurface *s) override
    {
        if (index != 0) return s ? GPU_ERR_INVALID_CALL : GPU_OK;
        if (!s) return GPU_ERR_INVALID_CALL;
        // The new reference is taken before the old one is dropped. When the same surface is set
        // again, the order keeps its count from reaching zero in between. The other setters with
        // references follow the same order.
        s->refs++;
        if (rt[0]) Release(rt[0]);
        rt[0] = s;
        fboDirty = 1;
        // A change of target resets the viewport to the whole new surface, so a caller wanting a
        // smaller one has to set it afterwards.
        viewport = GpuViewport{0, 0, s->desc.width, s->desc.height, 0.0f, 1.0f};
        return GPU_OK;
    }
    int SetDepthStencilSurface(GpuSurface *s) override
    {
        GpuDeviceState::SetDepthStencilSurface(s);
        fboDirty = 1;
        return GPU_OK;
    }
    int CreateRenderTarget(uint32_t w, uint32_t h, uint32_t format, uint32_t ms, uint32_t quality, int,
                           GpuSurface **out) override
    {
        *out = nullptr;
        if (!device || !IsRenderTargetFormat(format) || !w || !h) return GPU_ERR_INVALID_CALL;
        *out = MakeRenderbuffer(w, h, format, SamplesOf(ms, quality), GPU_USAGE_RENDERTARGET);
        return GPU_OK;
    }
    int CreateDepthStencilSurface(uint32_t w, uint32_t h, uint32_t format, uint32_t ms, uint32_t quality, int,
                                  GpuSurface **out) override
    {
        *out = nullptr;
        if (!device || !GpuFormat_IsDepth(format) || !w || !h) return GPU_ERR_INVALID_CALL;
        *out = MakeRenderbuffer(w, h, format, SamplesOf(ms, quality), GPU_USAGE_DEPTHSTENCIL);
        return GPU_OK;
    }
    int CreateOffscreenPlainSurface(uint32_t w, uint32_t h, uint32_t format, uint32_t pool, GpuSurface **out) override
    {
        *out = nullptr;
        // A format with neither a pixel size nor a block layout has no memory layout to allocate.
        // No device check is made, since this kind of surface lives in memory and uses no OpenGL.
        if (!GpuFormat_BytesPerPixel(format) && !GpuFormat_IsCompressed(format)) return GPU_ERR_INVALID_CALL;
        GpuSurface *s = Make<GpuSurface>(GPU_RES_SURFACE);
        s->desc = GpuSurfaceDesc{format, 0, pool, 0, w, h};
        s->type = GPU_SURFACE_MEMORY;
        s->texture = nullptr;
        s->memory.assign((size_t)GpuFormat_RowBytes(format, w) * GpuFormat_RowCount(format, h), 0);
        *out = s;
        return GPU_OK;
    }
    int LockSurface(GpuSurface *s, const GpuRect *rect, GpuLockedBox *out, uint32_t flags) override
    {
        if (!s) return GPU_ERR_INVALID_CALL;
        // A surface that stands for a texture level shares the texture's lock, so a write through
        // either ends in the same upload. Renderbuffer surfaces have no memory and cannot be
        // locked; GetRenderTargetData is the way to read them.
        if (s->type == GPU_SURFACE_TEXTURE) {
            int r = LockTexture(s->texture, s->face, s->level, rect, out, flags);
            return r;
        }
        if (s->type != GPU_SURFACE_MEMORY) return GPU_ERR_INVALID_CALL;
        uint32_t pitch = GpuFormat_RowBytes(s->desc.format, s->desc.width);
        uint8_t *bits = s->memory.data();
        // Moves to the rectangle's first pixel; the pitch stays that of the full surface. With
        // 4-byte pixels and a pitch of 256, left 3 and top 2 give 2 * 256 + 3 * 4 = 524 bytes.
        if (rect) bits += (size_t)rect->top * pitch + (size_t)rect->left * GpuFormat_BytesPerPixel(s->desc.format);
        out->bits = bits;
        out->rowPitch = (int32_t)pitch;
        out->slicePitch = 0;
        return GPU_OK;
    }
    int UnlockSurface(GpuSurface *s) override
    {
        if (!s) return GPU_ERR_INVALID_CALL;
        if (s->type == GPU_SURFACE_TEXTURE) return UnlockTexture(s->texture, s->face, s->level);
        return GPU_OK;
    }
    // The pointer picture becomes an SDL colour cursor: the window system
    // draws and moves it, so the position call has nothing to do.
    int SetCursorProperties(uint32_t hotX, uint32_t hotY, GpuSurface *s) override
    {
        if (!s || s->desc.format != GPU_FMT_A8R8G8B8) return GPU_ERR_INVALID_CALL;
        GpuLockedBox box{};
        // Locked for reading, so that the unlock of a texture-backed picture does not upload it
        // again.
        if (LockSurface(s, nullptr, &box, GPU_LOCK_READONLY) != GPU_OK) return GPU_ERR_INVALID_CALL;
        int w = (int)s->desc.width, h = (int)s->desc.height;
        SDL_Surface *pic = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (pic) {
            // Copied row by row, because SDL may pad its rows and the two pitches can then differ.
            // Both sides hold 32-bit pixels with alpha on top, so the bytes need no conversion.
            for (int y = 0; y < h; y++)
                std::memcpy((uint8_t *)pic->pixels + (size_t)y * pic->pitch, (const uint8_t *)box.bits + (size_t)y * box.rowPitch,
                            (size_t)w * 4);
        }
        UnlockSurface(s);
        if (!pic) return GPU_ERR_OUT_OF_MEMORY;
        SDL_Cursor *made = SDL_CreateColorCursor(pic, (int)hotX, (int)hotY);
        SDL_FreeSurface(pic);
        if (!made) return GPU_ERR_INVALID_CALL;
        // The new cursor becomes active before the old one is freed, as SDL would otherwise fall
        // back to its default pointer for a moment.
        SDL_SetCursor(made);
        if (cursor) SDL_FreeCursor(cursor);
        cursor = made;
        return GPU_OK;
    }
    void SetCursorPosition(int32_t, int32_t, uint32_t) override {}
    int ShowCursor(int show) override
    {
        // Reads the state before changing it, since the caller is told whether the pointer was
        // visible until now.
        int was = SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE;
        SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
        return was;
    }
    int StretchRect(GpuSurface *src, const GpuRect *sr, GpuSurface *dst, const GpuRect *dr, uint32_t filter) override
    {
        // Memory surfaces have no OpenGL image to attach, so this path refuses them on either
        // side.
        if (!device || !src || !dst || src->type == GPU_SURFACE_MEMORY || dst->type == GPU_SURFACE_MEMORY) return GPU_ERR_INVALID_CALL;
        Blit(src, sr, dst, dr, filter == GPU_TEXF_LINEAR ? GL_LINEAR : GL_NEAREST, 0);
        return GPU_OK;
    }
    void ReadPixels(GpuSurface *src, GpuSurface *dst)
    {
        GpuSurface *resolve = nullptr;
        GpuSurface *from = Resolved(src, &resolve);
        AttachColour(readFbo, GL_READ_FRAMEBUFFER, from);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, readFbo);
        GlFormat f = FormatOf(dst->desc.format);
        // Reads the area that both surfaces cover, starting at the top left. No flip is needed, as
        // rows are stored top first on both sides.
        uint32_t w = dst->desc.width < from->desc.width ? dst->desc.width : from->desc.width;
        uint32_t h = dst->desc.height < from->desc.height ? dst->desc.height : from->desc.height;
        // Makes OpenGL step by the destination's full width from row to row. Reading 640 pixels
        // into a surface 1024 wide then leaves the last 384 pixels of a row untouched, where
        // tightly packed rows would come out sheared. It goes back to 0 so that later read-backs
        // are not affected.
        glPixelStorei(GL_PACK_ROW_LENGTH, (GLint)dst->desc.width);
        glReadPixels(0, 0, (GLsizei)w, (GLsizei)h, f.format, f.type, dst->memory.data());
        glPixelStorei(GL_PACK_ROW_LENGTH, 0);
        if (resolve) Release(resolve);
        fboDirty = 1;
    }
    int GetRenderTargetData(GpuSurface *src, GpuSurface *dst) override
    {
        if (!device || !src || !dst || dst->type != GPU_SURFACE_MEMORY || src->type == GPU_SURFACE_MEMORY) return GPU_ERR_INVALID_CALL;
        // Formats without a client layout, such as the compressed ones, have a format of 0 and
        // cannot be the destination of glReadPixels.
        if (!FormatOf(dst->desc.format).format) return GPU_ERR_INVALID_CALL;
        ReadPixels(src, dst);
        return GPU_OK;
    }
    int GetFrontBufferData(int, GpuSurface *dst) override
    {
        if (!device || !backBuffer || !dst || dst->type != GPU_SURFACE_MEMORY) return GPU_ERR_INVALID_CALL;
        // The last presented frame is still in the back buffer (nothing is
        // drawn between a present and this read in the engine).
        ReadPixels(backBuffer, dst);
        return GPU_OK;
    }

    // ---------------------------------------------------------------- textures
    int MakeTexture(GLenum target, uint32_t w, uint32_t h, uint32_t d, uint32_t faces, uint32_t levels, uint32_t usage,
                    uint32_t format, uint32_t pool, GpuTexture **out)
    {
        *out = nullptr;
        // Makes a 2D, cube or volume texture with storage for each face and level, but no memory
        // copies yet; those appear at the first lock. On failure the caller gets null and an
        // error, and the half-made texture is released.
        GlFormat f = FormatOf(format);
        if (!device || !f.supported || format == GPU_FMT_P8 || !w || !h || !d) return GPU_ERR_INVALID_CALL;
        if ((usage & GPU_USAGE_RENDERTARGET) && !IsRenderTargetFormat(format)) return GPU_ERR_INVALID_CALL;
        // Counts the levels of a complete chain by halving the larger side down to 1: 256x64 gives
        // 9. A request for 0 levels, for more than that, or for generated mipmaps gets the full
        // chain.
        uint32_t full = 1;
        for (uint32_t m = w > h ? w : h; m > 1; m >>= 1) ++full;
        if (usage & GPU_USAGE_AUTOGENMIPMAP) levels = full;
        if (levels == 0 || levels > full) levels = full;
        GpuTexture *t = Make<GpuTexture>(GPU_RES_TEXTURE);
        t->target = target;
        t->width = w; t->height = h; t->depth = d; t->levels = levels; t->usage = usage; t->format = format;
        t->pool = pool; t->faces = faces;
        // Levels are numbered face by face: face * levels + level. In a cube texture with 5
        // levels, face 2 level 3 is entry 13. The lock and unlock calls use the same formula.
        t->data.resize((size_t)faces * levels);
        t->lockFlags.assign((size_t)faces * levels, 0);
        glGenTextures(1, &t->id);
        BindForUpdate(target, t->id);
        // Tells OpenGL where the chain ends. Its default expects levels down to 1x1, and a texture
        // with fewer would count as incomplete when sampled with mipmaps.
        glTexParameteri(target, GL_TEXTURE_MAX_LEVEL, (GLint)levels - 1);
        glTexParameteriv(target, GL_TEXTURE_SWIZZLE_RGBA, f.swizzle);
        glTexParameteri(target, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        for (uint32_t face = 0; face < faces; ++face) {
            // Allocates the levels with a null pointer, which reserves storage without filling it.
            // Compressed formats need the byte size up front, worked out from rows of blocks.
            for (uint32_t l = 0; l < levels; ++l) {
                GLsizei lw = (GLsizei)Dim(w, (int)l), lh = (GLsizei)Dim(h, (int)l), ld = (GLsizei)Dim(d, (int)l);
                if (target == GL_TEXTURE_3D) {
                    if (GpuFormat_IsCompressed(format))
                        glCompressedTexImage3D(target, (GLint)l, f.internal, lw, lh, ld, 0,
                                               (GLsizei)(GpuFormat_RowBytes(format, (uint32_t)lw) *
                                                         GpuFormat_RowCount(format, (uint32_t)lh) * (uint32_t)ld),
                                               nullptr);
                    else
                        glTexImage3D(target, (GLint)l, (GLint)f.internal, lw, lh, ld, 0, f.format, f.type, nullptr);
                    continue;
                }
                GLenum t2 = target == GL_TEXTURE_CUBE_MAP ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + face : GL_TEXTURE_2D;
                if (GpuFormat_IsCompressed(format))
                    glCompressedTexImage2D(t2, (GLint)l, f.internal, lw, lh, 0,
                                           (GLsizei)(GpuFormat_RowBytes(format, (uint32_t)lw) *
                                                     GpuFormat_RowCount(format, (uint32_t)lh)),
                                           nullptr);
                else
                    glTexImage2D(t2, (GLint)l, (GLint)f.internal, lw, lh, 0, f.format, f.type, nullptr);
            }
        }
        // Allocation failures show up just as an OpenGL error, so it is checked once after all
        // levels. Release then frees the texture name along with the record.
        if (glGetError() != GL_NO_ERROR) {
            Release(t);
            return GPU_ERR_OUT_OF_VIDEO_MEMORY;
        }
        *out = t;
        return GPU_OK;
    }
    int CreateTexture(uint32_t w, uint32_t h, uint32_t levels, uint32_t usage, uint32_t format, uint32_t pool,
                      GpuTexture **out) override
    {
        if (usage & GPU_USAGE_DEPTHSTENCIL) levels = 1;
        return MakeTexture(GL_TEXTURE_2D, w, h, 1, 1, levels, usage, format, pool, out);
    }
    int CreateCubeTexture(uint32_t edge, uint32_t levels, uint32_t usage, uint32_t format, uint32_t pool,
                          GpuTexture **out) override
    {
        return MakeTexture(GL_TEXTURE_CUBE_MAP, edge, edge, 1, 6, levels, usage, format, pool, out);
    }
    int CreateVolumeTexture(uint32_t w, uint32_t h, uint32_t d, uint32_t levels, uint32_t usage, uint32_t format,
                            uint32_t pool, GpuTexture **out) override
    {
        return MakeTexture(GL_TEXTURE_3D, w, h, d, 1, levels, usage, format, pool, out);
    }
    int GetSurfaceLevel(GpuTexture *t, int face, int level, GpuSurface **out) override
    {
        *out = nullptr;
        // Volume textures are refused because their levels are not single 2D images. For the
        // others each call makes a new surface record that points at the same level.
        if (!t || face < 0 || face >= (int)t->faces || level < 0 || level >= (int)t->levels || t->target == GL_TEXTURE_3D)
            return GPU_ERR_INVALID_CALL;
        GpuSurface *s = Make<GpuSurface>(GPU_RES_SURFACE);
        s->desc = GpuSurfaceDesc{t->format, t->usage & (GPU_USAGE_RENDERTARGET | GPU_USAGE_DEPTHSTENCIL), t->pool, 0,
                                 Dim(t->width, level), Dim(t->height, level)};
        s->type = GPU_SURFACE_TEXTURE;
        s->texture = t;
        // The surface keeps its texture alive; ReleaseResource gives this reference back when the
        // surface goes.
        t->refs++;
        s->face = face;
        s->level = level;
        *out = s;
        return GPU_OK;
    }
    int LockTexture(GpuTexture *t, int face, int level, const GpuRect *rect, GpuLockedBox *out, uint32_t flags) override
    {
        // Gives the caller a pointer into the memory copy of one level, creating or refilling that
        // copy when it is absent. UnlockTexture uploads the whole level, not just the locked
        // rectangle, so the pixels outside the rectangle have to be right as well; this is why a
        // lock without discard reads them back.
        if (!t || face < 0 || face >= (int)t->faces || level < 0 || level >= (int)t->levels) return GPU_ERR_INVALID_CALL;
        uint32_t w = Dim(t->width, level), h = Dim(t->height, level), d = t->target == GL_TEXTURE_3D ? Dim(t->depth, level) : 1;
        size_t i = (size_t)face * t->levels + (size_t)level;
        uint32_t row = GpuFormat_RowBytes(t->format, w), rows = GpuFormat_RowCount(t->format, h);
        auto &mem = t->data[i];
        if (mem.empty()) {
            mem.assign((size_t)row * rows * d, 0);
            // The copy was given back after the last upload: GL holds the
            // pixels, and a lock that keeps them reads them back.
            if ((t->lockFlags[i] & kLevelInGlOnly) && !(flags & GPU_LOCK_DISCARD)) ReadTextureLevel(t, face, level, &mem);
        }
        // Stores the caller's flags for the unlock and marks the level as locked with the top bit.
        // This overwrites kLevelInGlOnly, which no longer applies because the copy exists again.
        t->lockFlags[i] = flags | 0x80000000u;
        uint8_t *bits = mem.data();
        if (rect) {
            // Compressed levels are addressed in rows and columns of 4x4 blocks.
            int blocks = GpuFormat_IsCompressed(t->format);
            // For DXT1 at 8 bytes a block, a rectangle starting at left 16, top 8 begins in block
            // row 2 and 16 / 4 * 8 = 32 bytes into that row.
            uint32_t y = blocks ? (uint32_t)rect->top / 4 : (uint32_t)rect->top;
            uint32_t xBytes = blocks ? (uint32_t)rect->left / 4 * (t->format == GPU_FMT_DXT1 ? 8u : 16u)
                                     : (uint32_t)rect->left * GpuFormat_BytesPerPixel(t->format);
            bits += (size_t)y * row + xBytes;
        }
        out->bits = bits;
        out->rowPitch = (int32_t)row;
        out->slicePitch = (int32_t)(row * rows);
        return GPU_OK;
    }
    int UnlockTexture(GpuTexture *t, int face, int level) override
    {
        if (!t || face < 0 || face >= (int)t->faces || level < 0 || level >= (int)t->levels) return GPU_ERR_INVALID_CALL;
        size_t i = (size_t)face * t->levels + (size_t)level;
        uint32_t flags = t->lockFlags[i];
        t->lockFlags[i] = 0;
        // A level that was not locked, or was locked for reading, has nothing to upload. After a
        // read-only lock the memory copy stays, and the next lock uses it without asking OpenGL.
        if (!(flags & 0x80000000u) || (flags & GPU_LOCK_READONLY)) return GPU_OK;
        GlFormat f = FormatOf(t->format);
        GLsizei w = (GLsizei)Dim(t->width, level), h = (GLsizei)Dim(t->height, level);
        const uint8_t *data = t->data[i].data();
        BindForUpdate(t->target, t->id);
        if (t->target == GL_TEXTURE_3D) {
            GLsizei d = (GLsizei)Dim(t->depth, level);
            if (GpuFormat_IsCompressed(t->format))
                glCompressedTexSubImage3D(t->target, level, 0, 0, 0, w, h, d, f.internal, (GLsizei)t->data[i].size(), data);
            else
                glTexSubImage3D(t->target, level, 0, 0, 0, w, h, d, f.format, f.type, data);
        } else {
            GLenum t2 = t->target == GL_TEXTURE_CUBE_MAP ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + (GLenum)face : GL_TEXTURE_2D;
            if (GpuFormat_IsCompressed(t->format))
                glCompressedTexSubImage2D(t2, level, 0, 0, w, h, f.internal, (GLsizei)t->data[i].size(), data);
            else
                glTexSubImage2D(t2, level, 0, 0, w, h, f.format, f.type, data);
        }
        // The smaller levels are derived from level 0, so they are rebuilt when it changes. The
        // texture is still bound from the upload just above.
        if (level == 0 && (t->usage & GPU_USAGE_AUTOGENMIPMAP)) glGenerateMipmap(t->target);
        // Once uploaded the pixels live in GL: keeping a copy of every level
        // of every texture doubled their memory. Dynamic textures, locked
        // every frame, keep theirs.
        if (!(t->usage & GPU_USAGE_DYNAMIC)) {
            // Swapping with an empty vector returns the memory, where clear would keep it
            // reserved. The empty vector is also what LockTexture looks for, and the flag tells it
            // that OpenGL has the contents.
            std::vector<uint8_t>().swap(t->data[i]);
            t->lockFlags[i] = kLevelInGlOnly;
        }
        return GPU_OK;
    }
    // Fills `mem` (sized for the level) with the level's pixels as GL holds them.
    void ReadTextureLevel(GpuTexture *t, int face, int level, std::vector<uint8_t> *mem)
    {
        GlFormat f = FormatOf(t->format);
        BindForUpdate(t->target, t->id);
        const GLenum target =
            t->target == GL_TEXTURE_CUBE_MAP ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + (GLenum)face : t->target;
        if (GpuFormat_IsCompressed(t->format)) glGetCompressedTexImage(target, level, mem->data());
        else glGetTexImage(target, level, f.format, f.type, mem->data());
    }
    void GenerateMipSubLevels(GpuTexture *t) override
    {
        if (!t) return;
        BindForUpdate(t->target, t->id);
        glGenerateMipmap(t->target);
    }
    int SetTexture(int stage, GpuTexture *t) override
    {
        if (stage < 0 || stage >= 8) return GPU_ERR_INVALID_CALL;
        // Records the texture and takes a reference; binding waits until ApplySamplers at the next
        // draw, so several changes to a stage between draws cost one bind at most.
        if (t) t->refs++;
        if (textures[stage]) Release(textures[stage]);
        textures[stage] = t;
        return GPU_OK;
    }

    // ---------------------------------------------------------------- buffers
    template <class B> int LockBuffer(B *b, uint32_t offset, uint32_t size, void **out, uint32_t flags, GLenum target)
    {
        // The offset is tested first, so that the subtractions below cannot go under zero. For a
        // length of 100 and an offset of 60, size 0 means the remaining 40 bytes and a size of 50
        // is refused; adding offset and size instead could wrap around.
        if (!b || offset > b->length) return GPU_ERR_INVALID_CALL;
        if (size == 0) size = b->length - offset;
        if (size > b->length - offset) return GPU_ERR_INVALID_CALL;
        if (b->data.empty()) {
            b->data.assign(b->length, 0);
            // The copy was given back after the last upload: a lock that
            // keeps the contents reads them back from GL.
            if (b->inBackendOnly && !(flags & GPU_LOCK_DISCARD)) {
                glBindBuffer(target, b->id);
                glGetBufferSubData(target, 0, (GLsizeiptr)b->length, b->data.data());
            }
        }
        // Remembers the range for the unlock, which uploads just these bytes when the contents are
        // kept. The top bit of the flags marks the buffer as locked.
        b->lockOffset = offset;
        b->lockSize = size;
        b->lockFlags = flags | 0x80000000u;
        *out = b->data.data() + offset;
        return GPU_OK;
    }
    template <class B> int UnlockBuffer(B *b, GLenum target)
    {
        if (!b) return GPU_ERR_INVALID_CALL;
        uint32_t flags = b->lockFlags;
        b->lockFlags = 0;
        // As with textures, an unlock without a lock or after a read-only lock uploads nothing.
        if (!(flags & 0x80000000u) || (flags & GPU_LOCK_READONLY)) return GPU_OK;
        glBindBuffer(target, b->id);
        if (flags & GPU_LOCK_DISCARD) {
            // A discarded buffer gets fresh storage; draws still using the
            // old contents keep them.
            glBufferData(target, (GLsizeiptr)b->data.size(), b->data.data(), GL_DYNAMIC_DRAW);
        } else {
            glBufferSubData(target, b->lockOffset, b->lockSize, b->data.data() + b->lockOffset);
        }
        // Static geometry is filled once: GL holds it from here, and a copy
        // of every model's vertices and indices would stay resident for
        // nothing. Dynamic buffers, locked every frame, keep theirs.
        if (!(b->usage & GPU_USAGE_DYNAMIC)) {
            std::vector<uint8_t>().swap(b->data);
            b->inBackendOnly = true;
        }
        return GPU_OK;
    }
    int CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t, uint32_t, GpuVertexBuffer **out) override
    {
        *out = nullptr;
        if (!device || !length) return GPU_ERR_INVALID_CALL;
        GpuVertexBuffer *b = Make<GpuVertexBuffer>(GPU_RES_VERTEXBUFFER);
        b->length = length;
        b->usage = usage;
        b->lockFlags = 0;
        glGenBuffers(1, &b->id);
        glBindBuffer(GL_ARRAY_BUFFER, b->id);
        // Reserves storage without contents, which arrive with the first unlock. The usage hint
        // tells the driver whether to expect frequent rewriting.
        glBufferData(GL_ARRAY_BUFFER, length, nullptr, (usage & GPU_USAGE_DYNAMIC) ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
        *out = b;
        return GPU_OK;
    }
    int LockVertexBuffer(GpuVertexBuffer *b, uint32_t offset, uint32_t size, void **out, uint32_t flags) override
    {
        return LockBuffer(b, offset, size, out, flags, GL_ARRAY_BUFFER);
    }
    int UnlockVertexBuffer(GpuVertexBuffer *b) override { return UnlockBuffer(b, GL_ARRAY_BUFFER); }
    int CreateIndexBuffer(uint32_t length, uint32_t usage, uint32_t format, uint32_t, GpuIndexBuffer **out) override
    {
        *out = nullptr;
        if (!device || !length || (format != GPU_FMT_INDEX16 && format != GPU_FMT_INDEX32)) return GPU_ERR_INVALID_CALL;
        GpuIndexBuffer *b = Make<GpuIndexBuffer>(GPU_RES_INDEXBUFFER);
        b->length = length;
        b->usage = usage;
        b->format = format;
        b->lockFlags = 0;
        glGenBuffers(1, &b->id);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b->id);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, length, nullptr, (usage & GPU_USAGE_DYNAMIC) ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
        *out = b;
        return GPU_OK;
    }
    int LockIndexBuffer(GpuIndexBuffer *b, uint32_t offset, uint32_t size, void **out, uint32_t flags) override
    {
        return LockBuffer(b, offset, size, out, flags, GL_ELEMENT_ARRAY_BUFFER);
    }
    int UnlockIndexBuffer(GpuIndexBuffer *b) override { return UnlockBuffer(b, GL_ELEMENT_ARRAY_BUFFER); }
    int SetStreamSource(int stream, GpuVertexBuffer *b, uint32_t offset, uint32_t stride) override
    {
        if (stream < 0 || stream >= 8) return GPU_ERR_INVALID_CALL;
        if (b) b->refs++;
        // Drops the old buffer after the new one has its reference. The attribute pointers are not
        // touched here; Prepare compares each slot's source and moves those that differ.
        if (streams[stream].buffer) Release(streams[stream].buffer);
        streams[stream] = Stream{b, offset, stride};
        return GPU_OK;
    }
    int SetIndices(GpuIndexBuffer *b) override
    {
        if (b) b->refs++;
        if (indices) Release(indices);
        indices = b;
        return GPU_OK;
    }

    int CreateVertexDeclaration(const GpuVertexElement *e, GpuVertexDecl **out) override
    {
        GpuVertexDecl *d = Make<GpuVertexDecl>(GPU_RES_VERTEXDECL);
        // Copies the elements up to the end marker, recognised by stream 0xFF, which is not
        // stored. A null list gives a declaration without elements.
        for (; e && e->stream != 0xFF; ++e) d->elements.push_back(*e);
        *out = d;
        return GPU_OK;
    }
    int SetVertexDeclaration(GpuVertexDecl *d) override
    {
        if (d) d->refs++;
        if (decl) Release(decl);
        decl = d;
        // A declaration and a fixed vertex format replace one another: this clears the code, and
        // SetFVF drops the declaration. Prepare can thus decide by decl alone.
        fvf = 0;
        return GPU_OK;
    }
    int SetFVF(uint32_t f) override
    {
        if (decl) Release(decl);
        decl = nullptr;
        fvf = f;
        return GPU_OK;
    }

    // ---------------------------------------------------------------- shaders
    GLuint Compile(GLenum kind, const std::string &text)
    {
        // Compiles one shader text and returns its name, or 0 after printing the compiler's log.
        // Callers in GetProgram store even a 0 in their maps, so the same text is not compiled and
        // reported again.
        GLuint id = glCreateShader(kind);
        const char *src = text.c_str();
        glShaderSource(id, 1, &src, nullptr);
        glCompileShader(id);
        GLint ok = 0;
        glGetShaderiv(id, GL_COMPILE_STATUS, &ok);
        if (!ok) {
            char log[2048];
            glGetShaderInfoLog(id, sizeof log, nullptr, log);
            fprintf(stderr, "OpenGL device: shader does not compile:\n%s\n", log);
            glDeleteShader(id);
            return 0;
        }
        return id;
    }
    int CreateShader(int vertex, const void *code, uint32_t size, GpuShader **out)
    {
        *out = nullptr;
        if (!device || !code || !size) return GPU_ERR_INVALID_CALL;
        std::string text = vertex ? GpuGlSource_Vertex((const char *)code, size)
                                  : GpuGlSource_Fragment((const char *)code, size, 0);
        GLuint id = Compile(vertex ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER, text);
        if (!id) return GPU_ERR_INVALID_CALL;
        GpuShader *s = Make<GpuShader>(vertex ? GPU_RES_VERTEXSHADER : GPU_RES_PIXELSHADER);
        s->id = id;
        // The engine's text is kept for pixel shaders, because GetProgram builds further variants
        // of it with the alpha test and fog fixed. Vertex shaders have a single form and need no
        // copy.
        if (!vertex) pixelBodies[s] = std::string((const char *)code, size);
        *out = s;
        return GPU_OK;
    }
    int CreateVertexShader(const void *code, uint32_t size, GpuShader **out) override
    {
        return CreateShader(1, code, size, out);
    }
    int CreatePixelShader(const void *code, uint32_t size, GpuShader **out) override
    {
        return CreateShader(0, code, size, out);
    }
    // Programs upload the constants again when their version moves on.
    int SetVertexShaderConstantF(int first, const float *data, int count) override
    {
        if (!data) return GPU_ERR_INVALID_CALL;
        int r = GpuDeviceState::SetVertexShaderConstantF(first, data, count);
        if (r == GPU_OK) constantsVersion++;
        return r;
    }
    int SetVertexShaderConstantI(int first, const int32_t *data, int count) override
    {
        int r = GpuDeviceState::SetVertexShaderConstantI(first, data, count);
        if (r == GPU_OK) intConstantsVersion++;
        return r;
    }
    int SetPixelShaderConstantF(int first, const float *data, int count) override
    {
        if (!data) return GPU_ERR_INVALID_CALL;
        int r = GpuDeviceState::SetPixelShaderConstantF(first, data, count);
        if (r == GPU_OK) pixelConstantsVersion++;
        return r;
    }

    // ---------------------------------------------------------------- states
    int SetRenderState(uint32_t state, uint32_t value) override
    {
        // Compared before the base class stores the new value. Setting a state to what it already
        // holds is common in engines and leaves rsDirty alone, so the next draw skips the
        // comparison of states. The bound is tested first to keep the array read in range.
        const bool same = state < GPU_RENDER_STATE_COUNT && rs[state] == value;
        int r = GpuDeviceState::SetRenderState(state, value);
        if (r == GPU_OK && !same) rsDirty = 1;
        return r;
    }
    int SetScissorRect(const GpuRect *rect) override
    {
        int r = GpuDeviceState::SetScissorRect(rect);
        if (r == GPU_OK) rsDirty = 1;
        return r;
    }
    int SetSamplerState(int sampler, uint32_t type, uint32_t value) override
    {
        int r = GpuDeviceState::SetSamplerState(sampler, type, value);
        if (r == GPU_OK) samplerDirty[sampler] = 1;
        return r;
    }
    // Finds the matrix a transform code refers to, or null for a code this device does not keep.
    // SetTransform and GetTransform share it, so both accept the same codes.
    float *TransformSlot(uint32_t which)
    {
        if (which == GPU_TS_WORLD) return world;
        if (which == GPU_TS_VIEW) return view;
        if (which == GPU_TS_PROJECTION) return proj;
        if (which >= GPU_TS_TEXTURE0 && which < GPU_TS_TEXTURE0 + 8) return texMatrix[which - GPU_TS_TEXTURE0];
        return nullptr;
    }
    int SetTransform(uint32_t which, const float *m) override
    {
        float *slot = TransformSlot(which);
        if (!slot || !m) return GPU_ERR_INVALID_CALL;
        memcpy(slot, m, 64);
        return GPU_OK;
    }
    int GetTransform(uint32_t which, float *out) override
    {
        float *slot = TransformSlot(which);
        if (!slot || !out) return GPU_ERR_INVALID_CALL;
        memcpy(out, slot, 64);
        return GPU_OK;
    }
    int SetMaterial(const GpuMaterial *m) override
    {
        if (!m) return GPU_ERR_INVALID_CALL;
        return GpuDeviceState::SetMaterial(m);
    }
    int SetLight(int index, const GpuLight *l) override
    {
        if (index < 0 || index >= 8 || !l) return GPU_ERR_INVALID_CALL;
        // Stored in the engine's own space and sent at draw time, when UploadFixedVertex moves it
        // to view space. A light set before the view matrix therefore still uses the matrix
        // current at the draw.
        lights[index] = *l;
        return GPU_OK;
    }
    int LightEnable(int index, int enable) override
    {
        if (index < 0 || index >= 8) return GPU_ERR_INVALID_CALL;
        lightOn[index] = enable ? 1 : 0;
        return GPU_OK;
    }

    // ---------------------------------------------------------------- programs
    GLint Loc(GLuint p, const char *name) { return glGetUniformLocation(p, name); }

    // The key of the specialised combiner for the stage states and
    // textures now set.
    GpuGlFixedKey FixedKeyNow(uint32_t kinds) const
    {
        GpuGlStageState st[8];
        for (int i = 0; i < 8; ++i) {
            const uint32_t *t = tss[i];
            st[i] = GpuGlStageState{t[GPU_TSS_COLOROP], t[GPU_TSS_COLORARG1], t[GPU_TSS_COLORARG2], t[GPU_TSS_COLORARG0],
                                    t[GPU_TSS_ALPHAOP], t[GPU_TSS_ALPHAARG1], t[GPU_TSS_ALPHAARG2], t[GPU_TSS_ALPHAARG0],
                                    t[GPU_TSS_RESULTARG], textures[i] ? (int)((kinds >> (2 * i)) & 3) : -1};
        }
        return GpuGlSource_FixedKey(st, rs[GPU_RS_SPECULARENABLE] ? 1 : 0);
    }

    // Returns the program for the current shaders and states, building it on first use, or null
    // when it cannot be built. States that a general shader would test per vertex or pixel are
    // made part of the key and fixed in the shader text instead. In the general mode they stay
    // uniforms, which means fewer programs with more work in each.
    Program *GetProgram(uint32_t kinds, const GpuGlVertexKey &vertexStates)
    {
        ProgramKey key{vs, ps, generalFixed, 0u, {}, {}, {}};
        if (!ps) {
            // The general combiner depends just on the sampler kinds; the specialised one on the
            // full stage setup. The other field stays zero so that equal draws give equal keys.
            if (generalFixed) key.kinds = kinds;
            else key.fixed = FixedKeyNow(kinds);
        }
        if (!generalFixed)
            key.tail = GpuGlSource_TailKey(rs[GPU_RS_ALPHATESTENABLE] ? 1 : 0, rs[GPU_RS_ALPHAFUNC],
                                           rs[GPU_RS_FOGENABLE] ? 1 : 0, rs[GPU_RS_FOGTABLEMODE]);
        // A draw that writes no colour and refuses no pixel (a depth or
        // stencil pass) needs no combiner: its colour goes nowhere, so the
        // stages, their texture reads and the fog are left out.
        if (!ps && !generalFixed && (rs[GPU_RS_COLORWRITEENABLE] & 0xF) == 0 && key.tail.alphaFunc == 0) {
            key.fixed = GpuGlFixedKey{};
            key.tail.fog = GPU_GL_FOG_OFF;
        }
        // The vertex shader is built for the outputs the pixel side reads:
        // a pixel shader may read any of them, a stage combiner only the
        // coordinates of the stages that sample and the fog factor when its
        // tail fogs with it.
        if (!vs && !generalFixed) {
            // Starts from the full set for a pixel shader, whose reads are not analysed. For a
            // combiner, one bit is set per stage that samples: with textures on stages 0 and 2,
            // coordsRead is 1 + 4 = 5. Outputs nobody reads can then be left out, and draws that
            // differ just in those share a vertex shader.
            uint32_t coordsRead = 0xFFu;
            int fogRead = 1;
            if (!ps) {
                coordsRead = 0;
                for (int i = 0; i < key.fixed.stageCount; ++i)
                    if (key.fixed.stages[i].texture) coordsRead |= 1u << i;
                fogRead = key.tail.fog == GPU_GL_FOG_VERTEX ? 1 : 0;
            }
            key.vertex = GpuGlSource_VertexKey(vertexStates, coordsRead, fogRead);
        }
        auto it = programs.find(key);
        // A stored program with id 0 is an earlier failure and is answered with null, without
        // another attempt.
        if (it != programs.end()) return it->second.id ? &it->second : nullptr;
        // Timing starts after the lookup, so the statistics count compiling and linking and not
        // the ordinary draws that find their program.
        const uint64_t t0 = SDL_GetPerformanceCounter();
        // Picks the vertex shader: the engine's if one is set, else the one general shader, else a
        // specialised one. The built-in ones are kept in their own maps, as many programs can
        // share them.
        GLuint vid = vs ? vs->id : 0;
        if (!vid && generalFixed) {
            if (!fixedVs) fixedVs = Compile(GL_VERTEX_SHADER, GpuGlSource_Vertex(nullptr, 0));
            vid = fixedVs;
        } else if (!vid) {
            auto v = specialisedVs.find(key.vertex);
            if (v == specialisedVs.end()) {
                v = specialisedVs.emplace(key.vertex, Compile(GL_VERTEX_SHADER, GpuGlSource_FixedVertex(key.vertex))).first;
                stats.specialisedVertexShaders++;
            }
            vid = v->second;
        }
        GLuint fid = ps ? ps->id : 0;
        // With specialised shaders on, an engine pixel shader is not linked as created but in a
        // variant that ends with the current tail. The variant is built on the first draw that
        // needs this pairing.
        if (ps && !generalFixed) {
            auto f = pixelTails.find({ps, key.tail});
            if (f == pixelTails.end()) {
                auto body = pixelBodies.find(ps);
                const GLuint id = body == pixelBodies.end() ? 0
                                  : Compile(GL_FRAGMENT_SHADER, GpuGlSource_Fragment(body->second.data(),
                                                                                     (uint32_t)body->second.size(), key.tail));
                f = pixelTails.emplace(std::make_pair(ps, key.tail), id).first;
            }
            fid = f->second;
        } else if (!fid && generalFixed) {
            auto f = fixedPs.find(key.kinds);
            if (f == fixedPs.end()) {
                f = fixedPs.emplace(key.kinds, Compile(GL_FRAGMENT_SHADER, GpuGlSource_Fragment(nullptr, 0, key.kinds))).first;
                stats.generalShaders++;
            }
            fid = f->second;
        } else if (!fid) {
            const SpecialisedKey sk{key.fixed, key.tail};
            auto f = specialisedPs.find(sk);
            if (f == specialisedPs.end()) {
                f = specialisedPs.emplace(sk, Compile(GL_FRAGMENT_SHADER, GpuGlSource_FixedFragment(key.fixed, key.tail))).first;
                stats.specialisedShaders++;
            }
            fid = f->second;
        }
        // Stays empty, with an id of 0, when a shader is absent or the link fails, and is stored
        // all the same. The shader objects are not deleted after linking, since other programs may
        // use them.
        Program pr{};
        if (vid && fid) {
            GLuint p = glCreateProgram();
            glAttachShader(p, vid);
            glAttachShader(p, fid);
            glLinkProgram(p);
            GLint ok = 0;
            glGetProgramiv(p, GL_LINK_STATUS, &ok);
            if (!ok) {
                char log[2048];
                glGetProgramInfoLog(p, sizeof log, nullptr, log);
                fprintf(stderr, "OpenGL device: shaders do not link:\n%s\n", log);
                glDeleteProgram(p);
            } else {
                pr.id = p;
            }
        }
        if (pr.id) {
            GLuint p = pr.id;
            // Looks up the uniforms once, since asking by name at each draw is slow. Names a
            // shader does not have, or that the compiler removed, give -1.
            pr.c = Loc(p, "c"); pr.ic = Loc(p, "ic"); pr.pc = Loc(p, "pc"); pr.vp = Loc(p, "tw_vp"); pr.vpOrigin = Loc(p, "tw_vpOrigin");
            pr.alpha = Loc(p, "tw_alpha"); pr.fog = Loc(p, "tw_fog"); pr.fog2 = Loc(p, "tw_fog2"); pr.fogColor = Loc(p, "tw_fogColor");
            pr.world = Loc(p, "ff_world"); pr.view = Loc(p, "ff_view"); pr.proj = Loc(p, "ff_proj"); pr.flags = Loc(p, "ff_flags");
            pr.fogMode = Loc(p, "ff_fogMode"); pr.fogParams = Loc(p, "ff_fogParams");
            pr.matDiffuse = Loc(p, "ff_matDiffuse"); pr.matAmbient = Loc(p, "ff_matAmbient"); pr.matSpecular = Loc(p, "ff_matSpecular");
            pr.matEmissive = Loc(p, "ff_matEmissive"); pr.matPower = Loc(p, "ff_matPower"); pr.matSource = Loc(p, "ff_matSource");
            pr.ambient = Loc(p, "ff_ambient"); pr.lightCount = Loc(p, "ff_lightCount"); pr.lightType = Loc(p, "ff_lightType");
            pr.lightDiffuse = Loc(p, "ff_lightDiffuse"); pr.lightSpecular = Loc(p, "ff_lightSpecular");
            pr.lightAmbient = Loc(p, "ff_lightAmbient"); pr.lightPos = Loc(p, "ff_lightPos"); pr.lightDir = Loc(p, "ff_lightDir");
            pr.lightAtt = Loc(p, "ff_lightAtt"); pr.lightSpot = Loc(p, "ff_lightSpot"); pr.texIndex = Loc(p, "ff_texIndex");
            pr.texDims = Loc(p, "ff_texDims"); pr.texTransform = Loc(p, "ff_texTransform"); pr.texMatrix = Loc(p, "ff_texMatrix");
            pr.tfactor = Loc(p, "ff_tfactor"); pr.stage = Loc(p, "ff_stage"); pr.colorArgs = Loc(p, "ff_colorArgs");
            pr.alphaArgs = Loc(p, "ff_alphaArgs"); pr.specular = Loc(p, "ff_specular");
            // glUniform calls act on the program in use, so it is made current before its samplers
            // are set.
            glUseProgram(p);
            // Ties sampler s0 to unit 0, s1 to unit 1 and so on. These links are part of the
            // program and hold for its life, so draws do not send them.
            for (int i = 0; i < 8; ++i) {
                char name[8];
                snprintf(name, sizeof name, "s%d", i);
                GLint l = Loc(p, name);
                if (l >= 0) glUniform1i(l, i);
            }
        }
        // Map nodes do not move when others are added, so the returned pointer stays good until
        // this entry is erased.
        auto res = programs.emplace(key, pr);
        stats.programs++;
        stats.buildMicroseconds +=
            (SDL_GetPerformanceCounter() - t0) * 1000000ull / SDL_GetPerformanceFrequency();
        return pr.id ? &res.first->second : nullptr;
    }

    // ---------------------------------------------------------------- uniforms
    // True when the location already holds these bytes (or is not used);
    // else records them for the caller to send.
    static bool Unchanged(Program *p, GLint loc, const void *data, size_t bytes)
    {
        // A uniform the shader does not use counts as unchanged, which lets callers send their
        // values without looking at the locations.
        if (loc < 0) return true;
        // The record grows to the highest location seen. An array is kept as one entry under its
        // first location, so it is compared and sent as a whole.
        if ((size_t)loc >= p->sent.size()) p->sent.resize((size_t)loc + 1);
        std::string &last = p->sent[(size_t)loc];
        // Bytes are compared, not numbers, so the test works for ints, floats and matrices alike.
        // A value of a different length, such as the empty string of the first use, counts as
        // changed.
        if (last.size() == bytes && memcmp(last.data(), data, bytes) == 0) return true;
        last.assign((const char *)data, bytes);
        return false;
    }
    // This helper and those after it send a value just when Unchanged finds a difference. They
    // need the program to be in use. Calling glUniform directly on these locations would leave the
    // record wrong and could suppress a later update.
    static void Send1i(Program *p, GLint loc, GLint v)
    {
        if (!Unchanged(p, loc, &v, sizeof v)) glUniform1i(loc, v);
    }
    static void Send1f(Program *p, GLint loc, float v)
    {
        if (!Unchanged(p, loc, &v, sizeof v)) glUniform1f(loc, v);
    }
    static void Send4i(Program *p, GLint loc, GLint a, GLint b, GLint c, GLint d)
    {
        const GLint v[4] = {a, b, c, d};
        if (!Unchanged(p, loc, v, sizeof v)) glUniform4iv(loc, 1, v);
    }
    static void Send4f(Program *p, GLint loc, float a, float b, float c, float d)
    {
        const float v[4] = {a, b, c, d};
        if (!Unchanged(p, loc, v, sizeof v)) glUniform4fv(loc, 1, v);
    }
    static void Send1iv(Program *p, GLint loc, GLsizei n, const GLint *v)
    {
        if (!Unchanged(p, loc, v, sizeof *v * (size_t)n)) glUniform1iv(loc, n, v);
    }
    static void Send4iv(Program *p, GLint loc, GLsizei n, const GLint *v)
    {
        if (!Unchanged(p, loc, v, 4 * sizeof *v * (size_t)n)) glUniform4iv(loc, n, v);
    }
    static void Send4fv(Program *p, GLint loc, GLsizei n, const float *v)
    {
        if (!Unchanged(p, loc, v, 4 * sizeof *v * (size_t)n)) glUniform4fv(loc, n, v);
    }
    static void SendMatrix4fv(Program *p, GLint loc, GLsizei n, const float *v)
    {
        // The matrices are row-major for row vectors and are sent without transposing. OpenGL
        // reads the rows as columns, so the shader's matrix times column vector gives the same
        // result as the engine's row vector times matrix.
        if (!Unchanged(p, loc, v, 16 * sizeof *v * (size_t)n)) glUniformMatrix4fv(loc, n, GL_FALSE, v);
    }

    // Row-vector point / direction through a row-major matrix.
    static void MulPoint(const float *p, const float *m, float *out)
    {
        // Elements 12 to 14 hold the translation. With an identity matrix moved by 5 in m[12], the
        // point (1, 2, 3) becomes (6, 2, 3); MulDir leaves that part out, as directions do not
        // move.
        for (int j = 0; j < 3; ++j) out[j] = p[0] * m[j] + p[1] * m[4 + j] + p[2] * m[8 + j] + m[12 + j];
    }
    static void MulDir(const float *p, const float *m, float *out)
    {
        for (int j = 0; j < 3; ++j) out[j] = p[0] * m[j] + p[1] * m[4 + j] + p[2] * m[8 + j];
    }

    // The states that choose the fixed-function vertex pipeline's paths.
    GpuGlVertexKey VertexStatesNow(const std::vector<GpuVertexElement> &elements, bool pretransformed) const
    {
        GpuGlVertexKey v;
        // Zeroes the unused entries too, such as the light types beyond lightCount. The result is
        // part of the program key, and leftover values would make equal states look different.
        memset(&v, 0, sizeof v);
        int flags = pretransformed ? 1 : 0;
        for (int &d : v.texDims) d = 2;
        for (auto &e : elements) {
            // Collects the yes-or-no choices as bits: 1 pretransformed, 2 lighting, 4 a normal
            // present, 8 and 16 the two vertex colours, 32 and up the render states below. A lit,
            // untransformed vertex with normal and diffuse colour gives 2 + 4 + 8 = 14.
            if (e.usage == GPU_DECLUSAGE_NORMAL) flags |= 4;
            if (e.usage == GPU_DECLUSAGE_COLOR && e.usageIndex == 0) flags |= 8;
            if (e.usage == GPU_DECLUSAGE_COLOR && e.usageIndex == 1) flags |= 16;
            // Relies on the float type codes running in order from one float to four, so that the
            // code plus one is the component count. Other types, and sets the vertex does not
            // have, count as 2.
            if (e.usage == GPU_DECLUSAGE_TEXCOORD && e.usageIndex < 8)
                v.texDims[e.usageIndex] = e.type <= GPU_DECLTYPE_FLOAT4 ? (int32_t)e.type + 1 : 2;
        }
        if (rs[GPU_RS_LIGHTING]) flags |= 2;
        if (rs[GPU_RS_NORMALIZENORMALS]) flags |= 32;
        if (rs[GPU_RS_COLORVERTEX]) flags |= 64;
        if (rs[GPU_RS_SPECULARENABLE]) flags |= 128;
        if (rs[GPU_RS_LOCALVIEWER]) flags |= 256;
        if (rs[GPU_RS_RANGEFOGENABLE]) flags |= 512;
        v.flags = flags;
        // The vertex shader computes fog just when fog is on and no per-pixel table mode is
        // chosen; otherwise it is 0.
        v.fogMode = rs[GPU_RS_FOGENABLE] && rs[GPU_RS_FOGTABLEMODE] == GPU_FOG_NONE ? (int32_t)rs[GPU_RS_FOGVERTEXMODE] : 0;
        v.matSource[0] = (int32_t)rs[GPU_RS_DIFFUSEMATERIALSOURCE];
        v.matSource[1] = (int32_t)rs[GPU_RS_SPECULARMATERIALSOURCE];
        v.matSource[2] = (int32_t)rs[GPU_RS_AMBIENTMATERIALSOURCE];
        v.matSource[3] = (int32_t)rs[GPU_RS_EMISSIVEMATERIALSOURCE];
        // Packs the types of the enabled lights to the front. UploadFixedVertex walks the lights
        // in the same order, so entry n means the same light in both.
        for (int i = 0; i < 8; ++i)
            if (lightOn[i]) v.lightType[v.lightCount++] = (int32_t)lights[i].type;
        for (int i = 0; i < 8; ++i) {
            v.texIndex[i] = (int32_t)tss[i][GPU_TSS_TEXCOORDINDEX];
            v.texTransform[i] = (int32_t)tss[i][GPU_TSS_TEXTURETRANSFORMFLAGS];
        }
        return v;
    }

    void UploadFixedVertex(Program *p, const GpuGlVertexKey &v)
    {
        // A shader built for these states has them as constants (no
        // location); the general one reads them here.
        Send1i(p, p->flags, v.flags);
        Send1i(p, p->fogMode, v.fogMode);
        // These render states hold the bit pattern of a float in an integer slot. The bits are
        // reinterpreted, not converted: 0x3F800000 means 1.0.
        Send4f(p, p->fogParams, std::bit_cast<float>(rs[GPU_RS_FOGSTART]), std::bit_cast<float>(rs[GPU_RS_FOGEND]),
                    std::bit_cast<float>(rs[GPU_RS_FOGDENSITY]), 0.0f);
        SendMatrix4fv(p, p->world, 1, world);
        SendMatrix4fv(p, p->view, 1, view);
        SendMatrix4fv(p, p->proj, 1, proj);
        Send4fv(p, p->matDiffuse, 1, &material.diffuse.r);
        Send4fv(p, p->matAmbient, 1, &material.ambient.r);
        Send4fv(p, p->matSpecular, 1, &material.specular.r);
        Send4fv(p, p->matEmissive, 1, &material.emissive.r);
        Send1f(p, p->matPower, material.power);
        Send4iv(p, p->matSource, 1, v.matSource);
        float amb[4];
        ArgbToFloats(rs[GPU_RS_AMBIENT], amb);
        Send4fv(p, p->ambient, 1, amb);
        Send1i(p, p->lightCount, v.lightCount);
        Send1iv(p, p->lightType, 8, v.lightType);
        Send1iv(p, p->texIndex, 8, v.texIndex);
        Send1iv(p, p->texDims, 8, v.texDims);
        Send1iv(p, p->texTransform, 8, v.texTransform);
        SendMatrix4fv(p, p->texMatrix, 8, &texMatrix[0][0]);
        // Shaders without lighting have no light to send.
        if (p->lightDiffuse < 0 && p->lightSpecular < 0 && p->lightAmbient < 0 && p->lightPos < 0 && p->lightDir < 0 &&
            p->lightAtt < 0 && p->lightSpot < 0)
            return;
        int count = 0;
        float diffuse[32] = {}, specular[32] = {}, ambient[32] = {}, pos[32] = {}, dir[32] = {}, att[32] = {}, spot[32] = {};
        for (int i = 0; i < 8; ++i) {
            // Switched-off lights are left out and the rest move up. With lights 1 and 4 on, they
            // fill entries 0 and 1 of each array, four floats apart. Entries beyond count stay
            // zero.
            if (!lightOn[i]) continue;
            const GpuLight &l = lights[i];
            memcpy(diffuse + 4 * count, &l.diffuse, 16);
            memcpy(specular + 4 * count, &l.specular, 16);
            memcpy(ambient + 4 * count, &l.ambient, 16);
            // Positions and directions go to the shader in view space, so the move is made once
            // per light here and not per vertex.
            MulPoint(l.position, view, pos + 4 * count);
            float d[3];
            MulDir(l.direction, view, d);
            float len = sqrtf(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
            // Normalises the direction. A zero-length one, as a point light may have, stays zero
            // where a division would give NaN.
            for (int k = 0; k < 3; ++k) dir[4 * count + k] = len > 0 ? d[k] / len : 0.0f;
            att[4 * count] = l.range;
            att[4 * count + 1] = l.attenuation0;
            att[4 * count + 2] = l.attenuation1;
            att[4 * count + 3] = l.attenuation2;
            spot[4 * count] = l.falloff;
            // The cone angles are full angles, so half of each is used, as a cosine that the
            // shader can compare with a dot product. A cone of 60 degrees gives cos 30 = 0.866.
            spot[4 * count + 1] = cosf(l.theta * 0.5f);
            spot[4 * count + 2] = cosf(l.phi * 0.5f);
            ++count;
        }
        Send4fv(p, p->lightDiffuse, 8, diffuse);
        Send4fv(p, p->lightSpecular, 8, specular);
        Send4fv(p, p->lightAmbient, 8, ambient);
        Send4fv(p, p->lightPos, 8, pos);
        Send4fv(p, p->lightDir, 8, dir);
        Send4fv(p, p->lightAtt, 8, att);
        Send4fv(p, p->lightSpot, 8, spot);
    }

    void UploadFixedPixel(Program *p)
    {
        float tf[4];
        ArgbToFloats(rs[GPU_RS_TEXTUREFACTOR], tf);
        Send4fv(p, p->tfactor, 1, tf);
        // The eight stages go out as three arrays of four ints: operations with a texture flag,
        // colour arguments, alpha arguments. Stage 2 occupies elements 8 to 11. A specialised
        // combiner has the stages built in and no locations for these, so the sends do nothing
        // there.
        GLint stage[32], colour[32], alpha[32];
        for (int i = 0; i < 8; ++i) {
            stage[4 * i] = (GLint)tss[i][GPU_TSS_COLOROP];
            stage[4 * i + 1] = (GLint)tss[i][GPU_TSS_ALPHAOP];
            stage[4 * i + 2] = (GLint)tss[i][GPU_TSS_RESULTARG];
            stage[4 * i + 3] = textures[i] ? 1 : 0;
            colour[4 * i] = (GLint)tss[i][GPU_TSS_COLORARG1];
            colour[4 * i + 1] = (GLint)tss[i][GPU_TSS_COLORARG2];
            colour[4 * i + 2] = (GLint)tss[i][GPU_TSS_COLORARG0];
            colour[4 * i + 3] = 0;
            alpha[4 * i] = (GLint)tss[i][GPU_TSS_ALPHAARG1];
            alpha[4 * i + 1] = (GLint)tss[i][GPU_TSS_ALPHAARG2];
            alpha[4 * i + 2] = (GLint)tss[i][GPU_TSS_ALPHAARG0];
            alpha[4 * i + 3] = 0;
        }
        Send4iv(p, p->stage, 8, stage);
        Send4iv(p, p->colorArgs, 8, colour);
        Send4iv(p, p->alphaArgs, 8, alpha);
        Send1i(p, p->specular, rs[GPU_RS_SPECULARENABLE] ? 1 : 0);
    }

    // ---------------------------------------------------------------- drawing
    // The OpenGL states the render states ask for.
    GlStates WantedStates() const
    {
        // Starts from what was last sent, so values skipped below because their test is off equal
        // the cached ones and cause no calls.
        GlStates w = applied;
        // A depth test that passes every pixel and writes nothing is no test:
        // with it off, the rasteriser may drop what an opaque draw covers.
        const bool depthIdle = rs[GPU_RS_ZFUNC] == GPU_CMP_ALWAYS && !rs[GPU_RS_ZWRITEENABLE];
        w.depthTest = rs[GPU_RS_ZENABLE] && !depthIdle ? GL_TRUE : GL_FALSE;
        w.depthMask = rs[GPU_RS_ZWRITEENABLE] ? GL_TRUE : GL_FALSE;
        w.depthFunc = CompareOf(rs[GPU_RS_ZFUNC]);
        w.blend = rs[GPU_RS_ALPHABLENDENABLE] ? GL_TRUE : GL_FALSE;
        w.blendSrc = BlendOf(rs[GPU_RS_SRCBLEND]);
        w.blendDst = BlendOf(rs[GPU_RS_DESTBLEND]);
        w.blendOp = BlendOpOf(rs[GPU_RS_BLENDOP]);
        // Without separate alpha blending, alpha blends as the colour does.
        const bool separate = rs[GPU_RS_SEPARATEALPHABLENDENABLE] != 0;
        w.blendSrcAlpha = separate ? BlendOf(rs[GPU_RS_SRCBLENDALPHA]) : w.blendSrc;
        w.blendDstAlpha = separate ? BlendOf(rs[GPU_RS_DESTBLENDALPHA]) : w.blendDst;
        w.blendOpAlpha = separate ? BlendOpOf(rs[GPU_RS_BLENDOPALPHA]) : w.blendOp;
        w.blendFactor = rs[GPU_RS_BLENDFACTOR];
        // Targets are stored top row first, which turns the engine's
        // clockwise triangles into counter-clockwise ones here (the front
        // face stays GL_CCW).
        const uint32_t cull = rs[GPU_RS_CULLMODE];
        w.cull = cull == GPU_CULL_NONE ? GL_FALSE : GL_TRUE;
        // Culling clockwise triangles removes GL_FRONT, as those are the counter-clockwise ones
        // here. With culling off the face is left at its old value.
        if (w.cull) w.cullFace = cull == GPU_CULL_CW ? GL_FRONT : GL_BACK;
        const uint32_t fill = rs[GPU_RS_FILLMODE];
        w.polygonMode = fill == GPU_FILL_POINT ? GL_POINT : fill == GPU_FILL_WIREFRAME ? GL_LINE : GL_FILL;
        w.colourMask = rs[GPU_RS_COLORWRITEENABLE] & 0xF;
        // A disabled stencil test leaves its functions as they were.
        w.stencil = rs[GPU_RS_STENCILENABLE] ? GL_TRUE : GL_FALSE;
        if (w.stencil) {
            w.stencilRef = (GLint)(rs[GPU_RS_STENCILREF] & 0xFF);
            w.stencilReadMask = rs[GPU_RS_STENCILMASK];
            w.stencilWriteMask = rs[GPU_RS_STENCILWRITEMASK];
            const bool twoSided = rs[GPU_RS_TWOSIDEDSTENCILMODE] != 0;
            // Entry 0 is for front faces, the engine's clockwise ones, and entry 1 for back faces.
            // Without two-sided stencil the back copies the front, since both are sent separately
            // later.
            w.stencilFunc[0] = CompareOf(rs[GPU_RS_STENCILFUNC]);
            w.stencilFail[0] = StencilOpOf(rs[GPU_RS_STENCILFAIL]);
            w.stencilDepthFail[0] = StencilOpOf(rs[GPU_RS_STENCILZFAIL]);
            w.stencilPass[0] = StencilOpOf(rs[GPU_RS_STENCILPASS]);
            w.stencilFunc[1] = twoSided ? CompareOf(rs[GPU_RS_CCW_STENCILFUNC]) : w.stencilFunc[0];
            w.stencilFail[1] = twoSided ? StencilOpOf(rs[GPU_RS_CCW_STENCILFAIL]) : w.stencilFail[0];
            w.stencilDepthFail[1] = twoSided ? StencilOpOf(rs[GPU_RS_CCW_STENCILZFAIL]) : w.stencilDepthFail[0];
            w.stencilPass[1] = twoSided ? StencilOpOf(rs[GPU_RS_CCW_STENCILPASS]) : w.stencilPass[0];
        }
        w.multisample = rs[GPU_RS_MULTISAMPLEANTIALIAS] ? GL_TRUE : GL_FALSE;
        // Targets are stored top row first, so the rectangle's rows are the
        // target's rows as they stand; a disabled test keeps its rectangle.
        w.scissor = rs[GPU_RS_SCISSORTESTENABLE] ? GL_TRUE : GL_FALSE;
        if (w.scissor) {
            w.scissorRect[0] = scissor.left;
            w.scissorRect[1] = scissor.top;
            w.scissorRect[2] = scissor.right - scissor.left;
            w.scissorRect[3] = scissor.bottom - scissor.top;
        }
        return w;
    }

    static void Toggle(GLenum cap, GLboolean on)
    {
        if (on) glEnable(cap);
        else glDisable(cap);
    }

    // Sends the OpenGL states that differ from the ones the context holds
    // (all of them when it is not known what it holds).
    void ApplyRenderStates()
    {
        // The quick way out for draws between which no render state changed. ForgetStates sets
        // this flag too, as an unknown context has to pass this test.
        if (!rsDirty) return;
        rsDirty = 0;
        const GlStates w = WantedStates();
        const GlStates &a = applied;
        // With the context unknown, nothing in the cache can be trusted and each comparison is
        // overruled.
        const bool all = !statesKnown;
        if (all) glFrontFace(GL_CCW);
        if (all || w.depthTest != a.depthTest) Toggle(GL_DEPTH_TEST, w.depthTest);
        if (all || w.depthMask != a.depthMask) glDepthMask(w.depthMask);
        if (all || w.depthFunc != a.depthFunc) glDepthFunc(w.depthFunc);
        if (all || w.blend != a.blend) Toggle(GL_BLEND, w.blend);
        if (all || w.blendSrc != a.blendSrc || w.blendDst != a.blendDst || w.blendSrcAlpha != a.blendSrcAlpha ||
            w.blendDstAlpha != a.blendDstAlpha)
            glBlendFuncSeparate(w.blendSrc, w.blendDst, w.blendSrcAlpha, w.blendDstAlpha);
        if (all || w.blendOp != a.blendOp || w.blendOpAlpha != a.blendOpAlpha)
            glBlendEquationSeparate(w.blendOp, w.blendOpAlpha);
        if (all || w.blendFactor != a.blendFactor) {
            const uint32_t f = w.blendFactor;
            glBlendColor((float)(f >> 16 & 0xFF) / 255.0f, (float)(f >> 8 & 0xFF) / 255.0f, (float)(f & 0xFF) / 255.0f,
                         (float)(f >> 24) / 255.0f);
        }
        if (all || w.cull != a.cull) Toggle(GL_CULL_FACE, w.cull);
        if (w.cull && (all || !a.cullFaceKnown || w.cullFace != a.cullFace)) glCullFace(w.cullFace);
        if (all || w.polygonMode != a.polygonMode) glPolygonMode(GL_FRONT_AND_BACK, w.polygonMode);
        if (all || w.colourMask != a.colourMask) {
            const uint32_t m = w.colourMask;
            // Bits 1, 2, 4 and 8 stand for red, green, blue and alpha. A mask of 7 writes the
            // colour and leaves the target's alpha alone.
            glColorMask(m & 1 ? GL_TRUE : GL_FALSE, m & 2 ? GL_TRUE : GL_FALSE, m & 4 ? GL_TRUE : GL_FALSE,
                        m & 8 ? GL_TRUE : GL_FALSE);
        }
        if (all || w.stencil != a.stencil) Toggle(GL_STENCIL_TEST, w.stencil);
        if (w.stencil) {
            static const GLenum kFaces[2] = {GL_FRONT, GL_BACK};
            // Besides an unknown context, the stencil values may be unsent because the test was
            // off the last time everything was sent. Both cases call for the full set.
            const bool stencilAll = !statesKnown || !a.stencilKnown;
            for (int f = 0; f < 2; ++f) {
                if (stencilAll || w.stencilFunc[f] != a.stencilFunc[f] || w.stencilRef != a.stencilRef ||
                    w.stencilReadMask != a.stencilReadMask)
                    glStencilFuncSeparate(kFaces[f], w.stencilFunc[f], w.stencilRef, w.stencilReadMask);
                if (stencilAll || w.stencilFail[f] != a.stencilFail[f] || w.stencilDepthFail[f] != a.stencilDepthFail[f] ||
                    w.stencilPass[f] != a.stencilPass[f])
                    glStencilOpSeparate(kFaces[f], w.stencilFail[f], w.stencilDepthFail[f], w.stencilPass[f]);
            }
            if (stencilAll || w.stencilWriteMask != a.stencilWriteMask) glStencilMask(w.stencilWriteMask);
        }
        if (all || w.multisample != a.multisample) Toggle(GL_MULTISAMPLE, w.multisample);
        if (all || w.scissor != a.scissor) Toggle(GL_SCISSOR_TEST, w.scissor);
        if (w.scissor && (all || !a.scissorRectKnown || memcmp(w.scissorRect, a.scissorRect, sizeof w.scissorRect) != 0))
            glScissor(w.scissorRect[0], w.scissorRect[1], w.scissorRect[2], w.scissorRect[3]);
        GlStates next = w;
        // A value is known if it was sent just now, or if it was known before and this was not a
        // full resend. After a full resend with culling off, for example, the cull face was not
        // sent, so it has to go out the next time culling is on.
        next.cullFaceKnown = w.cull || (a.cullFaceKnown && !all);
        next.stencilKnown = w.stencil || (a.stencilKnown && !all);
        next.scissorRectKnown = w.scissor || (a.scissorRectKnown && !all);
        next.viewportKnown = a.viewportKnown && !all;
        // The reference a above refers to this same object, so the new record is completed first
        // and stored last.
        applied = next;
        statesKnown = 1;
    }

    // The viewport and depth range, sent when they change.
    void ApplyViewport()
    {
        // Runs after ApplyRenderStates, which sets statesKnown and drops viewportKnown after a
        // full resend. The y value needs no flip, as row 0 of the target is the engine's top row.
        const GLint v[4] = {(GLint)viewport.x, (GLint)viewport.y, (GLint)viewport.width, (GLint)viewport.height};
        const double d[2] = {viewport.minZ, viewport.maxZ};
        const bool known = statesKnown && applied.viewportKnown;
        if (!known || memcmp(v, applied.viewport, sizeof v) != 0) glViewport(v[0], v[1], v[2], v[3]);
        if (!known || memcmp(d, applied.depthRange, sizeof d) != 0) glDepthRange(d[0], d[1]);
        memcpy(applied.viewport, v, sizeof v);
        memcpy(applied.depthRange, d, sizeof d);
        applied.viewportKnown = statesKnown != 0;
    }

    void ApplySamplers(uint32_t *kinds)
    {
        *kinds = 0;
        // Brings the eight texture units in line with the stages and reports the kind of texture
        // on each, which GetProgram needs for its key; this is why it runs before the program is
        // chosen. An empty stage gets texture 0.
        for (int i = 0; i < 8; ++i) {
            GpuTexture *t = textures[i];
            const GLenum target = t ? t->target : GL_TEXTURE_2D;
            const GLuint id = t ? t->id : 0;
            if (t) {
                uint32_t kind = t->target == GL_TEXTURE_CUBE_MAP ? 1u : t->target == GL_TEXTURE_3D ? 2u : 0u;
                *kinds |= kind << (2 * i);
            }
            // The target is compared as well as the name, because a unit has separate binding
            // points for 2D, cube and volume textures.
            if (boundTexture[i] != id || boundTarget[i] != target) {
                glActiveTexture(GL_TEXTURE0 + (GLenum)i);
                glBindTexture(target, id);
                boundTexture[i] = id;
                boundTarget[i] = target;
            }
            if (!samplerDirty[i]) continue;
            samplerDirty[i] = 0;
            GLuint sm = samplers[i];
            glSamplerParameteri(sm, GL_TEXTURE_WRAP_S, (GLint)WrapOf(ss[i][GPU_SAMP_ADDRESSU]));
            glSamplerParameteri(sm, GL_TEXTURE_WRAP_T, (GLint)WrapOf(ss[i][GPU_SAMP_ADDRESSV]));
            glSamplerParameteri(sm, GL_TEXTURE_WRAP_R, (GLint)WrapOf(ss[i][GPU_SAMP_ADDRESSW]));
            float border[4];
            ArgbToFloats(ss[i][GPU_SAMP_BORDERCOLOR], border);
            glSamplerParameterfv(sm, GL_TEXTURE_BORDER_COLOR, border);
            uint32_t mag = ss[i][GPU_SAMP_MAGFILTER], min = ss[i][GPU_SAMP_MINFILTER], mip = ss[i][GPU_SAMP_MIPFILTER];
            // OpenGL has two magnification filters, so the engine's filters other than point and
            // none come out as linear.
            glSamplerParameteri(sm, GL_TEXTURE_MAG_FILTER, mag == GPU_TEXF_POINT || mag == GPU_TEXF_NONE ? GL_NEAREST : GL_LINEAR);
            bool minLinear = !(min == GPU_TEXF_POINT || min == GPU_TEXF_NONE);
            GLint minFilter;
            // Combines two engine states into OpenGL's single minification filter. Linear with mip
            // point gives GL_LINEAR_MIPMAP_NEAREST; with no mip filter, the smaller levels are not
            // used at all.
            if (mip == GPU_TEXF_NONE) minFilter = minLinear ? GL_LINEAR : GL_NEAREST;
            else if (mip == GPU_TEXF_POINT) minFilter = minLinear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
            else minFilter = minLinear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
            glSamplerParameteri(sm, GL_TEXTURE_MIN_FILTER, minFilter);
            glSamplerParameterf(sm, GL_TEXTURE_LOD_BIAS, std::bit_cast<float>(ss[i][GPU_SAMP_MIPMAPLODBIAS]));
        }
        glActiveTexture(GL_TEXTURE0);
    }

    // Texture uploads bind on unit 0, which the stages' cache must then
    // read again.
    void BindForUpdate(GLenum target, GLuint id)
    {
        // Leaves the texture bound on unit 0 for the calls that follow. The unit is chosen
        // explicitly, so that the cache entry marked unknown is the one that changed.
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(target, id);
        boundTexture[0] = kUnknownBinding;
    }

    // The value an attribute reads when no array feeds it: white diffuse,
    // black specular, positions and texture coordinates at w 1.
    static void AttribDefault(GLuint slot)
    {
        if (slot == GPU_ATTR_COLOR0) glVertexAttrib4f(slot, 1, 1, 1, 1);
        else if (slot == GPU_ATTR_NORMAL || slot == GPU_ATTR_COLOR1) glVertexAttrib4f(slot, 0, 0, 0, 0);
        else glVertexAttrib4f(slot, 0, 0, 0, 1);
    }

    // Points the slot at the element; false for a type it cannot read.
    bool SetAttribute(GLuint slot, const GpuVertexElement &e, uint32_t stride, uintptr_t base)
    {
        // With a buffer bound, OpenGL takes this pointer as a byte offset into it, so the number
        // is cast and no memory is addressed through it.
        const void *ptr = (const void *)(base + e.offset);
        GLsizei st = (GLsizei)stride;
        switch (e.type) {
        case GPU_DECLTYPE_FLOAT1: glVertexAttribPointer(slot, 1, GL_FLOAT, GL_FALSE, st, ptr); break;
        case GPU_DECLTYPE_FLOAT2: glVertexAttribPointer(slot, 2, GL_FLOAT, GL_FALSE, st, ptr); break;
        case GPU_DECLTYPE_FLOAT3: glVertexAttribPointer(slot, 3, GL_FLOAT, GL_FALSE, st, ptr); break;
        case GPU_DECLTYPE_FLOAT4: glVertexAttribPointer(slot, 4, GL_FLOAT, GL_FALSE, st, ptr); break;
        // A packed colour lies in memory as blue, green, red, alpha; GL_BGRA as the size restores
        // the order. This form requires unsigned bytes and normalising, so 255 reads as 1.0.
        // UBYTE4 below keeps the plain numbers 0 to 255.
        case GPU_DECLTYPE_COLOR: glVertexAttribPointer(slot, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, st, ptr); break;
        case GPU_DECLTYPE_UBYTE4: glVertexAttribPointer(slot, 4, GL_UNSIGNED_BYTE, GL_FALSE, st, ptr); break;
        case GPU_DECLTYPE_SHORT2: glVertexAttribPointer(slot, 2, GL_SHORT, GL_FALSE, st, ptr); break;
        case GPU_DECLTYPE_SHORT4: glVertexAttribPointer(slot, 4, GL_SHORT, GL_FALSE, st, ptr); break;
        case GPU_DECLTYPE_UBYTE4N: glVertexAttribPointer(slot, 4, GL_UNSIGNED_BYTE, GL_TRUE, st, ptr); break;
        case GPU_DECLTYPE_SHORT2N: glVertexAttribPointer(slot, 2, GL_SHORT, GL_TRUE, st, ptr); break;
        case GPU_DECLTYPE_SHORT4N: glVertexAttribPointer(slot, 4, GL_SHORT, GL_TRUE, st, ptr); break;
        case GPU_DECLTYPE_USHORT2N: glVertexAttribPointer(slot, 2, GL_UNSIGNED_SHORT, GL_TRUE, st, ptr); break;
        case GPU_DECLTYPE_USHORT4N: glVertexAttribPointer(slot, 4, GL_UNSIGNED_SHORT, GL_TRUE, st, ptr); break;
        case GPU_DECLTYPE_FLOAT16_2: glVertexAttribPointer(slot, 2, GL_HALF_FLOAT, GL_FALSE, st, ptr); break;
        case GPU_DECLTYPE_FLOAT16_4: glVertexAttribPointer(slot, 4, GL_HALF_FLOAT, GL_FALSE, st, ptr); break;
        default: return false;
        }
        return true;
    }

    // Binds vertex inputs, program and states; false when nothing can be drawn.
    bool Prepare(const void *upVertices, uint32_t upStride, uint32_t upBytes)
    {
        // The common start of the draw calls. Pointers and strides are zero for draws from the
        // bound streams; the UP draws pass their vertices here. After a true return, the draw call
        // itself and the index buffer are all that remain.
        if (!device || !rt[0]) return false;
        BindTarget();
        ApplyRenderStates();
        ApplyViewport();
        uint32_t kinds = 0;
        ApplySamplers(&kinds);

        GpuVertexElement tmp[17];
        std::vector<GpuVertexElement> elements;
        if (decl) {
            // The layout comes from the declaration, or is derived from the vertex format code, so
            // that the rest of the method handles one form.
            elements = decl->elements;
        } else {
            int n = GpuFvf_ToElements(fvf, tmp);
            elements.assign(tmp, tmp + n);
        }
        bool pretransformed = false;
        for (auto &e : elements) pretransformed |= e.usage == GPU_DECLUSAGE_POSITIONT;

        uint32_t want = 0;
        if (upVertices) {
            glBindBuffer(GL_ARRAY_BUFFER, streamVbo);
            // Gives the stream buffer new storage with each UP draw, so earlier draws that still
            // read the old contents are not disturbed. The buffer's name stays, so pointers set
            // for it earlier remain good.
            glBufferData(GL_ARRAY_BUFFER, upBytes, upVertices, GL_STREAM_DRAW);
        }
        GLuint arrayBuffer = upVertices ? streamVbo : kUnknownBinding;
        for (auto &e : elements) {
            int slot = GpuDevice_AttribSlot(e.usage, e.usageIndex);
            if (slot < 0 || e.stream >= 8) continue;
            AttribSource source{};
            if (upVertices) {
                // Vertices passed in memory form a single stream, so elements of other streams
                // have no data and their slots take the default value.
                if (e.stream != 0) continue;
                source = AttribSource{streamVbo, e.type, upStride, e.offset};
            } else {
                const Stream &st = streams[e.stream];
                if (!st.buffer) continue;
                source = AttribSource{st.buffer->id, e.type, st.stride, (uintptr_t)st.offset + e.offset};
            }
            // The slot already reads from this place with this type and stride. It just has to
            // count as wanted, even if its array is switched off at the moment.
            if (source == attribSource[slot]) {
                want |= 1u << slot;
                continue;
            }
            // glVertexAttribPointer captures the buffer bound at that moment, so the right one has
            // to be bound first. The local variable saves repeated binds when several elements
            // share a buffer.
            if (arrayBuffer != source.buffer) {
                glBindBuffer(GL_ARRAY_BUFFER, source.buffer);
                arrayBuffer = source.buffer;
            }
            // The element's offset is part of source.offset for the comparison above and is taken
            // out again here, because SetAttribute adds it itself.
            if (SetAttribute((GLuint)slot, e, source.stride, source.offset - e.offset)) {
                want |= 1u << slot;
                attribSource[slot] = source;
            } else {
                attribSource[slot] = AttribSource{};
            }
        }
        // Only the arrays that come or go are switched; one that goes leaves
        // its slot's value undefined, so the default is put back.
        for (GLuint i = 0; i < GPU_ATTR_COUNT; ++i) {
            const uint32_t bit = 1u << i;
            if ((want & bit) && !(attribsOn & bit)) glEnableVertexAttribArray(i);
            if (!(want & bit) && (attribsOn & bit)) {
                glDisableVertexAttribArray(i);
                AttribDefault(i);
            }
        }
        attribsOn = want;

        // An engine vertex shader makes the fixed vertex states irrelevant, and an empty key keeps
        // them from multiplying its programs.
        const GpuGlVertexKey vertexStates = vs ? GpuGlVertexKey{} : VertexStatesNow(elements, pretransformed);
        Program *p = GetProgram(kinds, vertexStates);
        if (!p) return false;
        glUseProgram(p->id);
        // The version check spares the byte comparison of 96 vectors, about 1.5 KB, when nothing
        // was set since this program's last draw. Send4fv still compares, for the case where the
        // same values were set again.
        if (p->constantsVersion != constantsVersion && p->c >= 0) {
            Send4fv(p, p->c, 96, vc);
            p->constantsVersion = constantsVersion;
        }
        if (p->intConstantsVersion != intConstantsVersion && p->ic >= 0) {
            Send4iv(p, p->ic, VERTEX_INT_CONSTANTS, vi);
            p->intConstantsVersion = intConstantsVersion;
        }
        if (p->pixelConstantsVersion != pixelConstantsVersion && p->pc >= 0) {
            Send4fv(p, p->pc, 32, pc);
            p->pixelConstantsVersion = pixelConstantsVersion;
        }
        // A viewport without width or height would divide by zero, so 1 is used. For 800x600 the
        // shader receives (0.00125, 0.00167, 800, 600).
        float w = viewport.width ? (float)viewport.width : 1.0f, h = viewport.height ? (float)viewport.height : 1.0f;
        Send4f(p, p->vp, 1.0f / w, 1.0f / h, w, h);
        Send4f(p, p->vpOrigin, (float)viewport.x, (float)viewport.y, viewport.minZ, viewport.maxZ);
        // Core OpenGL has no alpha test or fixed fog, so their parameters go to the fragment
        // shader as uniforms. The reference value stays in the range 0 to 255.
        Send4f(p, p->alpha, rs[GPU_RS_ALPHATESTENABLE] ? 1.0f : 0.0f, (float)rs[GPU_RS_ALPHAFUNC],
                    (float)(rs[GPU_RS_ALPHAREF] & 0xFF), 0.0f);
        Send4f(p, p->fog, rs[GPU_RS_FOGENABLE] ? 1.0f : 0.0f, (float)rs[GPU_RS_FOGTABLEMODE],
                    std::bit_cast<float>(rs[GPU_RS_FOGSTART]), std::bit_cast<float>(rs[GPU_RS_FOGEND]));
        Send4f(p, p->fog2, std::bit_cast<float>(rs[GPU_RS_FOGDENSITY]), 0, 0, 0);
        float fogColour[4];
        ArgbToFloats(rs[GPU_RS_FOGCOLOR], fogColour);
        Send4fv(p, p->fogColor, 1, fogColour);
        if (!vs) UploadFixedVertex(p, vertexStates);
        if (!ps) UploadFixedPixel(p);
        stats.draws++;
        return true;
    }

    static GLenum ModeOf(uint32_t type)
    {
        switch (type) {
        case GPU_PT_POINTLIST: return GL_POINTS;
        case GPU_PT_LINELIST: return GL_LINES;
        case GPU_PT_LINESTRIP: return GL_LINE_STRIP;
        case GPU_PT_TRIANGLESTRIP: return GL_TRIANGLE_STRIP;
        case GPU_PT_TRIANGLEFAN: return GL_TRIANGLE_FAN;
        default: return GL_TRIANGLES;
        }
    }
    // Gives the number of vertices, or of indices, that a count of primitives reads. Four
    // triangles take 12 as a list but 6 as a strip or fan, and four lines take 8 as a list but 5
    // as a strip.
    static uint32_t VertexCount(uint32_t type, uint32_t primitives)
    {
        switch (type) {
        case GPU_PT_POINTLIST: return primitives;
        case GPU_PT_LINELIST: return primitives * 2;
        case GPU_PT_LINESTRIP: return primitives + 1;
        case GPU_PT_TRIANGLESTRIP: case GPU_PT_TRIANGLEFAN: return primitives + 2;
        default: return primitives * 3;
        }
    }

    int DrawPrimitive(uint32_t type, uint32_t start, uint32_t count) override
    {
        // Nothing to draw is a success and touches no OpenGL state. The other draw calls begin the
        // same way.
        if (!count) return GPU_OK;
        if (!Prepare(nullptr, 0, 0)) return GPU_ERR_INVALID_CALL;
        glDrawArrays(ModeOf(type), (GLint)start, (GLsizei)VertexCount(type, count));
        return GPU_OK;
    }
    int DrawIndexedPrimitive(uint32_t type, int32_t base, uint32_t, uint32_t, uint32_t start, uint32_t count) override
    {
        if (!count) return GPU_OK;
        if (!indices) return GPU_ERR_INVALID_CALL;
        if (!Prepare(nullptr, 0, 0)) return GPU_ERR_INVALID_CALL;
        // Bound at each indexed draw, because locking or creating any index buffer, and the
        // indexed UP draw, change the same binding point.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices->id);
        bool wide = indices->format == GPU_FMT_INDEX32;
        // The start is counted in indices and OpenGL wants bytes: start 6 is 12 bytes with 16-bit
        // indices and 24 with 32-bit ones. The base is added to each index by the draw call, so
        // the vertex pointers need not move.
        uintptr_t offset = (uintptr_t)start * (wide ? 4 : 2);
        glDrawElementsBaseVertex(ModeOf(type), (GLsizei)VertexCount(type, count), wide ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
                                 (const void *)offset, base);
        return GPU_OK;
    }
    int DrawPrimitiveUP(uint32_t type, uint32_t count, const void *vertices, uint32_t stride) override
    {
        if (!count) return GPU_OK;
        if (!vertices || !stride) return GPU_ERR_INVALID_CALL;
        uint32_t n = VertexCount(type, count);
        if (!Prepare(vertices, stride, n * stride)) return GPU_ERR_INVALID_CALL;
        glDrawArrays(ModeOf(type), 0, (GLsizei)n);
        return GPU_OK;
    }
    int DrawIndexedPrimitiveUP(uint32_t type, uint32_t minIndex, uint32_t vertexCount, uint32_t count,
                               const void *indexData, uint32_t indexFormat, const void *vertices,
                               uint32_t stride) override
    {
        if (!count) return GPU_OK;
        if (!vertices || !indexData || !stride) return GPU_ERR_INVALID_CALL;
        // The indices count from the start of the array, not from minIndex, so the vertices before
        // minIndex are uploaded too. With minIndex 10 and 20 vertices, 30 strides go up.
        if (!Prepare(vertices, stride, (minIndex + vertexCount) * stride)) return GPU_ERR_INVALID_CALL;
        bool wide = indexFormat == GPU_FMT_INDEX32;
        uint32_t n = VertexCount(type, count);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, streamIbo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, n * (wide ? 4 : 2), indexData, GL_STREAM_DRAW);
        glDrawElements(ModeOf(type), (GLsizei)n, wide ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT, nullptr);
        return GPU_OK;
    }

    int GetProgramStats(uint32_t *programs, uint64_t *buildMicroseconds) override
    {
        if (programs) *programs = stats.programs;
        if (buildMicroseconds) *buildMicroseconds = stats.buildMicroseconds;
        return GPU_OK;
    }

    // ---------------------------------------------------------------- queries
    int CreateQuery(uint32_t type, GpuQuery **out) override
    {
        *out = nullptr;
        // Two kinds are offered. An occlusion query uses an OpenGL query object made here; an
        // event uses a fence that is made when the query is issued.
        if (!device || (type != GPU_QUERY_EVENT && type != GPU_QUERY_OCCLUSION)) return GPU_ERR_NOT_AVAILABLE;
        GpuQuery *q = Make<GpuQuery>(GPU_RES_QUERY);
        q->type = type;
        q->id = 0;
        q->sync = nullptr;
        q->active = q->issued = 0;
        if (type == GPU_QUERY_OCCLUSION) glGenQueries(1, &q->id);
        *out = q;
        return GPU_OK;
    }
    int IssueQuery(GpuQuery *q, uint32_t flags) override
    {
        if (!q) return GPU_ERR_INVALID_CALL;
        if (q->type == GPU_QUERY_OCCLUSION) {
            // A begin on a running query and an end on one that is not running are ignored, which
            // keeps the OpenGL begin and end calls paired. A new begin also withdraws the previous
            // result.
            if ((flags & GPU_ISSUE_BEGIN) && !q->active) {
                glBeginQuery(GL_SAMPLES_PASSED, q->id);
                q->active = 1;
                q->issued = 0;
            }
            if ((flags & GPU_ISSUE_END) && q->active) {
                glEndQuery(GL_SAMPLES_PASSED);
                q->active = 0;
                q->issued = 1;
            }
        } else if (flags & GPU_ISSUE_END) {
            // Issuing an event again replaces its fence; the old one is deleted first, as nothing
            // else refers to it.
            if (q->sync) glDeleteSync((GLsync)q->sync);
            q->sync = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
            q->issued = 1;
        }
        return GPU_OK;
    }
    int GetQueryData(GpuQuery *q, void *data, uint32_t size, uint32_t flags) override
    {
        if (!q) return GPU_ERR_INVALID_CALL;
        // Not issued, or still between begin and end: there is no result to ask for, and the
        // caller is told to try later.
        if (!q->issued) return GPU_S_FALSE;
        uint32_t value = 0;
        if (q->type == GPU_QUERY_OCCLUSION) {
            GLuint ready = 0;
            // Asks whether the result is there before reading it, as reading early would stall
            // until the GPU has caught up. The flush makes sure that a caller polling in a loop
            // gets an answer at some point.
            glGetQueryObjectuiv(q->id, GL_QUERY_RESULT_AVAILABLE, &ready);
            if (!ready) {
                if (flags & GPU_GETDATA_FLUSH) glFlush();
                return GPU_S_FALSE;
            }
            glGetQueryObjectuiv(q->id, GL_QUERY_RESULT, &value);
        } else {
            // A timeout of 0 turns the wait into a poll. The event's value is 1 once the fence has
            // passed.
            GLenum r = glClientWaitSync((GLsync)q->sync, (flags & GPU_GETDATA_FLUSH) ? GL_SYNC_FLUSH_COMMANDS_BIT : 0, 0);
            if (r == GL_TIMEOUT_EXPIRED) return GPU_S_FALSE;
            value = 1;
        }
        // The data pointer may be null when the caller just wants to know whether the query is
        // done. The value is always four bytes; a smaller buffer is left unwritten.
        if (data && size >= 4) memcpy(data, &value, 4);
        return GPU_OK;
    }
};

} // namespace

// Prepares the process and SDL's video part, then returns a device object without a context;
// adapter questions work on it, and drawing starts after CreateDevice. Null means that video could
// not be started.
GpuDevice *GpuGl_Create()
{
    // A software rasteriser allocates and frees buffers of tens of kilobytes
    // on every draw (constants, vertex outputs); with the C library's default
    // thresholds each is a fresh mapping, or a heap top given back, that is
    // faulted in again page by page: thousands of page faults a frame.
    // Keeping up to 16 MB of freed memory costs a few megabytes at most.
    mallopt(M_MMAP_THRESHOLD, 16 << 20);
    mallopt(M_TRIM_THRESHOLD, 16 << 20);
    OsWindow_ChooseVideoDriver();
    // Video is started just when nobody else has done so, after the driver was chosen, since SDL
    // settles on its driver at this point.
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        fprintf(stderr, "OpenGL device: no video: %s\n", SDL_GetError());
        return nullptr;
    }
    // Keep the OpenGL library loaded for the life of the process: unloading
    // it with the last window would throw the driver away between devices.
    static int loaded = 0;
    // SDL counts the loads of the library, and this extra one is not given back. The flag keeps
    // later devices from adding more, while a failed load is tried again with the next device.
    if (!loaded && SDL_GL_LoadLibrary(nullptr) == 0) loaded = 1;
    return new GlDevice();
}

// Finds the largest rectangle with the back buffer's shape that fits a window of dw by dh,
// centred. With a size of zero or less on either side, the whole window is returned.
void GpuGl_FitPresent(int bw, int bh, int dw, int dh, int *x0, int *y0, int *x1, int *y1)
{
    *x0 = 0, *y0 = 0, *x1 = dw, *y1 = dh;
    if (bw <= 0 || bh <= 0 || dw <= 0 || dh <= 0) return;
    // Integer cross-multiplication: the side that fits exactly stays exact.
    if ((int64_t)dw * bh > (int64_t)dh * bw) {
        // The window is wider than the picture, so the height fits and the bands are at the sides.
        // 800x600 in 1920x1080 compares 1152000 with 864000, gets a width of 1440 and spans 240 to
        // 1680. The 64-bit products avoid overflow with large sizes.
        const int w = (int)((int64_t)dh * bw / bh);
        *x0 = (dw - w) / 2;
        *x1 = *x0 + w;
    } else {
        // The height is worked out from the full width, with bands above and below. 1280x720 in
        // 1024x768 gets 576 rows from 96 to 672; equal shapes also come here and fill the window.
        // An odd remainder makes the lower band one row larger.
        const int h = (int)((int64_t)dw * bh / bw);
        *y0 = (dh - h) / 2;
        *y1 = *y0 + h;
    }
}

namespace {

// Turns the general device pointer into this backend's type, or null when it is null or belongs to
// another backend. The public helpers below rely on that to refuse foreign devices.
GlDevice *GlOf(GpuDevice *device) { return dynamic_cast<GlDevice *>(device); }

} // namespace

int GpuGl_SetGeneralFixedShader(GpuDevice *device, int general)
{
    GlDevice *d = GlOf(device);
    if (!d) return GPU_ERR_INVALID_CALL;
    // Takes effect at the next draw. The mode is part of the program key, so programs of both
    // modes stay cached side by side and switching back does not rebuild them.
    d->generalFixed = general ? 1 : 0;
    return GPU_OK;
}

int GpuGl_Finish(GpuDevice *device)
{
    GlDevice *gl = GlOf(device);
    if (!gl || !gl->context) return GPU_ERR_INVALID_CALL;
    // Waits until the GPU has carried out the commands given so far, unlike the flush in EndScene,
    // which returns at once.
    glFinish();
    return GPU_OK;
}

int GpuGl_GetShaderStats(GpuDevice *device, GpuGlShaderStats *out)
{
    GlDevice *d = GlOf(device);
    if (!d || !out) return GPU_ERR_INVALID_CALL;
    *out = d->stats;
    return GPU_OK;
}
