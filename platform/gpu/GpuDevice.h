// The drawing device the engine's graphics modules call.
//
// One interface, two backends chosen at run time: a recording backend with a
// fake adapter (tests, tools) and an OpenGL backend that draws for real. The
// numbers below are the ones the engine's modules and data use (state
// numbers, format numbers, flag bits); each backend interprets them.
//
// Conventions every backend keeps: row vectors (v' = v x M), left-handed
// coordinates, clip depth 0..1, texture origin at the top left, A8R8G8B8 as
// bytes B, G, R, A in memory, pixel centres at integer coordinates, and
// clockwise culling as the default winding. All calls on one thread.
#pragma once
#include <cstdint>

struct OsWindow;

// ---------------------------------------------------------------- results
enum GpuResult {
    GPU_OK = 0,
    GPU_S_FALSE = 1, // a query whose result is not ready yet
    GPU_ERR_OUT_OF_VIDEO_MEMORY = -1,
    GPU_ERR_WRONG_TEXTURE_FORMAT = -2,
    GPU_ERR_UNSUPPORTED_COLOR_OPERATION = -3,
    GPU_ERR_UNSUPPORTED_COLOR_ARG = -4,
    GPU_ERR_UNSUPPORTED_ALPHA_OPERATION = -5,
    GPU_ERR_UNSUPPORTED_ALPHA_ARG = -6,
    GPU_ERR_TOO_MANY_OPERATIONS = -7,
    GPU_ERR_CONFLICTING_TEXTURE_FILTER = -8,
    GPU_ERR_UNSUPPORTED_FACTOR_VALUE = -9,
    GPU_ERR_CONFLICTING_RENDER_STATE = -10,
    GPU_ERR_UNSUPPORTED_TEXTURE_FILTER = -11,
    GPU_ERR_CONFLICTING_TEXTURE_PALETTE = -12,
    GPU_ERR_DRIVER_INTERNAL = -13,
    GPU_ERR_NOT_FOUND = -14,
    GPU_ERR_MORE_DATA = -15,
    GPU_ERR_DEVICE_LOST = -16,
    GPU_ERR_DEVICE_NOT_RESET = -17,
    GPU_ERR_NOT_AVAILABLE = -18,
    GPU_ERR_INVALID_DEVICE = -19,
    GPU_ERR_INVALID_CALL = -20,
    GPU_ERR_OUT_OF_MEMORY = -21,
};

// ---------------------------------------------------------------- formats
enum GpuFormat : uint32_t {
    GPU_FMT_UNKNOWN = 0,
    GPU_FMT_R8G8B8 = 20,
    GPU_FMT_A8R8G8B8 = 21,
    GPU_FMT_X8R8G8B8 = 22,
    GPU_FMT_R5G6B5 = 23,
    GPU_FMT_X1R5G5B5 = 24,
    GPU_FMT_A1R5G5B5 = 25,
    GPU_FMT_A4R4G4B4 = 26,
    GPU_FMT_A8 = 28,
    GPU_FMT_A2R10G10B10 = 35,
    GPU_FMT_P8 = 41,
    GPU_FMT_L8 = 50,
    GPU_FMT_V8U8 = 60,
    GPU_FMT_V16U16 = 64,
    GPU_FMT_D16_LOCKABLE = 70,
    GPU_FMT_D32 = 71,
    GPU_FMT_D24S8 = 75,
    GPU_FMT_D24X8 = 77,
    GPU_FMT_D16 = 80,
    GPU_FMT_L16 = 81,
    GPU_FMT_INDEX16 = 101,
    GPU_FMT_INDEX32 = 102,
    GPU_FMT_R16F = 111,
    GPU_FMT_G16R16F = 112,
    GPU_FMT_A16B16G16R16F = 113,
    GPU_FMT_R32F = 114,
    GPU_FMT_G32R32F = 115,
    GPU_FMT_A32B32G32R32F = 116,
    GPU_FMT_DXT1 = 0x31545844, // "DXT1" as a little-endian word
    GPU_FMT_DXT2 = 0x32545844,
    GPU_FMT_DXT3 = 0x33545844,
    GPU_FMT_DXT4 = 0x34545844,
    GPU_FMT_DXT5 = 0x35545844,
};

