/*
 * Implements a graphics device that draws nothing: calls are written as text lines to an in-memory
 * log and answered from a configuration the caller supplies. Buffers, textures and surfaces are
 * plain CPU bytes, so locking and filling them works, while draws and copies just leave a line.
 * State that callers may read back goes on to the GpuDeviceState base after logging. The GpuNull_
 * functions at the end create the device and reach past the GpuDevice interface to read the log
 * and counters or to stage a lost device and query answers. CreateDevice must succeed before Reset
 * does, and a staged loss has to be polled through TestCooperativeLevel before Reset is accepted.
 */
#include "platform/gpu/null/GpuNull.h"

#include "platform/gpu/GpuDeviceState.h"
#include "platform/gpu/GpuFormat.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

// Used when the configuration brings no modes. The last field is `usable`. Order matters, because
// a mode index counts within one format: R5G6B5 index 1 is the 800x600 entry at the end.
const GpuNullMode kDefaultModes[] = {
    {640, 480, 60, GPU_FMT_X8R8G8B8, 1}, {640, 480, 75, GPU_FMT_X8R8G8B8, 1},
    {800, 600, 60, GPU_FMT_X8R8G8B8, 1}, {1024, 768, 60, GPU_FMT_X8R8G8B8, 1},
    {640, 480, 60, GPU_FMT_R5G6B5, 1}, {800, 600, 60, GPU_FMT_R5G6B5, 1},
};

// Names a resource in the log by its serial, not its address, so the text does not depend on where
// the object was allocated; null prints as "0". The pointer arrives as void and is cast straight
// to GpuResource, so that part has to lie at the very start of the object passed in.
std::string Ref(const void *p)
{
    if (!p) return "0";
    char b[24];
    snprintf(b, sizeof b, "#%u", ((const GpuResource *)p)->serial);
    return b;
}

// Overrides follow one pattern: write the log line, then answer here or hand over to
// GpuDeviceState. Where the log call stands matters to callers that count lines: before the
// argument checks a refused call is recorded too, after them it leaves no trace.
class NullDevice : public GpuDeviceState {
public:
    // The device's own copy of the configuration; its `modes` pointer is null after construction,
    // so read the `modes` vector instead.
    GpuNullConfig cfg;
    std::vector<GpuNullMode> modes;
    std::vector<std::string> log;
    int logging = 1;
    // The mode EnumAdapterModes found last, or null after an index past the end. It points into
    // `modes`, which is filled in the constructor and must not be resized later.
    const GpuNullMode *lastMode = nullptr;
    // How many more TestCooperativeLevel calls answer "lost" before the device becomes ready to
    // reset.
    int lostPolls = 0;
    int lost = 0; // 1 lost, 2 ready to reset
    // Present and PresentSwapChain both add to this, including calls that then fail because the
    // device is lost.
    int presents = 0;
    int hasRamp = 0;
    GpuGammaRamp ramp{};
    // World, view and projection, in the order TransformSlot gives. They start as zeros, not
    // identity.
    float transforms[3][16] = {};
    int queryPendingPolls = 0;    // answers "not ready" this many times after each end
    uint32_t occlusionPixels = 0; // what an ended occlusion query counts

    // Copies the mode list, so the caller's array need only live until construction ends; a null
    // pointer or a count of zero or less selects kDefaultModes.
    explicit NullDevice(const GpuNullConfig &c) : cfg(c)
    {
        if (cfg.modes && cfg.modeCount > 0)
            modes.assign(cfg.modes, cfg.modes + cfg.modeCount);
        else
            modes.assign(kDefaultModes, kDefaultModes + sizeof kDefaultModes / sizeof kDefaultModes[0]);
        // The array belongs to the caller and may be gone later, so the pointer is not kept.
        cfg.modes = nullptr;
    }
    // Objects still held by their users when the device object goes are
    // freed with it, as the original device freed what it owned.
    ~NullDevice() override
    {
        // Has to come before the loop: it lets go of the shaders and default surfaces through the
        // normal release path, which needs their records still alive. It returns at once if the
        // device was already released.
        ReleaseDevice();
        for (GpuResource *r : owned) DeleteRecord(r);
    }

    // Formats one printf-style line and appends it. Text beyond 511 characters is cut off by
    // vsnprintf. With logging off nothing is formatted or stored, though callers still build their
    // Ref strings.
    void Log(const char *fmt, ...)
    {
        if (!logging) return;
        char b[512];
        va_list a;
        va_start(a, fmt);
        vsnprintf(b, sizeof b, fmt, a);
        va_end(a);
        // A long run (a fuzzer, a game on this device) keeps only the latest
        // calls; the oldest half goes at once so trimming stays cheap.
        if (log.size() >= GPU_NULL_LOG_LIMIT) log.erase(log.begin(), log.begin() + GPU_NULL_LOG_LIMIT / 2);
        log.emplace_back(b);
    }

    // Makes the record without pixel storage; `memory` stays empty until LockSurface or
    // CreateOffscreenPlainSurface fills it, so large render targets cost nothing unless they are
    // locked.
    GpuSurface *MakeSurface(uint32_t w, uint32_t h, uint32_t format, uint32_t usage, uint32_t pool, uint32_t ms)
    {
        GpuSurface *s = Make<GpuSurface>(GPU_RES_SURFACE);
        s->desc = GpuSurfaceDesc{format, usage, pool, ms, w, h};
        s->type = GPU_SURFACE_MEMORY; // nothing is drawn: every surface is bytes on the CPU
        return s;
    }

    // Zero entries in the list are empty slots, so format 0 is never refused, and a zeroed
    // configuration refuses nothing.
    int Refused(uint32_t format)
    {
        for (uint32_t f : cfg.refusedFormats)
            if (f && f == format) return 1;
        return 0;
    }

