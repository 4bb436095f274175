/*
 * Keeps a pool of shader records, programmable ones and fixed-function ones that carry only a
 * vertex format, and binds them to the device. A record holds its own copy of the shader code, so
 * its device shader can be dropped when the device is lost and made again at the reset or at the
 * next selection. Shader_Select compares each request with the remembered current shaders and
 * skips a binding already in force. Code that binds shaders around this cache must call
 * Shader_ForgetCurrent afterwards. Creating a record works only after Shader_Init.
 */
#include "Core/graphics/Shader.h"

#include "Core/graphics/Graphics.h"
#include "Core/graphics/RenderState.h"
#include "Core/system/Destruct.h"
#include "Core/system/Heap.h"
#include "Core/system/NodePool.h"
#include "Core/system/System.h"

#include <cstring>

ShaderRecord *gShaderFvfMesh;
ShaderRecord *gShaderFvfMesh2;
ShaderRecord *gShaderFvfWorld;
ShaderRecord *gShaderFvfScreen;
ShaderRecord *gShaderNullPixel;
ShaderRecord *gShaderParamVertex;
ShaderRecord *gShaderParamVertex2;

namespace {

// One shared instance holds the pool, the block of memory under it and what is believed to be
// bound on the device. A null current record means "not known or none", so selecting a record then
// reaches the device again.
struct State {
    int initialised;
    ShaderParams params;
    NodePool pool;
    void *memory;
    ShaderRecord *currentVertex;
    int32_t currentValue;
    ShaderRecord *currentPixel;
    GpuVertexDecl *currentDeclaration;
    int declarationKnown;
};
State s;

// Null while there is no device; callers then skip the device call but can still update records
// and the remembered state.
GpuDevice *Dev() { return Graphics_HasDevice() ? Graphics_GetDevice() : nullptr; }

// The record owns the copy, so the caller may free its data once Shader_Create returns.
void *CopyBlock(const void *data, uint32_t size)
{
    if (!data || size == 0) return nullptr;
    void *p = Heap_Alloc(size);
    if (p) memcpy(p, data, size);
    return p;
}

// Makes the device shader of a record from its kept code.
void MakeDeviceShader(ShaderRecord *r)
{
    GpuDevice *d = Dev();
    // A record that already has a handle is left alone, so this can be called at every selection.
    if (!d || r->fixedFunction || r->handle || !r->code) return;
    if (r->isVertex) {
        d->CreateVertexShader(r->code, r->codeSize, &r->handle);
    } else if (Graphics_UsePixelShaders()) {
        d->CreatePixelShader(r->code, r->codeSize, &r->handle);
    }
}

void ReleaseDeviceShader(ShaderRecord *r)
{
    // Clearing the handle is what lets MakeDeviceShader build the shader again later.
    if (r->handle) {
        if (GpuDevice *d = Dev()) d->Release(r->handle);
        r->handle = nullptr;
    }
}

ShaderRecord *NewRecord()
{
    if (!s.initialised) return nullptr;
    ShaderRecord *r = (ShaderRecord *)NodePool_Alloc(&s.pool, nullptr);
    if (!r) return nullptr;
    // The link to the next node lives inside the record, so it must survive the clearing; losing
    // it would break the walks over the pool.
    ShaderRecord *link = r->next;
    memset(r, 0, sizeof *r);
    r->next = link;
    return r;
}

void OnDeviceLost()
{
    for (void *n = NodePool_First(&s.pool); n; n = NodePool_Next(n)) {
        ShaderRecord *r = (ShaderRecord *)n;
        if (!r->fixedFunction) ReleaseDeviceShader(r);
    }
    // With no current records, the first selection after the reset cannot match and so binds
    // again.
    s.currentVertex = nullptr;
    s.currentPixel = nullptr;
    s.declarationKnown = 0;
}

void OnDeviceReset()
{
    for (void *n = NodePool_First(&s.pool); n; n = NodePool_Next(n)) MakeDeviceShader((ShaderRecord *)n);
}

} // namespace

int32_t Shader_GetDefaults(ShaderParams *params)
{
    int32_t tag = System_GetModuleTag("Shader.cpp");
    if (params) {
        memset(params, 0, sizeof *params);
        params->tag = tag;
        params->count = 16;
    }
    return tag;
}