// ---------------------------------------------------------------- render states
enum GpuRenderStateId : uint32_t {
    GPU_RS_ZENABLE = 7,
    GPU_RS_FILLMODE = 8,
    GPU_RS_SHADEMODE = 9,
    GPU_RS_ZWRITEENABLE = 14,
    GPU_RS_ALPHATESTENABLE = 15,
    GPU_RS_LASTPIXEL = 16,
    GPU_RS_SRCBLEND = 19,
    GPU_RS_DESTBLEND = 20,
    GPU_RS_CULLMODE = 22,
    GPU_RS_ZFUNC = 23,
    GPU_RS_ALPHAREF = 24,
    GPU_RS_ALPHAFUNC = 25,
    GPU_RS_DITHERENABLE = 26,
    GPU_RS_ALPHABLENDENABLE = 27,
    GPU_RS_FOGENABLE = 28,
    GPU_RS_SPECULARENABLE = 29,
    GPU_RS_FOGCOLOR = 34,
    GPU_RS_FOGTABLEMODE = 35,
    GPU_RS_FOGSTART = 36,
    GPU_RS_FOGEND = 37,
    GPU_RS_FOGDENSITY = 38,
    GPU_RS_RANGEFOGENABLE = 48,
    GPU_RS_STENCILENABLE = 52,
    GPU_RS_STENCILFAIL = 53,
    GPU_RS_STENCILZFAIL = 54,
    GPU_RS_STENCILPASS = 55,
    GPU_RS_STENCILFUNC = 56,
    GPU_RS_STENCILREF = 57,
    GPU_RS_STENCILMASK = 58,
    GPU_RS_STENCILWRITEMASK = 59,
    GPU_RS_TEXTUREFACTOR = 60,
    GPU_RS_CLIPPING = 136,
    GPU_RS_LIGHTING = 137,
    GPU_RS_AMBIENT = 139,
    GPU_RS_FOGVERTEXMODE = 140,
    GPU_RS_COLORVERTEX = 141,
    GPU_RS_LOCALVIEWER = 142,
    GPU_RS_NORMALIZENORMALS = 143,
    GPU_RS_DIFFUSEMATERIALSOURCE = 145,
    GPU_RS_SPECULARMATERIALSOURCE = 146,
    GPU_RS_AMBIENTMATERIALSOURCE = 147,
    GPU_RS_EMISSIVEMATERIALSOURCE = 148,
    GPU_RS_POINTSIZE = 154,
    GPU_RS_MULTISAMPLEANTIALIAS = 161,
    GPU_RS_COLORWRITEENABLE = 168,
    GPU_RS_BLENDOP = 171,
    GPU_RS_SCISSORTESTENABLE = 174,
    GPU_RS_ANTIALIASEDLINEENABLE = 176,
    GPU_RS_TWOSIDEDSTENCILMODE = 185,
    GPU_RS_CCW_STENCILFAIL = 186,
    GPU_RS_CCW_STENCILZFAIL = 187,
    GPU_RS_CCW_STENCILPASS = 188,
    GPU_RS_CCW_STENCILFUNC = 189,
    GPU_RS_BLENDFACTOR = 193, // ARGB constant colour of the blend-factor blends
    GPU_RS_SEPARATEALPHABLENDENABLE = 206,
    GPU_RS_SRCBLENDALPHA = 207,
    GPU_RS_DESTBLENDALPHA = 208,
    GPU_RS_BLENDOPALPHA = 209,
};
constexpr int GPU_RENDER_STATE_COUNT = 256;

enum GpuCull : uint32_t { GPU_CULL_NONE = 1, GPU_CULL_CW = 2, GPU_CULL_CCW = 3 };
enum GpuCompare : uint32_t {
    GPU_CMP_NEVER = 1, GPU_CMP_LESS, GPU_CMP_EQUAL, GPU_CMP_LESSEQUAL,
    GPU_CMP_GREATER, GPU_CMP_NOTEQUAL, GPU_CMP_GREATEREQUAL, GPU_CMP_ALWAYS,
};
enum GpuBlend : uint32_t {
    GPU_BLEND_ZERO = 1, GPU_BLEND_ONE, GPU_BLEND_SRCCOLOR, GPU_BLEND_INVSRCCOLOR,
    GPU_BLEND_SRCALPHA, GPU_BLEND_INVSRCALPHA, GPU_BLEND_DESTALPHA, GPU_BLEND_INVDESTALPHA,
    GPU_BLEND_DESTCOLOR, GPU_BLEND_INVDESTCOLOR, GPU_BLEND_SRCALPHASAT,
    GPU_BLEND_BLENDFACTOR = 14, GPU_BLEND_INVBLENDFACTOR = 15,
};
enum GpuBlendOp : uint32_t {
    GPU_BLENDOP_ADD = 1, GPU_BLENDOP_SUBTRACT, GPU_BLENDOP_REVSUBTRACT, GPU_BLENDOP_MIN, GPU_BLENDOP_MAX,
};
enum GpuStencilOp : uint32_t {
    GPU_STENCILOP_KEEP = 1, GPU_STENCILOP_ZERO, GPU_STENCILOP_REPLACE, GPU_STENCILOP_INCRSAT,
    GPU_STENCILOP_DECRSAT, GPU_STENCILOP_INVERT, GPU_STENCILOP_INCR, GPU_STENCILOP_DECR,
};
enum GpuFogMode : uint32_t { GPU_FOG_NONE = 0, GPU_FOG_EXP, GPU_FOG_EXP2, GPU_FOG_LINEAR };
enum GpuFillMode : uint32_t { GPU_FILL_POINT = 1, GPU_FILL_WIREFRAME, GPU_FILL_SOLID };
enum GpuShadeMode : uint32_t { GPU_SHADE_FLAT = 1, GPU_SHADE_GOURAUD };
enum GpuMaterialSource : uint32_t { GPU_MCS_MATERIAL = 0, GPU_MCS_COLOR1, GPU_MCS_COLOR2 };