    int BadAdapter(int adapter) { return adapter < 0 || adapter >= cfg.adapterCount; }

    // ---- adapters
    int GetAdapterCount() override { return cfg.adapterCount; }
    // The structure is cleared first so that fields not written below read as zero; snprintf cuts
    // the texts to fit their arrays.
    int GetAdapterIdentifier(int adapter, GpuAdapterIdentifier *out) override
    {
        if (BadAdapter(adapter) || !out) return GPU_ERR_INVALID_CALL;
        memset(out, 0, sizeof *out);
        snprintf(out->description, sizeof out->description, "Recording adapter %d", adapter);
        snprintf(out->driver, sizeof out->driver, "null");
        snprintf(out->deviceName, sizeof out->deviceName, "NULL%d", adapter);
        return GPU_OK;
    }
    // Counts the modes of one format, which is the range of indices EnumAdapterModes accepts for
    // it. A bad adapter gives 0, not an error code.
    int GetAdapterModeCount(int adapter, uint32_t format) override
    {
        if (BadAdapter(adapter)) return 0;
        int n = 0;
        for (auto &m : modes) n += m.format == format;
        return n;
    }
    // Finds the index-th mode of a format. The decrement sits behind the format test, so modes of
    // other formats do not use up the index: with the default list, X8R8G8B8 index 3 skips nothing
    // and gives 1024x768. An index past the end or below zero yields null.
    const GpuNullMode *ModeAt(uint32_t format, int index)
    {
        for (auto &m : modes)
            if (m.format == format && index-- == 0) return &m;
        return nullptr;
    }
    int EnumAdapterModes(int adapter, uint32_t format, int index, GpuDisplayMode *out) override
    {
        if (BadAdapter(adapter)) return GPU_ERR_INVALID_CALL;
        const GpuNullMode *m = ModeAt(format, index);
        // Stored even when null, so running off the end of the list also clears the memory of an
        // unusable mode that CheckDeviceType would act on.
        lastMode = m;
        if (!m) return GPU_ERR_INVALID_CALL;
        *out = GpuDisplayMode{m->width, m->height, m->refreshRate, m->format};
        return GPU_OK;
    }
    int GetAdapterDisplayMode(int adapter, GpuDisplayMode *out) override
    {
        if (BadAdapter(adapter)) return GPU_ERR_INVALID_CALL;
        *out = cfg.desktop;
        return GPU_OK;
    }
    // Hands out the configured capabilities, but the adapter and device type are those asked for;
    // values the configuration holds in these two fields never reach the caller.
    int GetDeviceCaps(int adapter, uint32_t deviceType, GpuCaps *out) override
    {
        if (BadAdapter(adapter)) return GPU_ERR_INVALID_CALL;
        *out = cfg.caps;
        out->adapter = (uint32_t)adapter;
        out->deviceType = deviceType;
        return GPU_OK;
    }
    int CheckDeviceType(int adapter, uint32_t, uint32_t displayFormat, uint32_t backBufferFormat, int windowed) override
    {
        if (BadAdapter(adapter) || Refused(displayFormat) || Refused(backBufferFormat)) return GPU_ERR_NOT_AVAILABLE;
        // A full-screen check right after enumerating a mode the test marked
        // unusable fails, as a driver refusing that mode would.
        if (!windowed && lastMode && lastMode->format == displayFormat && !lastMode->usable) return GPU_ERR_NOT_AVAILABLE;
        return GPU_OK;
    }
    int CheckDeviceFormat(int adapter, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t format) override
    {
        if (BadAdapter(adapter) || Refused(format)) return GPU_ERR_NOT_AVAILABLE;
        return GPU_OK;
    }
    int CheckDepthStencilMatch(int adapter, uint32_t, uint32_t, uint32_t rtFormat, uint32_t depthFormat) override
    {
        if (BadAdapter(adapter) || Refused(rtFormat) || Refused(depthFormat)) return GPU_ERR_NOT_AVAILABLE;
        return GPU_OK;
    }
    // Type 0, no multisampling, passes whatever `multiSample` says; other types need it set.
    // `quality` may be null and is written on success alone.
    int CheckDeviceMultiSampleType(int adapter, uint32_t, uint32_t format, int, uint32_t type, uint32_t *quality) override
    {
        if (BadAdapter(adapter) || Refused(format)) return GPU_ERR_NOT_AVAILABLE;
        if (type != 0 && !cfg.multiSample) return GPU_ERR_NOT_AVAILABLE;
        if (quality) *quality = 4;
        return GPU_OK;
    }