int Shader_Init(ShaderParams *params)
{
    memset(&s, 0, sizeof s);
    // Null params are allowed and give the defaults, and a count of zero or less becomes 16. The
    // built-in records below take 5 to 7 of these, leaving at least 9 of 16.
    if (params) s.params = *params;
    else Shader_GetDefaults(&s.params);
    if (s.params.count <= 0) s.params.count = 16;
    s.memory = Heap_Alloc((uint32_t)(sizeof(ShaderRecord) * (uint32_t)s.params.count));
    if (!s.memory) return 1;
    NodePool_Init(&s.pool, (uint32_t)s.params.count, sizeof(ShaderRecord), s.memory, 0);
    s.currentValue = -1;
    // Must be set before the built-in records are made, because NewRecord refuses while it is 0.
    s.initialised = 1;
    gShaderFvfMesh = Shader_CreateFixedFunction(1, GPU_FVF_XYZ | GPU_FVF_NORMAL | GPU_FVF_DIFFUSE | GPU_FVF_TEX1);
    gShaderFvfMesh2 = Shader_CreateFixedFunction(1, GPU_FVF_XYZ | GPU_FVF_NORMAL | GPU_FVF_DIFFUSE | GPU_FVF_TEX1);
    gShaderFvfWorld = Shader_CreateFixedFunction(1, GPU_FVF_XYZ | GPU_FVF_DIFFUSE | GPU_FVF_TEX1);
    gShaderFvfScreen = Shader_CreateFixedFunction(1, GPU_FVF_XYZRHW | GPU_FVF_DIFFUSE | GPU_FVF_TEX1);
    gShaderNullPixel = Shader_CreateFixedFunction(0, 0);
    gShaderParamVertex = s.params.vertexCode
        ? Shader_Create(1, nullptr, 0, s.params.vertexCode, s.params.vertexCodeSize, "param") : nullptr;
    gShaderParamVertex2 = s.params.vertexCode2
        ? Shader_Create(1, nullptr, 0, s.params.vertexCode2, s.params.vertexCode2Size, "param2") : nullptr;
    s.declarationKnown = 0;
    System_AddDeviceHooks(OnDeviceLost, OnDeviceReset);
    Destruct_Push(Destruct_GetMainStack(), Shader_DeInit);
    return 0;
}

void Shader_DeInit()
{
    if (!s.initialised) return;
    // Unbind both shaders first, so none is still in use on the device when its handle is
    // released.
    if (GpuDevice *d = Dev()) {
        d->SetPixelShader(nullptr);
        d->SetVertexShader(nullptr);
    }
    System_RemoveDeviceHooks(OnDeviceLost, OnDeviceReset);
    while (void *n = NodePool_First(&s.pool)) Shader_Destroy((ShaderRecord *)n);
    // Only after the loop: the records live in this memory, and Shader_Destroy needs both the pool
    // and the initialised flag.
    Heap_Free(s.memory);
    gShaderFvfMesh = gShaderFvfMesh2 = gShaderFvfWorld = gShaderFvfScreen = nullptr;
    gShaderNullPixel = gShaderParamVertex = gShaderParamVertex2 = nullptr;
    memset(&s, 0, sizeof s);
}

int Shader_IsInitialised() { return s.initialised; }

// Returns null on empty code, a full pool or a failed copy. A pixel shader that could not be made
// still yields a record, with a null handle.
ShaderRecord *Shader_Create(int isVertex, const void *declaration, uint32_t declarationSize, const void *code,
                            uint32_t codeSize, const char *)
{
    if (!code || codeSize == 0) return nullptr;
    ShaderRecord *r = NewRecord();
    if (!r) return nullptr;
    r->isVertex = isVertex ? 1 : 0;
    r->declaration = CopyBlock(declaration, declarationSize);
    r->declarationSize = r->declaration ? declarationSize : 0;
    r->code = CopyBlock(code, codeSize);
    r->codeSize = r->code ? codeSize : 0;
    if (!r->code) {
        Shader_Destroy(r);
        return nullptr;
    }
    if (r->isVertex && GpuCaps_ShaderMajor(Graphics_GetCaps()->vertexShaderVersion) == 0 && Graphics_HasDevice())
        r->flags = 16;
    MakeDeviceShader(r);
    // Without a device the shader is made at the next reset or selection;
    // with one, a refused vertex shader is a failure the caller must see.
    if (r->isVertex && Dev() && !r->handle) {
        Shader_Destroy(r);
        return nullptr;
    }
    return r;
}

ShaderRecord *Shader_CreateFixedFunction(int isVertex, uint32_t vertexFormat)
{
    ShaderRecord *r = NewRecord();
    if (!r) return nullptr;
    r->isVertex = isVertex ? 1 : 0;
    r->vertexFormat = vertexFormat;
    r->fixedFunction = 1;
    return r;
}