// ---------------------------------------------------------------- texture stages
enum GpuTextureStageStateId : uint32_t {
    GPU_TSS_COLOROP = 1, GPU_TSS_COLORARG1, GPU_TSS_COLORARG2,
    GPU_TSS_ALPHAOP, GPU_TSS_ALPHAARG1, GPU_TSS_ALPHAARG2,
    GPU_TSS_BUMPENVMAT00, GPU_TSS_BUMPENVMAT01, GPU_TSS_BUMPENVMAT10, GPU_TSS_BUMPENVMAT11,
    GPU_TSS_TEXCOORDINDEX = 11,
    GPU_TSS_BUMPENVLSCALE = 22, GPU_TSS_BUMPENVLOFFSET = 23,
    GPU_TSS_TEXTURETRANSFORMFLAGS = 24,
    GPU_TSS_COLORARG0 = 26, GPU_TSS_ALPHAARG0 = 27, GPU_TSS_RESULTARG = 28,
};
constexpr int GPU_MAX_STAGES = 8;
constexpr int GPU_STAGE_STATE_COUNT = 33;

enum GpuTextureOp : uint32_t {
    GPU_TOP_DISABLE = 1, GPU_TOP_SELECTARG1, GPU_TOP_SELECTARG2, GPU_TOP_MODULATE,
    GPU_TOP_MODULATE2X, GPU_TOP_MODULATE4X, GPU_TOP_ADD, GPU_TOP_ADDSIGNED,
    GPU_TOP_ADDSIGNED2X, GPU_TOP_SUBTRACT, GPU_TOP_ADDSMOOTH, GPU_TOP_BLENDDIFFUSEALPHA,
    GPU_TOP_BLENDTEXTUREALPHA, GPU_TOP_BLENDFACTORALPHA, GPU_TOP_BLENDTEXTUREALPHAPM,
    GPU_TOP_BLENDCURRENTALPHA, GPU_TOP_PREMODULATE, GPU_TOP_MODULATEALPHA_ADDCOLOR,
    GPU_TOP_MODULATECOLOR_ADDALPHA, GPU_TOP_MODULATEINVALPHA_ADDCOLOR,
    GPU_TOP_MODULATEINVCOLOR_ADDALPHA, GPU_TOP_BUMPENVMAP, GPU_TOP_BUMPENVMAPLUMINANCE,
    GPU_TOP_DOTPRODUCT3, GPU_TOP_MULTIPLYADD, GPU_TOP_LERP,
};
enum GpuTextureArg : uint32_t {
    GPU_TA_DIFFUSE = 0, GPU_TA_CURRENT = 1, GPU_TA_TEXTURE = 2, GPU_TA_TFACTOR = 3,
    GPU_TA_SPECULAR = 4, GPU_TA_TEMP = 5, GPU_TA_CONSTANT = 6,
    GPU_TA_SELECTMASK = 0x0F, GPU_TA_COMPLEMENT = 0x10, GPU_TA_ALPHAREPLICATE = 0x20,
};
// Texture-coordinate index: low bits the input set, high bits a generator.
enum GpuTexCoordGen : uint32_t {
    GPU_TCI_PASSTHRU = 0x00000, GPU_TCI_CAMERASPACENORMAL = 0x10000,
    GPU_TCI_CAMERASPACEPOSITION = 0x20000, GPU_TCI_CAMERASPACEREFLECTIONVECTOR = 0x30000,
    GPU_TCI_SPHEREMAP = 0x40000,
};
// Texture-transform flags: coordinate count 0 (off) to 4, plus "projected".
enum GpuTextureTransform : uint32_t { GPU_TTFF_DISABLE = 0, GPU_TTFF_PROJECTED = 256 };

// ---------------------------------------------------------------- samplers
enum GpuSamplerStateId : uint32_t {
    GPU_SAMP_ADDRESSU = 1, GPU_SAMP_ADDRESSV, GPU_SAMP_ADDRESSW, GPU_SAMP_BORDERCOLOR,
    GPU_SAMP_MAGFILTER, GPU_SAMP_MINFILTER, GPU_SAMP_MIPFILTER, GPU_SAMP_MIPMAPLODBIAS,
    GPU_SAMP_MAXMIPLEVEL, GPU_SAMP_MAXANISOTROPY,
};
constexpr int GPU_MAX_SAMPLERS = 8;
constexpr int GPU_SAMPLER_STATE_COUNT = 14;
enum GpuTextureAddress : uint32_t {
    GPU_TADDRESS_WRAP = 1, GPU_TADDRESS_MIRROR, GPU_TADDRESS_CLAMP, GPU_TADDRESS_BORDER, GPU_TADDRESS_MIRRORONCE,
};
enum GpuTextureFilter : uint32_t { GPU_TEXF_NONE = 0, GPU_TEXF_POINT, GPU_TEXF_LINEAR, GPU_TEXF_ANISOTROPIC };