    // ---- device
    void MakeDefaultSurfaces()
    {
        backBuffer = MakeSurface(pp.backBufferWidth, pp.backBufferHeight, pp.backBufferFormat, GPU_USAGE_RENDERTARGET,
                                 GPU_POOL_DEFAULT, pp.multiSampleType);
        rt[0] = backBuffer;
        // The surface is now held twice, as back buffer and as render target 0. SetRenderTarget
        // releases what the slot held, so without this count switching target 0 would use up the
        // back buffer's own reference.
        backBuffer->refs++;
        if (pp.enableAutoDepthStencil) {
            autoDepth = MakeSurface(pp.backBufferWidth, pp.backBufferHeight, pp.autoDepthStencilFormat,
                                    GPU_USAGE_DEPTHSTENCIL, GPU_POOL_DEFAULT, pp.multiSampleType);
            depth = autoDepth;
            // A second count for the `depth` binding, for the same reason as the back buffer's.
            autoDepth->refs++;
        }
        viewport = GpuViewport{0, 0, pp.backBufferWidth, pp.backBufferHeight, 0.0f, 1.0f};
    }
    // Fills in sizes a windowed caller left at zero, side by side: 0x0 becomes 640x480 and 800x0
    // becomes 800x480. A full-screen size of zero is left alone. It writes to the caller's
    // structure, so the caller sees the values in use.
    void FillParams(GpuPresentParams *p)
    {
        if (p->windowed && (p->backBufferWidth == 0 || p->backBufferHeight == 0)) {
            if (!p->backBufferWidth) p->backBufferWidth = 640;
            if (!p->backBufferHeight) p->backBufferHeight = 480;
        }
        if (p->backBufferCount == 0) p->backBufferCount = 1;
    }
    // `p` must not be null, since the log line reads it first. Failed attempts are logged as well,
    // with the sizes as asked for, before FillParams changes them. A non-zero `createDeviceResult`
    // is returned as it is and leaves `pp` and the device state untouched.
    int CreateDevice(int adapter, uint32_t type, uint32_t flags, GpuPresentParams *p) override
    {
        Log("CreateDevice %d %u %u %ux%u %u ms%u windowed%d depth%u", adapter, type, flags, p->backBufferWidth,
            p->backBufferHeight, p->backBufferFormat, p->multiSampleType, p->windowed,
            p->enableAutoDepthStencil ? p->autoDepthStencilFormat : 0);
        if (BadAdapter(adapter)) return GPU_ERR_INVALID_CALL;
        if (cfg.createDeviceResult) return cfg.createDeviceResult;
        FillParams(p);
        pp = *p;
        device = 1;
        lost = 0;
        ResetStates();
        // Comes after ResetStates so that the targets and the full-size viewport set here are the
        // ones that remain.
        MakeDefaultSurfaces();
        return GPU_OK;
    }
    // Safe to call twice: the second call finds `device` at 0 and neither logs nor releases again.
    // Objects the user still holds are not touched here; the destructor frees those.
    void ReleaseDevice() override
    {
        if (!device) return;
        Log("ReleaseDevice");
        if (vs) Release(vs);
        if (ps) Release(ps);
        // Cleared so that neither the getters nor a later CreateDevice meet a pointer whose
        // reference has been given up.
        vs = ps = nullptr;
        DropDefaultSurfaces();
        device = 0;
    }
    // Refused while `lost` is 1, so a caller must poll TestCooperativeLevel until it answers "not
    // reset"; a device that was never lost may be reset directly. When refused, neither `pp` nor
    // the caller's parameters change.
    int Reset(GpuPresentParams *p) override
    {
        Log("Reset %ux%u %u ms%u windowed%d", p->backBufferWidth, p->backBufferHeight, p->backBufferFormat,
            p->multiSampleType, p->windowed);
        if (!device) return GPU_ERR_INVALID_CALL;
        if (lost == 1) return GPU_ERR_DEVICE_LOST;
        FillParams(p);
        pp = *p;
        DropDefaultSurfaces();
        ResetStates();
        MakeDefaultSurfaces();
        lost = 0;
        return GPU_OK;
    }
    // Polling is what moves a lost device forward. With lostPolls at 2 the first two calls answer
    // "lost", the third sets `lost` to 2 and answers "not reset", and so do later calls until
    // Reset succeeds.
    int TestCooperativeLevel() override
    {
        if (lost == 1) {
            if (lostPolls > 0) { --lostPolls; return GPU_ERR_DEVICE_LOST; }
            lost = 2;
        }
        return lost == 2 ? GPU_ERR_DEVICE_NOT_RESET : GPU_OK;
    }
    int Present() override
    {
        Log("Present");
        // Counted before the lost check, so the number is of attempts, not of frames shown.
        ++presents;
        if (lost) return GPU_ERR_DEVICE_LOST;
        return GPU_OK;
    }
    // Keeps a copy of the ramp, so `r` must not be null but need not outlive the call.
    // GpuNull_GetGammaRamp reports it once `hasRamp` is set; the swap chain and calibrate values
    // go no further than the log.
    void SetGammaRamp(int swapChain, int calibrate, const GpuGammaRamp *r) override
    {
        Log("SetGammaRamp %d %d", swapChain, calibrate);
        ramp = *r;
        hasRamp = 1;
    }
    int EvictManagedResources() override { Log("EvictManagedResources"); return GPU_OK; }

    int BeginScene() override { Log("BeginScene"); return GPU_OK; }
    int EndScene() override { Log("EndScene"); return GPU_OK; }
    int Clear(int count, const GpuRect *, uint32_t flags, uint32_t colour, float z, uint32_t stencil) override
    {
        Log("Clear %d %u %u %g %u", count, flags, colour, (double)z, stencil);
        return GPU_OK;
    }
    int SetViewport(const GpuViewport *v) override
    {
        Log("SetViewport %u %u %u %u %g %g", v->x, v->y, v->width, v->height, (double)v->minZ, (double)v->maxZ);
        return GpuDeviceState::SetViewport(v);
    }

    // A null rectangle leaves no log line but is still passed to the base, which decides the
    // result.
    int SetScissorRect(const GpuRect *r) override
    {
        if (r) Log("SetScissorRect %d %d %d %d", r->left, r->top, r->right, r->bottom);
        return GpuDeviceState::SetScissorRect(r);
    }