void Shader_Destroy(ShaderRecord *shader)
{
    if (!shader || !s.initialised) return;
    // Destroying any programmable vertex shader forgets the current one, even if that is another
    // record; the next vertex selection is then sent in full.
    if (shader->isVertex && !shader->fixedFunction) s.currentVertex = nullptr;
    // A destroyed record must not stay current: a new record at the same
    // address would otherwise be taken as already selected.
    if (s.currentVertex == shader) s.currentVertex = nullptr;
    if (s.currentPixel == shader) {
        if (GpuDevice *d = Dev()) d->SetPixelShader(nullptr);
        s.currentPixel = nullptr;
    }
    ReleaseDeviceShader(shader);
    Heap_FreeIfNotNull(shader->declaration);
    Heap_FreeIfNotNull(shader->code);
    shader->declaration = shader->code = nullptr;
    NodePool_Free(&s.pool, shader);
}

// Returns the previous record of the same kind, so a caller can put it back. A null shader means
// "no pixel shader" and leaves the vertex side alone.
ShaderRecord *Shader_Select(ShaderRecord *shader, int32_t value)
{
    GpuDevice *d = Dev();
    if (!shader) {
        ShaderRecord *previous = s.currentPixel;
        if (previous) {
            if (d) d->SetPixelShader(nullptr);
            s.currentPixel = nullptr;
        }
        return previous;
    }
    if (shader->isVertex) {
        ShaderRecord *previous = s.currentVertex;
        // The value is part of the match: the same record with another value is bound again.
        if (previous == shader && s.currentValue == value) return previous;
        if (shader->fixedFunction) {
            // Going from one fixed-function record to another needs only a new vertex format, as
            // no vertex shader is bound.
            if (!previous || !previous->fixedFunction) {
                if (d) d->SetVertexShader(nullptr);
            }
            // Setting a vertex format replaces the declaration on the device, so the next
            // Shader_SetDeclaration must not be skipped.
            s.declarationKnown = 0;
            if (d) d->SetFVF(shader->vertexFormat);
        } else {
            MakeDeviceShader(shader);
            if (d) d->SetVertexShader(shader->handle);
            // Clears transform flags left on stages 0 and 1 by earlier drawing; the render-state
            // cache drops the call when they are already 0.
            RenderState_SetTextureTransformFlags(0, 0);
            RenderState_SetTextureTransformFlags(1, 0);
        }
        s.currentVertex = shader;
        s.currentValue = value;
        return previous;
    }
    ShaderRecord *previous = s.currentPixel;
    if (previous != shader) {
        if (!shader->fixedFunction) MakeDeviceShader(shader);
        // A null handle, as when pixel shaders are switched off, also binds no pixel shader.
        if (d) d->SetPixelShader(shader->fixedFunction ? nullptr : shader->handle);
        s.currentPixel = shader;
    }
    return previous;
}

void Shader_SetDeclaration(GpuVertexDecl *declaration)
{
    // The flag separates "unknown" from a remembered null: after Shader_Init a null declaration is
    // still sent once.
    if (s.declarationKnown && s.currentDeclaration == declaration) return;
    if (GpuDevice *d = Dev()) d->SetVertexDeclaration(declaration);
    s.currentDeclaration = declaration;
    s.declarationKnown = 1;
}

void Shader_SetConstants(int isVertex, int firstRegister, const float *data, int count)
{
    GpuDevice *d = Dev();
    if (!d || !data || count <= 0) return;
    if (isVertex) d->SetVertexShaderConstantF(firstRegister, data, count);
    else d->SetPixelShaderConstantF(firstRegister, data, count);
}

void Shader_SetLightCounts(int directional, int point, int spot)
{
    GpuDevice *d = Dev();
    if (!d) return;
    // The three counts share integer register 0, padded to four: 1, 2 and 0 lights go out as {1,
    // 2, 0, 0}.
    const int32_t counts[4] = {directional, point, spot, 0};
    d->SetVertexShaderConstantI(0, counts, 1);
}

// A null record counts as fixed function.
int Shader_IsFixedFunction(const ShaderRecord *shader) { return shader ? shader->fixedFunction : 1; }

// Touches only the remembered state; records and their device shaders stay as they are.
void Shader_ForgetCurrent()
{
    s.currentVertex = nullptr;
    s.currentPixel = nullptr;
    s.currentValue = -1;
    s.declarationKnown = 0;
}

ShaderRecord *Shader_GetCurrentVertex(int32_t *value)
{
    // Meaningful only when the returned record is not null: a device loss or a destroy clears the
    // record but keeps the old value.
    if (value) *value = s.currentValue;
    return s.currentVertex;
}

ShaderRecord *Shader_GetCurrentPixel() { return s.currentPixel; }