// ---------------------------------------------------------------- vertex formats
// Fixed vertex-format bits.
enum GpuFvf : uint32_t {
    GPU_FVF_XYZ = 0x002, GPU_FVF_XYZRHW = 0x004, GPU_FVF_XYZB1 = 0x006, GPU_FVF_XYZB2 = 0x008,
    GPU_FVF_XYZB3 = 0x00A, GPU_FVF_XYZB4 = 0x00C, GPU_FVF_XYZB5 = 0x00E, GPU_FVF_XYZW = 0x4002,
    GPU_FVF_POSITION_MASK = 0x400E,
    GPU_FVF_NORMAL = 0x010, GPU_FVF_PSIZE = 0x020, GPU_FVF_DIFFUSE = 0x040, GPU_FVF_SPECULAR = 0x080,
    GPU_FVF_TEXCOUNT_MASK = 0xF00, GPU_FVF_TEXCOUNT_SHIFT = 8,
    GPU_FVF_TEX1 = 0x100, GPU_FVF_TEX2 = 0x200,
    GPU_FVF_LASTBETA_UBYTE4 = 0x1000,
};

enum GpuDeclType : uint8_t {
    GPU_DECLTYPE_FLOAT1 = 0, GPU_DECLTYPE_FLOAT2, GPU_DECLTYPE_FLOAT3, GPU_DECLTYPE_FLOAT4,
    GPU_DECLTYPE_COLOR, GPU_DECLTYPE_UBYTE4, GPU_DECLTYPE_SHORT2, GPU_DECLTYPE_SHORT4,
    GPU_DECLTYPE_UBYTE4N, GPU_DECLTYPE_SHORT2N, GPU_DECLTYPE_SHORT4N, GPU_DECLTYPE_USHORT2N,
    GPU_DECLTYPE_USHORT4N, GPU_DECLTYPE_UDEC3, GPU_DECLTYPE_DEC3N, GPU_DECLTYPE_FLOAT16_2,
    GPU_DECLTYPE_FLOAT16_4, GPU_DECLTYPE_UNUSED,
};
enum GpuDeclUsage : uint8_t {
    GPU_DECLUSAGE_POSITION = 0, GPU_DECLUSAGE_BLENDWEIGHT, GPU_DECLUSAGE_BLENDINDICES,
    GPU_DECLUSAGE_NORMAL, GPU_DECLUSAGE_PSIZE, GPU_DECLUSAGE_TEXCOORD, GPU_DECLUSAGE_TANGENT,
    GPU_DECLUSAGE_BINORMAL, GPU_DECLUSAGE_TESSFACTOR, GPU_DECLUSAGE_POSITIONT,
    GPU_DECLUSAGE_COLOR, GPU_DECLUSAGE_FOG, GPU_DECLUSAGE_DEPTH, GPU_DECLUSAGE_SAMPLE,
};
// One element of a vertex declaration; a list ends with stream 0xFF.
struct GpuVertexElement {
    uint16_t stream;
    uint16_t offset;
    uint8_t type;
    uint8_t method;
    uint8_t usage;
    uint8_t usageIndex;
};
constexpr GpuVertexElement GPU_DECL_END = {0xFF, 0, GPU_DECLTYPE_UNUSED, 0, 0, 0};

// Shader input slots by declaration usage: the GLSL of .vso files binds its
// inputs with layout(location = ...) to these numbers.
enum GpuAttribSlot {
    GPU_ATTR_POSITION = 0, GPU_ATTR_BLENDWEIGHT = 1, GPU_ATTR_BLENDINDICES = 2,
    GPU_ATTR_NORMAL = 3, GPU_ATTR_COLOR0 = 4, GPU_ATTR_COLOR1 = 5, GPU_ATTR_TANGENT = 6,
    GPU_ATTR_BINORMAL = 7, GPU_ATTR_TEXCOORD0 = 8, // TEXCOORD0..7 use 8..15
    GPU_ATTR_COUNT = 16,
};
// Slot of a declaration usage, -1 when it has none.
int GpuDevice_AttribSlot(int usage, int usageIndex);