    // Gives up one reference and returns how many are left; the record is deleted when none are.
    // Null counts as already released and returns 0.
    int ReleaseResource(GpuResource *r) override
    {
        if (!r) return 0;
        int left = DropReference(r);
        if (left > 0) return left;
        // The chain holds a reference to its back buffer, and the pointer is read from the chain's
        // record, so this must happen before the record is deleted.
        if (r->kind == GPU_RES_SWAPCHAIN) Release(((GpuSwapChain *)r)->backBuffer);
        DeleteRecord(r);
        return 0;
    }
    // Logged after the base has made the chain, because the line ends with the new chain's serial.
    int CreateAdditionalSwapChain(const GpuPresentParams *p, GpuSwapChain **out) override
    {
        int r = GpuDeviceState::CreateAdditionalSwapChain(p, out);
        if (p)
            Log("CreateAdditionalSwapChain %u %u %u %u %u %d %u %s", p->backBufferWidth, p->backBufferHeight,
                p->backBufferFormat, p->backBufferCount, p->multiSampleType, p->windowed, p->swapEffect,
                Ref(*out).c_str());
        return r;
    }
    // Adds to the same counter as Present. A null chain is logged but not counted.
    int PresentSwapChain(GpuSwapChain *chain) override
    {
        Log("PresentSwapChain %s", Ref(chain).c_str());
        if (!chain) return GPU_ERR_INVALID_CALL;
        ++presents;
        if (lost) return GPU_ERR_DEVICE_LOST;
        return GPU_OK;
    }

    // Adds a reference for the caller, who must release the surface. An empty slot gives null,
    // "not found" and no reference; an index outside 0 to 3 leaves `out` unwritten.
    int GetRenderTarget(int index, GpuSurface **out) override
    {
        if (index < 0 || index > 3) return GPU_ERR_INVALID_CALL;
        *out = rt[index];
        if (!*out) return GPU_ERR_NOT_FOUND;
        (*out)->refs++;
        return GPU_OK;
    }
    // Slots 1 to 3 can be emptied with null, slot 0 cannot. The slot keeps its own reference, so
    // the caller may release the surface after binding it.
    int SetRenderTarget(int index, GpuSurface *s) override
    {
        Log("SetRenderTarget %d %s", index, Ref(s).c_str());
        if (index < 0 || index > 3 || (index == 0 && !s)) return GPU_ERR_INVALID_CALL;
        // Taken before the old surface is released: if the same surface is set again and the slot
        // holds its last reference, the other order would free it and then store a dead pointer.
        if (s) s->refs++;
        if (rt[index]) Release(rt[index]);
        rt[index] = s;
        // Changing target 0 resets the viewport to the whole new surface, so a caller wanting a
        // smaller one must set it afterwards.
        if (index == 0 && s) viewport = GpuViewport{0, 0, s->desc.width, s->desc.height, 0.0f, 1.0f};
        return GPU_OK;
    }
    int SetDepthStencilSurface(GpuSurface *s) override
    {
        Log("SetDepthStencilSurface %s", Ref(s).c_str());
        return GpuDeviceState::SetDepthStencilSurface(s);
    }
    int CreateRenderTarget(uint32_t w, uint32_t h, uint32_t format, uint32_t ms, uint32_t, int, GpuSurface **out) override
    {
        *out = MakeSurface(w, h, format, GPU_USAGE_RENDERTARGET, GPU_POOL_DEFAULT, ms);
        Log("CreateRenderTarget %u %u %u %u %s", w, h, format, ms, Ref(*out).c_str());
        return GPU_OK;
    }
    int CreateDepthStencilSurface(uint32_t w, uint32_t h, uint32_t format, uint32_t ms, uint32_t, int,
                                  GpuSurface **out) override
    {
        *out = MakeSurface(w, h, format, GPU_USAGE_DEPTHSTENCIL, GPU_POOL_DEFAULT, ms);
        Log("CreateDepthStencilSurface %u %u %u %u %s", w, h, format, ms, Ref(*out).c_str());
        return GPU_OK;
    }
    // Unlike the render target and depth creators, this one allocates its zeroed bytes at once.
    // The cast to size_t makes the product use the platform's full size width, not 32 bits.
    int CreateOffscreenPlainSurface(uint32_t w, uint32_t h, uint32_t format, uint32_t pool, GpuSurface **out) override
    {
        *out = MakeSurface(w, h, format, 0, pool, 0);
        (*out)->memory.assign((size_t)GpuFormat_RowBytes(format, w) * GpuFormat_RowCount(format, h), 0);
        Log("CreateOffscreenPlainSurface %u %u %u %s", w, h, format, Ref(*out).c_str());
        return GPU_OK;
    }
    // Storage is allocated as zeros on the first lock and kept, so what was written under one lock
    // is there at the next. Locks of surfaces are not logged.
    int LockSurface(GpuSurface *s, const GpuRect *, GpuLockedBox *out, uint32_t) override
    {
        if (!s) return GPU_ERR_INVALID_CALL;
        if (s->memory.empty())
            s->memory.assign((size_t)GpuFormat_RowBytes(s->desc.format, s->desc.width) *
                                 GpuFormat_RowCount(s->desc.format, s->desc.height), 0);
        out->bits = s->memory.data();
        out->rowPitch = (int32_t)GpuFormat_RowBytes(s->desc.format, s->desc.width);
        out->slicePitch = 0;
        return GPU_OK;
    }
    int UnlockSurface(GpuSurface *) override { return GPU_OK; }
    // Moves no pixels: it succeeds when both surfaces are given, and the destination's bytes stay
    // as they were.
    int StretchRect(GpuSurface *src, const GpuRect *, GpuSurface *dst, const GpuRect *, uint32_t filter) override
    {
        Log("StretchRect %s %s %u", Ref(src).c_str(), Ref(dst).c_str(), filter);
        return src && dst ? GPU_OK : GPU_ERR_INVALID_CALL;
    }
    // The destination is not written, so a later lock of it shows its earlier contents, or zeros
    // if it never had any.
    int GetRenderTargetData(GpuSurface *src, GpuSurface *dst) override
    {
        Log("GetRenderTargetData %s %s", Ref(src).c_str(), Ref(dst).c_str());
        return src && dst ? GPU_OK : GPU_ERR_INVALID_CALL;
    }
    int GetFrontBufferData(int, GpuSurface *dst) override
    {
        Log("GetFrontBufferData %s", Ref(dst).c_str());
        return dst ? GPU_OK : GPU_ERR_INVALID_CALL;
    }

    // Shared by the three texture creators. On refusal `out` is set to null, which their log lines
    // rely on: they read it whatever the result, and Ref then prints "0".
    int MakeTexture(uint32_t w, uint32_t h, uint32_t d, uint32_t faces, uint32_t levels, uint32_t usage,
                    uint32_t format, uint32_t pool, GpuTexture **out)
    {
        if (Refused(format) || w == 0 || h == 0) { *out = nullptr; return GPU_ERR_INVALID_CALL; }
        uint32_t full = 1;
        // Counts the full mip chain from the larger of width and height. For 256x64 the loop
        // halves 256 eight times, so `full` ends at 9; a 1x1 texture has 1. Depth does not enter.
        for (uint32_t m = w > h ? w : h; m > 1; m >>= 1) ++full;
        // Zero or too many levels means the whole chain, or a single level when mipmaps are
        // generated automatically. For 256x64, asking for 0 or 12 gives 9, and asking for 4 keeps
        // 4.
        if (levels == 0 || levels > full) levels = (usage & GPU_USAGE_AUTOGENMIPMAP) ? 1 : full;
        GpuTexture *t = Make<GpuTexture>(GPU_RES_TEXTURE);
        t->width = w; t->height = h; t->depth = d; t->levels = levels; t->usage = usage;
        t->format = format; t->pool = pool; t->faces = faces;
        // One buffer per face and level, empty until LockTexture first needs it.
        t->data.resize((size_t)faces * levels);
        *out = t;
        return GPU_OK;
    }
    int CreateTexture(uint32_t w, uint32_t h, uint32_t levels, uint32_t usage, uint32_t format, uint32_t pool,
                      GpuTexture **out) override
    {
        int r = MakeTexture(w, h, 1, 1, levels, usage, format, pool, out);
        // Logs the level count as requested, so 0 stays 0 here even though the texture holds the
        // resolved number.
        Log("CreateTexture %u %u %u %u %u %u %s", w, h, levels, usage, format, pool, Ref(*out).c_str());
        return r;
    }
    int CreateCubeTexture(uint32_t edge, uint32_t levels, uint32_t usage, uint32_t format, uint32_t pool,
                          GpuTexture **out) override
    {
        int r = MakeTexture(edge, edge, 1, 6, levels, usage, format, pool, out);
        Log("CreateCubeTexture %u %u %u %u %u %s", edge, levels, usage, format, pool, Ref(*out).c_str());
        return r;
    }
    int CreateVolumeTexture(uint32_t w, uint32_t h, uint32_t d, uint32_t levels, uint32_t usage, uint32_t format,
                            uint32_t pool, GpuTexture **out) override
    {
        int r = MakeTexture(w, h, d, 1, levels, usage, format, pool, out);
        Log("CreateVolumeTexture %u %u %u %u %u %u %u %s", w, h, d, levels, usage, format, pool, Ref(*out).c_str());
        return r;
    }
    // Makes a new surface record on each successful call, so two calls for the same level return
    // different pointers and serials.
    int GetSurfaceLevel(GpuTexture *t, int face, int level, GpuSurface **out) override
    {
        if (!t || level < 0 || level >= (int)t->levels || face < 0 || face >= (int)t->faces) return GPU_ERR_INVALID_CALL;
        // Just the render target and depth stencil bits pass to the surface; other usage bits of
        // the texture are dropped.
        uint32_t use = t->usage & (GPU_USAGE_RENDERTARGET | GPU_USAGE_DEPTHSTENCIL);
        *out = MakeSurface(Dim(t->width, level), Dim(t->height, level), t->format, use, t->pool, 0);
        (*out)->type = GPU_SURFACE_TEXTURE;
        (*out)->texture = t;
        return GPU_OK;
    }
    // Logged after the range check, so a refused lock leaves no line, unlike the buffer locks.
    int LockTexture(GpuTexture *t, int face, int level, const GpuRect *, GpuLockedBox *out, uint32_t flags) override
    {
        if (!t || level < 0 || level >= (int)t->levels || face < 0 || face >= (int)t->faces) return GPU_ERR_INVALID_CALL;
        Log("LockTexture %s %d %d %u", Ref(t).c_str(), face, level, flags);
        uint32_t w = Dim(t->width, level), h = Dim(t->height, level), d = Dim(t->depth, level);
        // Levels of one face lie together: with 4 levels, face 2 level 1 is buffer 2 * 4 + 1 = 9.
        // The range check above keeps the index inside `data`.
        auto &mem = t->data[(size_t)face * t->levels + level];
        uint32_t row = GpuFormat_RowBytes(t->format, w), rows = GpuFormat_RowCount(t->format, h);
        // Zeroed on first use and kept afterwards, so contents survive between locks; the size
        // covers all depth slices of the level.
        if (mem.empty()) mem.assign((size_t)row * rows * d, 0);
        out->bits = mem.data();
        out->rowPitch = (int32_t)row;
        out->slicePitch = (int32_t)(row * rows);
        return GPU_OK;
    }
    // Nothing to copy back, since the caller wrote straight into the texture's own bytes.
    int UnlockTexture(GpuTexture *t, int face, int level) override
    {
        Log("UnlockTexture %s %d %d", Ref(t).c_str(), face, level);
        return GPU_OK;
    }
    void GenerateMipSubLevels(GpuTexture *t) override { Log("GenerateMipSubLevels %s", Ref(t).c_str()); }
    // Takes no reference and stores no binding, so the log is the one trace of which texture was
    // set.
    int SetTexture(int stage, GpuTexture *t) override
    {
        Log("SetTexture %d %s", stage, Ref(t).c_str());
        return GPU_OK;
    }