// ---------------------------------------------------------------- misc enums
enum GpuPrimitive : uint32_t {
    GPU_PT_POINTLIST = 1, GPU_PT_LINELIST, GPU_PT_LINESTRIP, GPU_PT_TRIANGLELIST,
    GPU_PT_TRIANGLESTRIP, GPU_PT_TRIANGLEFAN,
};
enum GpuClearFlags : uint32_t { GPU_CLEAR_TARGET = 1, GPU_CLEAR_ZBUFFER = 2, GPU_CLEAR_STENCIL = 4 };
enum GpuLockFlags : uint32_t {
    GPU_LOCK_READONLY = 0x10, GPU_LOCK_NOSYSLOCK = 0x800, GPU_LOCK_NOOVERWRITE = 0x1000, GPU_LOCK_DISCARD = 0x2000,
};
enum GpuUsage : uint32_t {
    GPU_USAGE_RENDERTARGET = 0x1, GPU_USAGE_DEPTHSTENCIL = 0x2, GPU_USAGE_WRITEONLY = 0x8,
    GPU_USAGE_SOFTWAREPROCESSING = 0x10, GPU_USAGE_DYNAMIC = 0x200, GPU_USAGE_AUTOGENMIPMAP = 0x400,
};
enum GpuPool : uint32_t { GPU_POOL_DEFAULT = 0, GPU_POOL_MANAGED = 1, GPU_POOL_SYSTEMMEM = 2, GPU_POOL_SCRATCH = 3 };
enum GpuResourceType : uint32_t {
    GPU_RTYPE_SURFACE = 1, GPU_RTYPE_VOLUME = 2, GPU_RTYPE_TEXTURE = 3, GPU_RTYPE_VOLUMETEXTURE = 4,
    GPU_RTYPE_CUBETEXTURE = 5, GPU_RTYPE_VERTEXBUFFER = 6, GPU_RTYPE_INDEXBUFFER = 7,
};
enum GpuTransformId : uint32_t {
    GPU_TS_VIEW = 2, GPU_TS_PROJECTION = 3, GPU_TS_TEXTURE0 = 16, GPU_TS_WORLD = 256,
};
enum GpuDeviceType : uint32_t { GPU_DEVTYPE_HAL = 1, GPU_DEVTYPE_REF = 2 };
enum GpuCreateFlags : uint32_t {
    GPU_CREATE_PUREDEVICE = 0x10, GPU_CREATE_SOFTWARE_VP = 0x20,
    GPU_CREATE_HARDWARE_VP = 0x40, GPU_CREATE_MIXED_VP = 0x80,
};
enum GpuQueryType : uint32_t { GPU_QUERY_EVENT = 8, GPU_QUERY_OCCLUSION = 9 };
enum GpuIssueFlags : uint32_t { GPU_ISSUE_END = 1, GPU_ISSUE_BEGIN = 2 };
enum GpuGetDataFlags : uint32_t { GPU_GETDATA_FLUSH = 1 };
enum GpuLightType : uint32_t { GPU_LIGHT_POINT = 1, GPU_LIGHT_SPOT = 2, GPU_LIGHT_DIRECTIONAL = 3 };
enum GpuSwapEffect : uint32_t { GPU_SWAP_DISCARD = 1 };
enum GpuPresentInterval : uint32_t { GPU_PRESENT_INTERVAL_DEFAULT = 0, GPU_PRESENT_INTERVAL_IMMEDIATE = 0x80000000u };
enum GpuCubeFace : uint32_t { GPU_CUBE_POSX = 0, GPU_CUBE_NEGX, GPU_CUBE_POSY, GPU_CUBE_NEGY, GPU_CUBE_POSZ, GPU_CUBE_NEGZ };

// Capability bits the engine reads.
enum GpuCapsBits : uint32_t {
    GPU_DEVCAPS_HWTRANSFORMANDLIGHT = 0x10000, GPU_DEVCAPS_PUREDEVICE = 0x100000,
    GPU_PTEXCAPS_POW2 = 0x2, GPU_PTEXCAPS_ALPHA = 0x4, GPU_PTEXCAPS_SQUAREONLY = 0x20,
    GPU_PTEXCAPS_NONPOW2CONDITIONAL = 0x100, GPU_PTEXCAPS_MIPMAP = 0x4000,
    GPU_PTEXCAPS_CUBEMAP = 0x800, GPU_PTEXCAPS_VOLUMEMAP = 0x2000,
    GPU_CAPS2_CANAUTOGENMIPMAP = 0x40000000,
};
// Shader versions as 0xFFFE0000 | major << 8 | minor (vertex) and 0xFFFF0000 | ... (pixel).
constexpr uint32_t GpuCaps_VertexShaderVersion(int major, int minor) { return 0xFFFE0000u | (uint32_t)(major << 8) | (uint32_t)minor; }
constexpr uint32_t GpuCaps_PixelShaderVersion(int major, int minor) { return 0xFFFF0000u | (uint32_t)(major << 8) | (uint32_t)minor; }
constexpr int GpuCaps_ShaderMajor(uint32_t version) { return (int)((version >> 8) & 0xFF); }

// ---------------------------------------------------------------- records
struct GpuCaps {
    uint32_t deviceType;
    uint32_t adapter;
    uint32_t caps2;
    uint32_t devCaps;
    uint32_t textureCaps;
    uint32_t maxTextureWidth;
    uint32_t maxTextureHeight;
    uint32_t maxVolumeExtent;
    uint32_t maxTextureBlendStages;
    uint32_t maxSimultaneousTextures;
    uint32_t maxActiveLights;
    uint32_t maxStreams;
    uint32_t vertexShaderVersion;
    uint32_t maxVertexShaderConst;
    uint32_t pixelShaderVersion;
    uint32_t numSimultaneousRTs;
};

struct GpuDisplayMode {
    uint32_t width;
    uint32_t height;
    uint32_t refreshRate;
    uint32_t format;
};

struct GpuAdapterIdentifier {
    char driver[512];
    char description[512];
    char deviceName[32];
    uint32_t vendorId;
    uint32_t deviceId;
    uint32_t subSysId;
    uint32_t revision;
};

struct GpuPresentParams {
    uint32_t backBufferWidth;
    uint32_t backBufferHeight;
    uint32_t backBufferFormat;
    uint32_t backBufferCount;
    uint32_t multiSampleType;
    uint32_t multiSampleQuality;
    uint32_t swapEffect;
    OsWindow *deviceWindow; // the window the OpenGL backend draws into; null = its own hidden window
    int32_t windowed;
    int32_t enableAutoDepthStencil;
    uint32_t autoDepthStencilFormat;
    uint32_t flags;
    uint32_t fullScreenRefreshRate;
    uint32_t presentationInterval;
};