    // Just the length shapes the buffer, which starts zeroed; usage, vertex format and pool are
    // recorded in the log and not kept.
    int CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t f, uint32_t pool, GpuVertexBuffer **out) override
    {
        GpuVertexBuffer *b = Make<GpuVertexBuffer>(GPU_RES_VERTEXBUFFER);
        b->data.assign(length, 0);
        *out = b;
        Log("CreateVertexBuffer %u %u %u %u %s", length, usage, f, pool, Ref(b).c_str());
        return GPU_OK;
    }
    int LockVertexBuffer(GpuVertexBuffer *b, uint32_t offset, uint32_t size, void **out, uint32_t flags) override
    {
        Log("LockVertexBuffer %s %u %u %u", Ref(b).c_str(), offset, size, flags);
        // The offset is tested first so that the unsigned subtraction cannot wrap. In a 100-byte
        // buffer, offset 40 with size 70 fails because 60 bytes remain, and offset 120 fails
        // before 100 - 120 is ever computed.
        if (!b || offset > b->data.size() || size > b->data.size() - offset) return GPU_ERR_INVALID_CALL;
        *out = b->data.data() + offset;
        return GPU_OK;
    }
    int UnlockVertexBuffer(GpuVertexBuffer *b) override { Log("UnlockVertexBuffer %s", Ref(b).c_str()); return GPU_OK; }
    int CreateIndexBuffer(uint32_t length, uint32_t usage, uint32_t format, uint32_t pool, GpuIndexBuffer **out) override
    {
        GpuIndexBuffer *b = Make<GpuIndexBuffer>(GPU_RES_INDEXBUFFER);
        b->data.assign(length, 0);
        b->format = format;
        *out = b;
        Log("CreateIndexBuffer %u %u %u %u %s", length, usage, format, pool, Ref(b).c_str());
        return GPU_OK;
    }
    int LockIndexBuffer(GpuIndexBuffer *b, uint32_t offset, uint32_t size, void **out, uint32_t flags) override
    {
        Log("LockIndexBuffer %s %u %u %u", Ref(b).c_str(), offset, size, flags);
        if (!b || offset > b->data.size() || size > b->data.size() - offset) return GPU_ERR_INVALID_CALL;
        *out = b->data.data() + offset;
        return GPU_OK;
    }
    int UnlockIndexBuffer(GpuIndexBuffer *b) override { Log("UnlockIndexBuffer %s", Ref(b).c_str()); return GPU_OK; }
    int SetStreamSource(int stream, GpuVertexBuffer *b, uint32_t offset, uint32_t stride) override
    {
        Log("SetStreamSource %d %s %u %u", stream, Ref(b).c_str(), offset, stride);
        return GPU_OK;
    }
    int SetIndices(GpuIndexBuffer *b) override { Log("SetIndices %s", Ref(b).c_str()); return GPU_OK; }

    int CreateVertexDeclaration(const GpuVertexElement *e, GpuVertexDecl **out) override
    {
        GpuVertexDecl *d = Make<GpuVertexDecl>(GPU_RES_VERTEXDECL);
        // A stream of 0xFF ends the list and is not stored, so the array must carry that
        // terminator. A null array gives a declaration with no elements.
        for (; e && e->stream != 0xFF; ++e) d->elements.push_back(*e);
        *out = d;
        Log("CreateVertexDeclaration %d %s", (int)d->elements.size(), Ref(d).c_str());
        return GPU_OK;
    }
    // Clears `fvf`, so GpuNull_GetFvf answers 0 until SetFVF is called again; whichever of the two
    // calls came last counts. The declaration itself is not kept.
    int SetVertexDeclaration(GpuVertexDecl *d) override
    {
        Log("SetVertexDeclaration %s", Ref(d).c_str());
        fvf = 0;
        return GPU_OK;
    }
    int SetFVF(uint32_t f) override
    {
        Log("SetFVF %u", f);
        fvf = f;
        return GPU_OK;
    }

    // The code is neither read nor kept; its size goes into the log. Null or empty code is refused
    // without a log line, and `out` becomes null.
    int CreateVertexShader(const void *code, uint32_t size, GpuShader **out) override
    {
        if (!code || !size) { *out = nullptr; return GPU_ERR_INVALID_CALL; }
        *out = Make<GpuShader>(GPU_RES_VERTEXSHADER);
        Log("CreateVertexShader %u %s", size, Ref(*out).c_str());
        return GPU_OK;
    }
    int CreatePixelShader(const void *code, uint32_t size, GpuShader **out) override
    {
        if (!code || !size) { *out = nullptr; return GPU_ERR_INVALID_CALL; }
        *out = Make<GpuShader>(GPU_RES_PIXELSHADER);
        Log("CreatePixelShader %u %s", size, Ref(*out).c_str());
        return GPU_OK;
    }
    int SetVertexShader(GpuShader *s) override
    {
        Log("SetVertexShader %s", Ref(s).c_str());
        return GpuDeviceState::SetVertexShader(s);
    }
    int SetPixelShader(GpuShader *s) override
    {
        Log("SetPixelShader %s", Ref(s).c_str());
        return GpuDeviceState::SetPixelShader(s);
    }
    // The log holds the register range and not the values, which go to the base; tests read them
    // through GpuNull_GetVertexConstants.
    int SetVertexShaderConstantF(int first, const float *data, int count) override
    {
        Log("SetVertexShaderConstantF %d %d", first, count);
        return GpuDeviceState::SetVertexShaderConstantF(first, data, count);
    }
    int SetVertexShaderConstantI(int first, const int32_t *data, int count) override
    {
        Log("SetVertexShaderConstantI %d %d", first, count);
        return GpuDeviceState::SetVertexShaderConstantI(first, data, count);
    }
    int SetPixelShaderConstantF(int first, const float *data, int count) override
    {
        Log("SetPixelShaderConstantF %d %d", first, count);
        return GpuDeviceState::SetPixelShaderConstantF(first, data, count);
    }

    int SetRenderState(uint32_t state, uint32_t value) override
    {
        Log("SetRenderState %u %u", state, value);
        return GpuDeviceState::SetRenderState(state, value);
    }
    int SetTextureStageState(int stage, uint32_t type, uint32_t value) override
    {
        Log("SetTextureStageState %d %u %u", stage, type, value);
        return GpuDeviceState::SetTextureStageState(stage, type, value);
    }
    int SetSamplerState(int sampler, uint32_t type, uint32_t value) override
    {
        Log("SetSamplerState %d %u %u", sampler, type, value);
        return GpuDeviceState::SetSamplerState(sampler, type, value);
    }
    int SetSoftwareVertexProcessing(int on) override
    {
        Log("SetSoftwareVertexProcessing %d", on);
        return GpuDeviceState::SetSoftwareVertexProcessing(on);
    }

    // Index into `transforms`, or -1 for transforms this device does not keep.
    int TransformSlot(uint32_t which)
    {
        return which == GPU_TS_WORLD ? 0 : which == GPU_TS_VIEW ? 1 : which == GPU_TS_PROJECTION ? 2 : -1;
    }
    // Transforms without a slot, such as texture matrices, are logged and accepted but not stored,
    // so GetTransform refuses them.
    int SetTransform(uint32_t which, const float *m) override
    {
        Log("SetTransform %u", which);
        int i = TransformSlot(which);
        if (i >= 0) memcpy(transforms[i], m, sizeof transforms[i]);
        return GPU_OK;
    }
    int GetTransform(uint32_t which, float *out) override
    {
        int i = TransformSlot(which);
        if (i < 0) return GPU_ERR_INVALID_CALL;
        memcpy(out, transforms[i], sizeof transforms[i]);
        return GPU_OK;
    }
    int SetMaterial(const GpuMaterial *m) override
    {
        Log("SetMaterial");
        return GpuDeviceState::SetMaterial(m);
    }
    // `l` must not be null, as its type is logged; the other light values are not recorded.
    int SetLight(int index, const GpuLight *l) override { Log("SetLight %d %u", index, l->type); return GPU_OK; }
    int LightEnable(int index, int enable) override { Log("LightEnable %d %d", index, enable); return GPU_OK; }

    int DrawPrimitive(uint32_t type, uint32_t start, uint32_t count) override
    {
        Log("DrawPrimitive %u %u %u", type, start, count);
        return GPU_OK;
    }
    int DrawIndexedPrimitive(uint32_t type, int32_t base, uint32_t minIndex, uint32_t vertices, uint32_t start,
                             uint32_t count) override
    {
        Log("DrawIndexedPrimitive %u %d %u %u %u %u", type, base, minIndex, vertices, start, count);
        return GPU_OK;
    }
    // The user's vertex pointer is never read, so a test can check the recorded call without valid
    // data behind it.
    int DrawPrimitiveUP(uint32_t type, uint32_t count, const void *, uint32_t stride) override
    {
        Log("DrawPrimitiveUP %u %u %u", type, count, stride);
        return GPU_OK;
    }
    int DrawIndexedPrimitiveUP(uint32_t type, uint32_t minIndex, uint32_t vertices, uint32_t count, const void *,
                               uint32_t indexFormat, const void *, uint32_t stride) override
    {
        Log("DrawIndexedPrimitiveUP %u %u %u %u %u %u", type, minIndex, vertices, count, indexFormat, stride);
        return GPU_OK;
    }

    // Supports event and occlusion queries, the latter unless the configuration turns them off.
    // Refusals are logged too, with a literal 0 where the serial would stand, matching how Ref
    // prints null.
    int CreateQuery(uint32_t type, GpuQuery **out) override
    {
        if ((type != GPU_QUERY_EVENT && type != GPU_QUERY_OCCLUSION) ||
            (type == GPU_QUERY_OCCLUSION && cfg.noOcclusionQueries)) {
            *out = nullptr;
            Log("CreateQuery %u 0", type);
            return GPU_ERR_NOT_AVAILABLE;
        }
        GpuQuery *q = Make<GpuQuery>(GPU_RES_QUERY);
        q->type = type;
        q->issued = 0;
        q->active = 0;
        *out = q;
        Log("CreateQuery %u %s", type, Ref(q).c_str());
        return GPU_OK;
    }
    // Begin withdraws an earlier answer and end makes a new one due. With both flags in one call
    // the query ends up issued, since end is handled last.
    int IssueQuery(GpuQuery *q, uint32_t flags) override
    {
        Log("IssueQuery %s %u", Ref(q).c_str(), flags);
        if (!q) return GPU_ERR_INVALID_CALL;
        if (flags & GPU_ISSUE_BEGIN) q->issued = 0;
        if (flags & GPU_ISSUE_END) {
            q->issued = 1;
            // `active` serves here as a countdown and is copied at this moment, so a later
            // GpuNull_SetQueryAnswer does not change the wait of a query already ended.
            q->active = queryPendingPolls; // polls left before the answer
        }
        return GPU_OK;
    }
    // Answers "not yet" for a query that was not ended and while the countdown runs: with 2
    // pending polls the third call succeeds. Polls without a data pointer count down as well.
    int GetQueryData(GpuQuery *q, void *data, uint32_t size, uint32_t flags) override
    {
        Log("GetQueryData %s %u %u", Ref(q).c_str(), size, flags);
        if (!q) return GPU_ERR_INVALID_CALL;
        if (!q->issued) return GPU_S_FALSE;
        if (q->active > 0) {
            --q->active;
            return GPU_S_FALSE;
        }
        // With no room for four bytes the call still succeeds but writes nothing, which lets
        // callers poll for readiness alone.
        if (data && size >= 4) {
            // The pixel count is read now, not when the query ended, so a new value also reaches
            // queries still waiting.
            uint32_t v = q->type == GPU_QUERY_EVENT ? 1u : occlusionPixels;
            memcpy(data, &v, 4);
        }
        return GPU_OK;
    }
};

// An unchecked cast: the device must come from GpuNull_Create, and passing another kind of
// GpuDevice is undefined behaviour.
NullDevice *AsNull(GpuDevice *d) { return static_cast<NullDevice *>(d); }

} // namespace

void GpuNull_GetDefaultConfig(GpuNullConfig *c)
{
    // Zero is a meaningful default for what is not set below: no modes selects kDefaultModes, no
    // format is refused, CreateDevice succeeds and occlusion queries are available.
    memset(c, 0, sizeof *c);
    c->adapterCount = 1;
    c->desktop = GpuDisplayMode{1024, 768, 60, GPU_FMT_X8R8G8B8};
    c->caps.devCaps = GPU_DEVCAPS_HWTRANSFORMANDLIGHT | GPU_DEVCAPS_PUREDEVICE;
    c->caps.textureCaps = GPU_PTEXCAPS_ALPHA | GPU_PTEXCAPS_MIPMAP | GPU_PTEXCAPS_CUBEMAP | GPU_PTEXCAPS_VOLUMEMAP;
    c->caps.caps2 = GPU_CAPS2_CANAUTOGENMIPMAP;
    c->caps.maxTextureWidth = 4096;
    c->caps.maxTextureHeight = 4096;
    c->caps.maxVolumeExtent = 256;
    c->caps.maxTextureBlendStages = 8;
    c->caps.maxSimultaneousTextures = 8;
    c->caps.maxActiveLights = 8;
    c->caps.maxStreams = 8;
    c->caps.vertexShaderVersion = GpuCaps_VertexShaderVersion(2, 0);
    c->caps.maxVertexShaderConst = 256;
    c->caps.pixelShaderVersion = GpuCaps_PixelShaderVersion(2, 0);
    c->caps.numSimultaneousRTs = 1;
    c->multiSample = 1;
}