struct GpuViewport {
    uint32_t x, y, width, height;
    float minZ, maxZ;
};

struct GpuRect {
    int32_t left, top, right, bottom;
};

struct GpuBox {
    uint32_t left, top, right, bottom, front, back;
};

struct GpuLockedBox {
    void *bits;
    int32_t rowPitch;
    int32_t slicePitch;
};

struct GpuSurfaceDesc {
    uint32_t format;
    uint32_t usage;
    uint32_t pool;
    uint32_t multiSampleType;
    uint32_t width;
    uint32_t height;
};

struct GpuColorValue {
    float r, g, b, a;
};

struct GpuMaterial {
    GpuColorValue diffuse, ambient, specular, emissive;
    float power;
};

struct GpuLight {
    uint32_t type;
    GpuColorValue diffuse, specular, ambient;
    float position[3];
    float direction[3];
    float range, falloff, attenuation0, attenuation1, attenuation2, theta, phi;
};

struct GpuGammaRamp {
    uint16_t red[256], green[256], blue[256];
};

// ---------------------------------------------------------------- resources
// Every object a device hands out is reference counted; AddRef/Release go
// through the device that made it.
enum GpuResourceKind {
    GPU_RES_SURFACE = 1, GPU_RES_TEXTURE, GPU_RES_VERTEXBUFFER, GPU_RES_INDEXBUFFER,
    GPU_RES_VERTEXDECL, GPU_RES_VERTEXSHADER, GPU_RES_PIXELSHADER, GPU_RES_QUERY, GPU_RES_SWAPCHAIN,
};
struct GpuResource {
    int kind;
    int refs;
    uint32_t serial; // unique per device, for logs
};
struct GpuSurface;
struct GpuTexture;
struct GpuVertexBuffer;
struct GpuIndexBuffer;
struct GpuVertexDecl;
struct GpuShader;
struct GpuQuery;
struct GpuSwapChain;

// ---------------------------------------------------------------- device
// The adapter-level calls work as soon as the object exists; the rest need
// CreateDevice first. Results are GpuResult values.
class GpuDevice {
public:
    virtual ~GpuDevice() {}

    // Adapters, modes and format checks.
    virtual int GetAdapterCount() = 0;
    virtual int GetAdapterIdentifier(int adapter, GpuAdapterIdentifier *out) = 0;
    virtual int GetAdapterModeCount(int adapter, uint32_t format) = 0;
    virtual int EnumAdapterModes(int adapter, uint32_t format, int index, GpuDisplayMode *out) = 0;
    virtual int GetAdapterDisplayMode(int adapter, GpuDisplayMode *out) = 0;
    virtual int GetDeviceCaps(int adapter, uint32_t deviceType, GpuCaps *out) = 0;
    virtual int CheckDeviceType(int adapter, uint32_t deviceType, uint32_t displayFormat,
                                uint32_t backBufferFormat, int windowed) = 0;
    virtual int CheckDeviceFormat(int adapter, uint32_t deviceType, uint32_t adapterFormat,
                                  uint32_t usage, uint32_t resourceType, uint32_t format) = 0;
    virtual int CheckDepthStencilMatch(int adapter, uint32_t deviceType, uint32_t adapterFormat,
                                       uint32_t renderTargetFormat, uint32_t depthFormat) = 0;
    virtual int CheckDeviceMultiSampleType(int adapter, uint32_t deviceType, uint32_t format,
                                           int windowed, uint32_t type, uint32_t *qualityLevels) = 0;

    // Device lifetime. Reset and TestCooperativeLevel report loss with
    // GPU_ERR_DEVICE_LOST / GPU_ERR_DEVICE_NOT_RESET.
    virtual int CreateDevice(int adapter, uint32_t deviceType, uint32_t behaviourFlags,
                             GpuPresentParams *params) = 0;
    virtual void ReleaseDevice() = 0;
    virtual int HasDevice() = 0;
    virtual int Reset(GpuPresentParams *params) = 0;
    virtual int TestCooperativeLevel() = 0;
    virtual int Present() = 0;
    virtual void SetGammaRamp(int swapChain, int calibrate, const GpuGammaRamp *ramp) = 0;
    virtual int EvictManagedResources() = 0;

    // Frame.
    virtual int BeginScene() = 0;
    virtual int EndScene() = 0;
    virtual int Clear(int rectCount, const GpuRect *rects, uint32_t flags, uint32_t colour, float z, uint32_t stencil) = 0;
    virtual int SetViewport(const GpuViewport *viewport) = 0;
    virtual int GetViewport(GpuViewport *out) = 0;
    // The rectangle draws are cut to while GPU_RS_SCISSORTESTENABLE is on, in
    // target pixels (right and bottom exclusive). Clears ignore it.
    virtual int SetScissorRect(const GpuRect *rect) = 0;
    virtual int GetScissorRect(GpuRect *out) = 0;

    // References: every handle type above starts with its GpuResource.
    virtual void AddRefResource(GpuResource *resource) = 0;
    virtual int ReleaseResource(GpuResource *resource) = 0; // references left
    template <class T> void AddRef(T *resource) { AddRefResource(reinterpret_cast<GpuResource *>(resource)); }
    template <class T> int Release(T *resource) { return ReleaseResource(reinterpret_cast<GpuResource *>(resource)); }