// Null means the default configuration. A caller that wants to change a few settings should start
// from GpuNull_GetDefaultConfig, because zeroed fields such as `adapterCount` would make every
// adapter index invalid. The result still needs CreateDevice before it has a back buffer.
GpuDevice *GpuNull_Create(const GpuNullConfig *config)
{
    GpuNullConfig c;
    if (config)
        c = *config;
    else
        GpuNull_GetDefaultConfig(&c);
    return new NullDevice(c);
}

// Returns the live list, not a copy: later calls add to it, and trimming or clearing invalidates
// references to its lines.
const std::vector<std::string> &GpuNull_GetLog(GpuDevice *d) { return AsNull(d)->log; }
void GpuNull_ClearLog(GpuDevice *d) { AsNull(d)->log.clear(); }
void GpuNull_SetLogging(GpuDevice *d, int on) { AsNull(d)->logging = on ? 1 : 0; }
// Counts logged lines that begin with `prefix`. Longer names match too: "SetTexture" also counts
// SetTextureStageState, while "SetTexture " with the trailing space does not. Lines already
// trimmed or cleared are not counted, and an empty prefix counts every line.
int GpuNull_Count(GpuDevice *d, const char *prefix)
{
    int n = 0;
    size_t len = strlen(prefix);
    for (auto &l : AsNull(d)->log) n += l.compare(0, len, prefix) == 0;
    return n;
}
// Stages a lost device from the next call on. With 0 polls the first TestCooperativeLevel already
// answers "not reset", but that call is still needed, since Reset fails while `lost` is 1.
void GpuNull_SetLost(GpuDevice *d, int lostPolls)
{
    AsNull(d)->lost = 1;
    AsNull(d)->lostPolls = lostPolls;
}
int GpuNull_GetPresentCount(GpuDevice *d) { return AsNull(d)->presents; }
void GpuNull_SetQueryAnswer(GpuDevice *d, int pendingPolls, uint32_t occlusionPixels)
{
    AsNull(d)->queryPendingPolls = pendingPolls;
    AsNull(d)->occlusionPixels = occlusionPixels;
}
// Null until a ramp has been set; afterwards it points at the device's copy, which the next
// SetGammaRamp overwrites.
const GpuGammaRamp *GpuNull_GetGammaRamp(GpuDevice *d) { return AsNull(d)->hasRamp ? &AsNull(d)->ramp : nullptr; }
int GpuNull_GetLiveResources(GpuDevice *d) { return AsNull(d)->live; }
uint32_t GpuNull_GetFvf(GpuDevice *d) { return AsNull(d)->fvf; }
GpuShader *GpuNull_GetVertexShader(GpuDevice *d) { return AsNull(d)->vs; }
GpuShader *GpuNull_GetPixelShader(GpuDevice *d) { return AsNull(d)->ps; }
const float *GpuNull_GetVertexConstants(GpuDevice *d) { return AsNull(d)->vc; }