    // Surfaces and targets (getters add a reference).
    virtual int GetBackBuffer(int swapChain, int index, GpuSurface **out) = 0;
    virtual int GetRenderTarget(int index, GpuSurface **out) = 0;
    virtual int SetRenderTarget(int index, GpuSurface *surface) = 0;
    virtual int GetDepthStencilSurface(GpuSurface **out) = 0;
    virtual int SetDepthStencilSurface(GpuSurface *surface) = 0;
    virtual int CreateRenderTarget(uint32_t width, uint32_t height, uint32_t format, uint32_t multiSample,
                                   uint32_t quality, int lockable, GpuSurface **out) = 0;
    virtual int CreateDepthStencilSurface(uint32_t width, uint32_t height, uint32_t format, uint32_t multiSample,
                                          uint32_t quality, int discard, GpuSurface **out) = 0;
    virtual int CreateOffscreenPlainSurface(uint32_t width, uint32_t height, uint32_t format, uint32_t pool,
                                            GpuSurface **out) = 0;
    virtual int GetSurfaceDesc(GpuSurface *surface, GpuSurfaceDesc *out) = 0;
    virtual int LockSurface(GpuSurface *surface, const GpuRect *rect, GpuLockedBox *out, uint32_t flags) = 0;
    virtual int UnlockSurface(GpuSurface *surface) = 0;
    // filter: GPU_TEXF_NONE/POINT/LINEAR; null rectangles mean the whole surface.
    virtual int StretchRect(GpuSurface *src, const GpuRect *srcRect, GpuSurface *dst, const GpuRect *dstRect,
                            uint32_t filter) = 0;
    virtual int GetRenderTargetData(GpuSurface *renderTarget, GpuSurface *destination) = 0;
    virtual int GetFrontBufferData(int swapChain, GpuSurface *destination) = 0;

    // Textures: 2D (depth 1, faces 1), cube (faces 6) and volume.
    virtual int CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                              uint32_t format, uint32_t pool, GpuTexture **out) = 0;
    virtual int CreateCubeTexture(uint32_t edge, uint32_t levels, uint32_t usage, uint32_t format,
                                  uint32_t pool, GpuTexture **out) = 0;
    virtual int CreateVolumeTexture(uint32_t width, uint32_t height, uint32_t depth, uint32_t levels,
                                    uint32_t usage, uint32_t format, uint32_t pool, GpuTexture **out) = 0;
    virtual int GetLevelCount(GpuTexture *texture) = 0;
    virtual int GetSurfaceLevel(GpuTexture *texture, int face, int level, GpuSurface **out) = 0;
    // rect may be null (whole level); for volumes the box's front/back are the whole depth.
    virtual int LockTexture(GpuTexture *texture, int face, int level, const GpuRect *rect, GpuLockedBox *out,
                            uint32_t flags) = 0;
    virtual int UnlockTexture(GpuTexture *texture, int face, int level) = 0;
    virtual void GenerateMipSubLevels(GpuTexture *texture) = 0;
    virtual int SetTexture(int stage, GpuTexture *texture) = 0;

    // Buffers. Locks honour GPU_LOCK_DISCARD and GPU_LOCK_NOOVERWRITE.
    virtual int CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, uint32_t pool,
                                   GpuVertexBuffer **out) = 0;
    virtual int LockVertexBuffer(GpuVertexBuffer *buffer, uint32_t offset, uint32_t size, void **out,
                                 uint32_t flags) = 0;
    virtual int UnlockVertexBuffer(GpuVertexBuffer *buffer) = 0;
    virtual int CreateIndexBuffer(uint32_t length, uint32_t usage, uint32_t format, uint32_t pool,
                                  GpuIndexBuffer **out) = 0;
    virtual int LockIndexBuffer(GpuIndexBuffer *buffer, uint32_t offset, uint32_t size, void **out,
                                uint32_t flags) = 0;
    virtual int UnlockIndexBuffer(GpuIndexBuffer *buffer) = 0;
    virtual int SetStreamSource(int stream, GpuVertexBuffer *buffer, uint32_t offset, uint32_t stride) = 0;
    virtual int SetIndices(GpuIndexBuffer *buffer) = 0;

    // Vertex layout.
    virtual int CreateVertexDeclaration(const GpuVertexElement *elements, GpuVertexDecl **out) = 0;
    virtual int SetVertexDeclaration(GpuVertexDecl *declaration) = 0;
    virtual int SetFVF(uint32_t fvf) = 0;

    // Shaders: code is the text of a .vso / .pso file. Constants are the
    // numbered registers (vertex c0..c95, pixel c0..c31), four floats each;
    // vertex shaders also have sixteen integer registers of four ints each.
    virtual int CreateVertexShader(const void *code, uint32_t size, GpuShader **out) = 0;
    virtual int CreatePixelShader(const void *code, uint32_t size, GpuShader **out) = 0;
    virtual int SetVertexShader(GpuShader *shader) = 0;
    virtual int SetPixelShader(GpuShader *shader) = 0;
    virtual int SetVertexShaderConstantF(int firstRegister, const float *data, int count) = 0;
    virtual int SetPixelShaderConstantF(int firstRegister, const float *data, int count) = 0;
    virtual int SetVertexShaderConstantI(int firstRegister, const int32_t *data, int count) = 0;

    // States.
    virtual int SetRenderState(uint32_t state, uint32_t value) = 0;
    virtual int GetRenderState(uint32_t state, uint32_t *out) = 0;
    virtual int SetTextureStageState(int stage, uint32_t type, uint32_t value) = 0;
    virtual int GetTextureStageState(int stage, uint32_t type, uint32_t *out) = 0;
    virtual int SetSamplerState(int sampler, uint32_t type, uint32_t value) = 0;
    virtual int GetSamplerState(int sampler, uint32_t type, uint32_t *out) = 0;
    virtual int SetSoftwareVertexProcessing(int on) = 0;
    virtual int GetSoftwareVertexProcessing() = 0;

    // Fixed-function transforms, material and lights (matrices are 16 floats in rows).
    virtual int SetTransform(uint32_t which, const float *matrix) = 0;
    virtual int GetTransform(uint32_t which, float *out) = 0;
    virtual int SetMaterial(const GpuMaterial *material) = 0;
    virtual int GetMaterial(GpuMaterial *out) = 0;
    virtual int SetLight(int index, const GpuLight *light) = 0;
    virtual int LightEnable(int index, int enable) = 0;

    // Drawing.
    virtual int DrawPrimitive(uint32_t type, uint32_t startVertex, uint32_t primitiveCount) = 0;
    virtual int DrawIndexedPrimitive(uint32_t type, int32_t baseVertex, uint32_t minIndex, uint32_t vertexCount,
                                     uint32_t startIndex, uint32_t primitiveCount) = 0;
    virtual int DrawPrimitiveUP(uint32_t type, uint32_t primitiveCount, const void *vertices, uint32_t stride) = 0;
    virtual int DrawIndexedPrimitiveUP(uint32_t type, uint32_t minIndex, uint32_t vertexCount, uint32_t primitiveCount,
                                       const void *indices, uint32_t indexFormat, const void *vertices,
                                       uint32_t stride) = 0;

    // Queries: GetQueryData gives GPU_OK with the data, GPU_S_FALSE while pending.
    virtual int CreateQuery(uint32_t type, GpuQuery **out) = 0;
    virtual int IssueQuery(GpuQuery *query, uint32_t flags) = 0;
    virtual int GetQueryData(GpuQuery *query, void *data, uint32_t size, uint32_t flags) = 0;

    // Further swap chains for drawing into other windows: each has its own
    // back buffer (index 0; the getter adds a reference). Present answers
    // "device lost" as the device's own does.
    virtual int CreateAdditionalSwapChain(const GpuPresentParams *params, GpuSwapChain **out) = 0;
    virtual int GetSwapChainBackBuffer(GpuSwapChain *chain, int index, GpuSurface **out) = 0;
    virtual int PresentSwapChain(GpuSwapChain *chain) = 0;

    // Texture palettes for P8 textures: 256 entries of red, green, blue,
    // flags bytes. A backend without palettised textures keeps these no-ops.
    virtual int SetPaletteEntries(uint32_t number, const uint8_t *entries) { (void)number; (void)entries; return GPU_OK; }
    virtual int SetCurrentTexturePalette(uint32_t number) { (void)number; return GPU_OK; }
    // The device-drawn pointer: an A8R8G8B8 surface with its hot spot, its
    // position and whether it shows (ShowCursor returns the previous state).
    // A backend without one keeps these no-ops.
    virtual int SetCursorProperties(uint32_t hotX, uint32_t hotY, GpuSurface *surface) { (void)hotX; (void)hotY; (void)surface; return GPU_OK; }
    virtual void SetCursorPosition(int32_t x, int32_t y, uint32_t flags) { (void)x; (void)y; (void)flags; }
    virtual int ShowCursor(int show) { (void)show; return 0; }
    // How many shader programs the backend has built so far and the time
    // building them took; a backend that builds none answers not available.
    virtual int GetProgramStats(uint32_t *programs, uint64_t *buildMicroseconds)
    {
        if (programs) *programs = 0;
        if (buildMicroseconds) *buildMicroseconds = 0;
        return GPU_ERR_NOT_AVAILABLE;
    }
};

// ---------------------------------------------------------------- backends
enum GpuBackend { GPU_BACKEND_NULL = 0, GPU_BACKEND_GL = 1 };

// The backend named by the environment variable TW_GPU ("null" or "gl"), GL otherwise.
int GpuDevice_DefaultBackend();
// A new device object of that backend; null when the backend cannot start
// (the OpenGL backend needs SDL video). The null backend gets its default adapter.
GpuDevice *GpuDevice_Create(int backend);
void GpuDevice_Destroy(GpuDevice *device);

// The value a fresh device holds for a render state.
uint32_t GpuDevice_DefaultRenderState(uint32_t state);
uint32_t GpuDevice_DefaultTextureStageState(int stage, uint32_t type);
uint32_t GpuDevice_DefaultSamplerState(uint32_t type);
