/*
 * Builds complete GLSL 3.30 vertex and fragment sources as strings, with no call into OpenGL. A
 * source is a prelude (version line, shared inputs, outputs and uniforms), a middle, and a closing
 * main that wraps the middle's own. The middle is a shader file's text, or the fixed-function
 * pipeline in one of two forms: general, with its states in uniforms, or specialised, with the
 * states of a key written in as constants. The key functions come before the specialised builders
 * and leave out states they find unread, so draws that differ only in those share a key. Both
 * forms must keep the same arithmetic, so a change to one usually needs its twin changed too.
 */
#include "platform/gpu/gl/GpuGlSource.h"
#include "platform/gpu/GpuDevice.h"

#include <cstdio>
#include <cstring>

namespace {

// Shader bodies come without a version line; drop one if a file has it.
std::string Body(const char *text, uint32_t size)
{
    // The text is taken by its size, so it needs no terminating zero.
    std::string s(text, size);
    size_t start = s.find_first_not_of(" \t\r\n");
    // The prelude already opens with a version line, and GLSL accepts that directive only ahead of
    // everything else, so a second one would stop the compile. Only white space may come before
    // the line for it to be found here; after a leading comment it stays in the text.
    if (start != std::string::npos && s.compare(start, 8, "#version") == 0) {
        size_t eol = s.find('\n', start);
        // A version line with no line end is the whole text, so nothing is left of the body.
        s = eol == std::string::npos ? std::string() : s.substr(eol + 1);
    }
    return s;
}

// The last line renames the body's main to tw_user_main, so that the epilogue can supply the real
// main: it sets defaults for the outputs, calls the body, then converts gl_Position. The
// half-pixel shift there comes from tw_vp: in a viewport 800 wide a pixel spans 2/800 of clip
// space, so adding w/800 moves the picture half a pixel. Depth 0 becomes -w and depth w stays w,
// which is the range OpenGL clips to. The body must follow this text directly and the epilogue
// must come last.
const char *kVertexPrelude = R"(#version 330 core
// Vertex registers c0..c95, four floats each.
uniform vec4 c[96];
// Integer registers i0..i15; i0 holds the directional, point and spot light
// counts of a lighting variant.
uniform ivec4 ic[16];
// x: 1/viewport width, y: 1/viewport height; tw_vpOrigin: x, y, min z, max z.
uniform vec4 tw_vp;
uniform vec4 tw_vpOrigin;
out vec4 oD0;
out vec4 oD1;
out vec4 oT0;
out vec4 oT1;
out vec4 oT2;
out vec4 oT3;
out vec4 oT4;
out vec4 oT5;
out vec4 oT6;
out vec4 oT7;
out float oFog;
#define TW_POSITION 0
#define TW_BLENDWEIGHT 1
#define TW_BLENDINDICES 2
#define TW_NORMAL 3
#define TW_COLOR0 4
#define TW_COLOR1 5
#define TW_TANGENT 6
#define TW_BINORMAL 7
#define TW_TEXCOORD0 8
#define TW_TEXCOORD1 9
#define TW_TEXCOORD2 10
#define TW_TEXCOORD3 11
#define TW_TEXCOORD4 12
#define TW_TEXCOORD5 13
#define TW_TEXCOORD6 14
#define TW_TEXCOORD7 15
#define main tw_user_main
)";

// Clip space of the engine (depth 0..1, y up on a top-left target, pixel
// centres on integers) to the one of OpenGL, drawing into targets stored
// top row first.
const char *kVertexEpilogue = R"(
#undef main
void main()
{
    oD0 = vec4(1.0);
    oD1 = vec4(0.0);
    oT0 = vec4(0.0, 0.0, 0.0, 1.0); oT1 = oT0; oT2 = oT0; oT3 = oT0;
    oT4 = oT0; oT5 = oT0; oT6 = oT0; oT7 = oT0;
    oFog = 1.0;
    tw_user_main();
    vec4 p = gl_Position;
    p.x += p.w * tw_vp.x;
    p.y = -p.y + p.w * tw_vp.y;
    p.z = 2.0 * p.z - p.w;
    gl_Position = p;
}
)";

// Inputs and uniforms that both forms of the fixed vertex shader share. The values that choose
// paths (ff_flags, ff_fogMode, ff_texIndex and so on) are not declared here: they follow either as
// uniforms or as constants of the same names, so the body below compiles unchanged with both. The
// attribute locations must agree with the TW_ numbers of the prelude.
const char *kFixedVertex = R"(
layout(location = 0) in vec4 a_pos;
layout(location = 3) in vec3 a_normal;
layout(location = 4) in vec4 a_color0;
layout(location = 5) in vec4 a_color1;
layout(location = 8) in vec4 a_tex0;
layout(location = 9) in vec4 a_tex1;
layout(location = 10) in vec4 a_tex2;
layout(location = 11) in vec4 a_tex3;
layout(location = 12) in vec4 a_tex4;
layout(location = 13) in vec4 a_tex5;
layout(location = 14) in vec4 a_tex6;
layout(location = 15) in vec4 a_tex7;

// Matrices arrive in rows; as GLSL columns they are transposed, so M * v
// gives the row-vector product v x M.
uniform mat4 ff_world;
uniform mat4 ff_view;
uniform mat4 ff_proj;
uniform vec4 ff_fogParams;  // start, end, density
uniform vec4 ff_matDiffuse;
uniform vec4 ff_matAmbient;
uniform vec4 ff_matSpecular;
uniform vec4 ff_matEmissive;
uniform float ff_matPower;
uniform vec4 ff_ambient;
uniform vec4 ff_lightDiffuse[8];
uniform vec4 ff_lightSpecular[8];
uniform vec4 ff_lightAmbient[8];
uniform vec4 ff_lightPos[8];   // view space
uniform vec4 ff_lightDir[8];   // view space, normalised
uniform vec4 ff_lightAtt[8];   // range, a0, a1, a2
uniform vec4 ff_lightSpot[8];  // falloff, cos(theta / 2), cos(phi / 2)
uniform mat4 ff_texMatrix[8];
)";

// The states that choose the vertex pipeline's paths, read at run time by
// the general vertex shader.
const char *kFixedVertexSwitches = R"(
// 1 pre-transformed, 2 lighting, 4 normal, 8 colour 0, 16 colour 1,
// 32 normalise normals, 64 colour from vertex, 128 specular, 256 local viewer,
// 512 range fog
uniform int ff_flags;
uniform int ff_fogMode;     // vertex fog: 0 none, 1 exp, 2 exp2, 3 linear
uniform ivec4 ff_matSource; // diffuse, specular, ambient, emissive
uniform int ff_lightCount;
uniform int ff_lightType[8];
uniform int ff_texIndex[8];
uniform int ff_texDims[8];
uniform int ff_texTransform[8];
)";

// A texture index packs a generator above 65536 and a set below it: 131073 is 2 * 65536 + 1, so
// generator 2, the eye position, and set 1 goes unused. Pre-transformed vertices are taken back to
// clip space: x = 400 in an 800-wide viewport at 0 gives 400 * 2 / 800 - 1 = 0, then all is
// multiplied by w so that the later divide restores it and interpolation stays
// perspective-correct. A light out of range is skipped whole, its ambient part included. With fog
// mode 0, oFog keeps the epilogue's 1.0, which means no fog.
const char *kFixedVertexBody = R"(
vec4 ffSet(int i)
{
    if (i == 0) return a_tex0;
    if (i == 1) return a_tex1;
    if (i == 2) return a_tex2;
    if (i == 3) return a_tex3;
    if (i == 4) return a_tex4;
    if (i == 5) return a_tex5;
    if (i == 6) return a_tex6;
    return a_tex7;
}

vec4 ffTex(int stage, vec3 eyePos, vec3 eyeNormal)
{
    int index = ff_texIndex[stage];
    int gen = index / 65536;
    int set = index - gen * 65536;
    if (set > 7) set = 7;
    vec4 t;
    if (gen == 1) t = vec4(eyeNormal, 1.0);
    else if (gen == 2) t = vec4(eyePos, 1.0);
    else if (gen == 3) {
        vec3 e = normalize(eyePos);
        t = vec4(e - 2.0 * dot(eyeNormal, e) * eyeNormal, 1.0);
    } else {
        t = ffSet(set);
        if (ff_texDims[set] == 1) t = vec4(t.x, 1.0, 0.0, 0.0);
        else if (ff_texDims[set] == 2) t = vec4(t.xy, 1.0, 0.0);
        else if (ff_texDims[set] == 3) t = vec4(t.xyz, 1.0);
    }
    int flags = ff_texTransform[stage];
    int count = flags & 255;
    if (count != 0) {
        t = ff_texMatrix[stage] * t;
        if ((flags & 256) != 0) {
            float q = count == 2 ? t.y : count == 3 ? t.z : t.w;
            if (q != 0.0) t.xy /= q;
        }
    }
    return t;
}

vec4 ffSource(int source, vec4 material)
{
    if ((ff_flags & 64) == 0) return material;
    if (source == 1 && (ff_flags & 8) != 0) return a_color0;
    if (source == 2 && (ff_flags & 16) != 0) return a_color1;
    return material;
}

float ffFog(float d)
{
    if (ff_fogMode == 3) return (ff_fogParams.y - d) / max(ff_fogParams.y - ff_fogParams.x, 1e-6);
    if (ff_fogMode == 1) return exp(-d * ff_fogParams.z);
    if (ff_fogMode == 2) return exp(-(d * ff_fogParams.z) * (d * ff_fogParams.z));
    return 1.0;
}

void main()
{
    vec4 colour0 = (ff_flags & 8) != 0 ? a_color0 : vec4(1.0);
    vec4 colour1 = (ff_flags & 16) != 0 ? a_color1 : vec4(0.0);
    vec3 eyePos = vec3(0.0);
    vec3 eyeNormal = vec3(0.0, 0.0, 1.0);
    if ((ff_flags & 1) != 0) {
        float rhw = a_pos.w == 0.0 ? 1.0 : a_pos.w;
        float w = 1.0 / rhw;
        vec2 ndc = vec2((a_pos.x - tw_vpOrigin.x) * 2.0 * tw_vp.x - 1.0,
                        1.0 - (a_pos.y - tw_vpOrigin.y) * 2.0 * tw_vp.y);
        float range = tw_vpOrigin.w - tw_vpOrigin.z;
        float z = range != 0.0 ? (a_pos.z - tw_vpOrigin.z) / range : a_pos.z;
        gl_Position = vec4(ndc * w, z * w, w);
        oD0 = colour0;
        oD1 = colour1;
        oFog = (ff_flags & 16) != 0 ? a_color1.a : 1.0;
    } else {
        vec4 worldPos = ff_world * vec4(a_pos.xyz, 1.0);
        vec4 eye = ff_view * worldPos;
        gl_Position = ff_proj * eye;
        eyePos = eye.xyz;
        vec3 n = mat3(ff_view) * (mat3(ff_world) * a_normal);
        if ((ff_flags & 32) != 0 && dot(n, n) > 0.0) n = normalize(n);
        eyeNormal = n;
        if ((ff_flags & 2) != 0) {
            vec4 md = ffSource(ff_matSource.x, ff_matDiffuse);
            vec4 ms = ffSource(ff_matSource.y, ff_matSpecular);
            vec4 ma = ffSource(ff_matSource.z, ff_matAmbient);
            vec4 me = ffSource(ff_matSource.w, ff_matEmissive);
            vec3 ambient = ff_ambient.rgb;
            vec3 diffuse = vec3(0.0);
            vec3 specular = vec3(0.0);
            vec3 toEye = (ff_flags & 256) != 0 ? -normalize(eyePos) : vec3(0.0, 0.0, -1.0);
            for (int i = 0; i < 8; ++i) {
                if (i >= ff_lightCount) break;
                vec3 L;
                float att = 1.0;
                if (ff_lightType[i] == 3) {
                    L = -ff_lightDir[i].xyz;
                } else {
                    vec3 d = ff_lightPos[i].xyz - eyePos;
                    float dist = length(d);
                    if (dist > ff_lightAtt[i].x) continue;
                    L = dist > 0.0 ? d / dist : vec3(0.0, 0.0, -1.0);
                    float a = ff_lightAtt[i].y + ff_lightAtt[i].z * dist + ff_lightAtt[i].w * dist * dist;
                    att = a > 0.0 ? 1.0 / a : 1.0;
                    if (ff_lightType[i] == 2) {
                        float rho = dot(ff_lightDir[i].xyz, -L);
                        float cosTheta = ff_lightSpot[i].y, cosPhi = ff_lightSpot[i].z;
                        if (rho <= cosPhi) att = 0.0;
                        else if (rho < cosTheta)
                            att *= pow((rho - cosPhi) / max(cosTheta - cosPhi, 1e-6), ff_lightSpot[i].x);
                    }
                }
                ambient += ff_lightAmbient[i].rgb * att;
                float nl = dot(n, L);
                if (nl > 0.0) {
                    diffuse += ff_lightDiffuse[i].rgb * nl * att;
                    if ((ff_flags & 128) != 0) {
                        float nh = dot(n, normalize(L + toEye));
                        if (nh > 0.0) specular += ff_lightSpecular[i].rgb * pow(nh, ff_matPower) * att;
                    }
                }
            }
            oD0 = clamp(vec4(me.rgb + ambient * ma.rgb + diffuse * md.rgb, md.a), 0.0, 1.0);
            oD1 = clamp(vec4(specular * ms.rgb, ms.a), 0.0, 1.0);
        } else {
            oD0 = colour0;
            oD1 = colour1;
        }
        if (ff_fogMode != 0)
            oFog = clamp(ffFog((ff_flags & 512) != 0 ? length(eyePos) : abs(eyePos.z)), 0.0, 1.0);
    }
    oT0 = ffTex(0, eyePos, eyeNormal);
    oT1 = ffTex(1, eyePos, eyeNormal);
    oT2 = ffTex(2, eyePos, eyeNormal);
    oT3 = ffTex(3, eyePos, eyeNormal);
    oT4 = ffTex(4, eyePos, eyeNormal);
    oT5 = ffTex(5, eyePos, eyeNormal);
    oT6 = ffTex(6, eyePos, eyeNormal);
    oT7 = ffTex(7, eyePos, eyeNormal);
}
)";

// The inputs repeat the vertex prelude's outputs by name and type, which is how the two stages
// link, so change them together. The tw_ uniforms belong to the tail, not to the body. Here too
// main is renamed, so that the tail's main can run the body first and then test and fog its
// colour.
const char *kFragmentPrelude = R"(#version 330 core
in vec4 oD0;
in vec4 oD1;
in vec4 oT0;
in vec4 oT1;
in vec4 oT2;
in vec4 oT3;
in vec4 oT4;
in vec4 oT5;
in vec4 oT6;
in vec4 oT7;
in float oFog;
// Pixel registers c0..c31.
uniform vec4 pc[32];
out vec4 oC0;
uniform vec4 tw_alpha;    // enable, function, reference 0..255
uniform vec4 tw_fog;      // enable, table mode, start, end
uniform vec4 tw_fog2;     // density
uniform vec4 tw_fogColor;
#define main tw_user_main
)";

// Alpha test and fog follow every pixel shader, as they did on the
// original pipeline.
const char *kFragmentEpilogue = R"(
#undef main
bool tw_compare(int f, float a, float r)
{
    if (f == 1) return false;
    if (f == 2) return a < r;
    if (f == 3) return a == r;
    if (f == 4) return a <= r;
    if (f == 5) return a > r;
    if (f == 6) return a != r;
    if (f == 7) return a >= r;
    return true;
}
void main()
{
    oC0 = vec4(0.0);
    tw_user_main();
    if (tw_alpha.x != 0.0) {
        float a = floor(clamp(oC0.a, 0.0, 1.0) * 255.0 + 0.5);
        if (!tw_compare(int(tw_alpha.y), a, tw_alpha.z)) discard;
    }
    if (tw_fog.x != 0.0) {
        float f = oFog;
        if (tw_fog.y != 0.0) {
            float d = 1.0 / gl_FragCoord.w;
            if (tw_fog.y == 3.0) f = (tw_fog.w - d) / max(tw_fog.w - tw_fog.z, 1e-6);
            else if (tw_fog.y == 1.0) f = exp(-d * tw_fog2.x);
            else f = exp(-(d * tw_fog2.x) * (d * tw_fog2.x));
        }
        oC0.rgb = mix(tw_fogColor.rgb, oC0.rgb, clamp(f, 0.0, 1.0));
    }
}
)";

// The tail for alpha test and fog fixed at compile time: the same sums as
// the general tail above, without the branches it does not take.
std::string Tail(const GpuGlTailKey &key)
{
    // oC0 is cleared before the body runs, so a shader that writes only some of its components
    // still leaves defined values for the test and the fog.
    std::string s = "\n#undef main\nvoid main()\n{\n    oC0 = vec4(0.0);\n    tw_user_main();\n";
    // Indexed by the comparison function, so the order must match both the GPU_CMP values and
    // tw_compare. Entry 0 is never used: a key with 0 has no alpha test.
    static const char *const kCompare[] = {"", "false", "a < r", "a == r", "a <= r", "a > r", "a != r", "a >= r"};
    // This range also keeps the index inside the table. GPU_CMP_ALWAYS needs no code, since it
    // would discard nothing.
    if (key.alphaFunc >= GPU_CMP_NEVER && key.alphaFunc < GPU_CMP_ALWAYS) {
        // Alpha is rounded to the 0..255 steps in which the reference is given, so that equality
        // tests work: 0.5 becomes floor(127.5 + 0.5) = 128. The reference stays a uniform, so
        // changing it needs no new shader.
        s += "    {\n        float a = floor(clamp(oC0.a, 0.0, 1.0) * 255.0 + 0.5);\n"
             "        float r = tw_alpha.z;\n        if (!(";
        s += kCompare[key.alphaFunc];
        s += ")) discard;\n    }\n";
    }
    // The factor f is the share of the shader's colour that is kept: 1 is no fog, 0 is fog alone.
    // Table modes measure distance as 1 / gl_FragCoord.w, which is the clip-space w. With start
    // 100, end 300 and w 150 the linear form gives (300 - 150) / 200 = 0.75. The lower bound on
    // the divisor avoids a division by zero when start and end are equal.
    switch (key.fog) {
    case GPU_GL_FOG_VERTEX: s += "    float f = oFog;\n"; break;
    case GPU_GL_FOG_TABLE_LINEAR:
        s += "    float f = (tw_fog.w - 1.0 / gl_FragCoord.w) / max(tw_fog.w - tw_fog.z, 1e-6);\n";
        break;
    case GPU_GL_FOG_TABLE_EXP: s += "    float f = exp(-(1.0 / gl_FragCoord.w) * tw_fog2.x);\n"; break;
    case GPU_GL_FOG_TABLE_EXP2:
        s += "    float d = 1.0 / gl_FragCoord.w;\n    float f = exp(-(d * tw_fog2.x) * (d * tw_fog2.x));\n";
        break;
    default: break;
    }
    // Fog changes only rgb; the alpha goes on to blending as the shader left it. The clamp is
    // needed because linear fog leaves 0..1 outside its start and end.
    if (key.fog != GPU_GL_FOG_OFF) s += "    oC0.rgb = mix(tw_fogColor.rgb, oC0.rgb, clamp(f, 0.0, 1.0));\n";
    s += "}\n";
    return s;
}

// Shared by the general and the specialised fragment shader, so both evaluate a stage with the
// same ffArg and ffOp. An argument holds a selector in its low four bits, then 16 for complement
// and 32 for alpha copied to all channels: 18 is 2 + 16, or one minus the texture. ffOp works on
// whole vectors; the callers take rgb from the colour operation and a from the alpha one. An
// operation it does not know returns the first argument, and ArgsRead must be kept in step with
// that.
const char *kFixedFragmentHead = R"(
uniform vec4 ff_tfactor;
uniform ivec4 ff_stage[8];   // colour op, alpha op, result (5 = temp), has texture
uniform ivec4 ff_colorArgs[8];
uniform ivec4 ff_alphaArgs[8];
uniform int ff_specular;

vec4 ffArg(int a, vec4 cur, vec4 tex, vec4 temp)
{
    int sel = a & 15;
    vec4 v;
    if (sel == 0) v = oD0;
    else if (sel == 1) v = cur;
    else if (sel == 2) v = tex;
    else if (sel == 3 || sel == 6) v = ff_tfactor;
    else if (sel == 4) v = oD1;
    else v = temp;
    if ((a & 16) != 0) v = vec4(1.0) - v;
    if ((a & 32) != 0) v = vec4(v.a);
    return v;
}

vec4 ffOp(int op, vec4 a1, vec4 a2, vec4 a0, vec4 cur, vec4 tex)
{
    if (op == 2) return a1;
    if (op == 3) return a2;
    if (op == 4) return a1 * a2;
    if (op == 5) return a1 * a2 * 2.0;
    if (op == 6) return a1 * a2 * 4.0;
    if (op == 7) return a1 + a2;
    if (op == 8) return a1 + a2 - 0.5;
    if (op == 9) return (a1 + a2 - 0.5) * 2.0;
    if (op == 10) return a1 - a2;
    if (op == 11) return a1 + a2 - a1 * a2;
    if (op == 12) return mix(a2, a1, oD0.a);
    if (op == 13) return mix(a2, a1, tex.a);
    if (op == 14) return mix(a2, a1, ff_tfactor.a);
    if (op == 15) return a1 + a2 * (1.0 - tex.a);
    if (op == 16) return mix(a2, a1, cur.a);
    if (op == 18) return vec4(a1.rgb + a1.a * a2.rgb, a1.a);
    if (op == 19) return vec4(a1.rgb * a2.rgb, a1.a + a2.a);
    if (op == 20) return vec4((1.0 - a1.a) * a2.rgb + a1.rgb, a1.a);
    if (op == 21) return vec4((vec3(1.0) - a1.rgb) * a2.rgb + a1.a, a1.a);
    if (op == 24) return vec4(clamp(4.0 * dot(a1.rgb - 0.5, a2.rgb - 0.5), 0.0, 1.0));
    if (op == 25) return a0 + a1 * a2;
    if (op == 26) return mix(a2, a1, a0);
    return a1;
}
)";

const char *SamplerType(uint32_t kind)
{
    return kind == 1 ? "samplerCube" : kind == 2 ? "sampler3D" : "sampler2D";
}

// Writes the general combiner, whose operations and arguments are read from uniforms at run time.
// Sampler types cannot be chosen at run time in GLSL, so they still come from stageKinds, two bits
// for each stage: a cube map on stage 1 with 2D textures elsewhere is 1 << 2 = 4.
std::string FixedFragment(uint32_t stageKinds)
{
    std::string s = kFixedFragmentHead;
    // snprintf cuts off what does not fit, which would leave broken GLSL with no error here. The
    // longest piece, the alpha line, takes a little over 200 characters; check the size when
    // lengthening one.
    char line[256];
    for (int i = 0; i < 8; ++i) {
        snprintf(line, sizeof line, "uniform %s s%d;\n", SamplerType((stageKinds >> (2 * i)) & 3), i);
        s += line;
    }
    // The first stage starts from the diffuse colour as its current value. The done flag makes the
    // first disabled stage end the chain, even when later stages have operations set.
    s += "void main()\n{\n    vec4 cur = oD0;\n    vec4 temp = vec4(0.0);\n    bool done = false;\n";
    // The loop is unrolled into the text because each stage names its own sampler and coordinate
    // variable, and these cannot be picked by an index.
    for (int i = 0; i < 8; ++i) {
        uint32_t kind = (stageKinds >> (2 * i)) & 3;
        const char *coord = kind == 0 ? "xy" : "xyz";
        // A stage without a texture reads opaque white, so modulating by it leaves the other
        // argument unchanged.
        snprintf(line, sizeof line,
                 "    if (!done && ff_stage[%d].x != 1) {\n"
                 "        vec4 tex = ff_stage[%d].w != 0 ? texture(s%d, oT%d.%s) : vec4(1.0);\n",
                 i, i, i, i, coord);
        s += line;
        snprintf(line, sizeof line,
                 "        vec4 c = ffOp(ff_stage[%d].x, ffArg(ff_colorArgs[%d].x, cur, tex, temp),"
                 " ffArg(ff_colorArgs[%d].y, cur, tex, temp), ffArg(ff_colorArgs[%d].z, cur, tex, temp), cur, tex);\n",
                 i, i, i, i);
        s += line;
        // A disabled alpha operation passes the current alpha on. It is tested here because ffOp
        // would return the first argument for operation 1.
        snprintf(line, sizeof line,
                 "        float a = ff_stage[%d].y == 1 ? cur.a : ffOp(ff_stage[%d].y, ffArg(ff_alphaArgs[%d].x, cur, tex, temp),"
                 " ffArg(ff_alphaArgs[%d].y, cur, tex, temp), ffArg(ff_alphaArgs[%d].z, cur, tex, temp), cur, tex).a;\n",
                 i, i, i, i, i);
        s += line;
        // The clamp after each stage is part of the result: 0.8 + 0.8 goes into the next stage as
        // 1.0, not 1.6. A stage that writes temp leaves cur as it was.
        snprintf(line, sizeof line,
                 "        vec4 r = clamp(vec4(c.rgb, a), 0.0, 1.0);\n"
                 "        if (ff_stage[%d].z == 5) temp = r; else cur = r;\n"
                 "    } else done = true;\n",
                 i);
        s += line;
    }
    // Specular is added after the last stage, to rgb only, and clamped again.
    s += "    oC0 = cur;\n    if (ff_specular != 0) oC0.rgb = clamp(oC0.rgb + oD1.rgb, 0.0, 1.0);\n}\n";
    return s;
}

// Which of arg1, arg2, arg0 an operation reads (bits 0, 1, 2), as ffOp
// evaluates them.
uint32_t ArgsRead(uint32_t op)
{
    switch (op) {
    // Matters for the alpha operation, which then takes the current alpha and no argument. A
    // disabled colour operation ends the key before this is asked.
    case GPU_TOP_DISABLE: return 0;
    case GPU_TOP_SELECTARG1: return 1;
    case GPU_TOP_SELECTARG2: return 2;
    case GPU_TOP_MODULATE: case GPU_TOP_MODULATE2X: case GPU_TOP_MODULATE4X: case GPU_TOP_ADD:
    case GPU_TOP_ADDSIGNED: case GPU_TOP_ADDSIGNED2X: case GPU_TOP_SUBTRACT: case GPU_TOP_ADDSMOOTH:
    case GPU_TOP_BLENDDIFFUSEALPHA: case GPU_TOP_BLENDTEXTUREALPHA: case GPU_TOP_BLENDFACTORALPHA:
    case GPU_TOP_BLENDTEXTUREALPHAPM: case GPU_TOP_BLENDCURRENTALPHA: case GPU_TOP_MODULATEALPHA_ADDCOLOR:
    case GPU_TOP_MODULATECOLOR_ADDALPHA: case GPU_TOP_MODULATEINVALPHA_ADDCOLOR:
    case GPU_TOP_MODULATEINVCOLOR_ADDALPHA: case GPU_TOP_DOTPRODUCT3:
        return 3;
    case GPU_TOP_MULTIPLYADD: case GPU_TOP_LERP: return 7;
    default: return 1; // what ffOp does not know passes arg1 on
    }
}

// The operations that read the stage's texture alpha whatever the arguments.
bool ReadsTextureAlpha(uint32_t op) { return op == GPU_TOP_BLENDTEXTUREALPHA || op == GPU_TOP_BLENDTEXTUREALPHAPM; }

// Fits a stage state into the key's byte; the general shader reads values
// past a byte as unknown ones, as this clamp keeps them.
uint8_t Byte(uint32_t v) { return v > 255 ? 255 : (uint8_t)v; }

// An argument as ffArg reads it: the selector and the two modifier bits.
uint8_t ArgByte(uint32_t a) { return (uint8_t)(a & 0x3F); }

} // namespace

// Reduces the stage states to what the combiner reads. Arguments an operation ignores, and stages
// past the first disabled one, stay zero from the memset, so leftover states there do not lead to
// another shader. The factor colour is not in the key, as it remains a uniform.
GpuGlFixedKey GpuGlSource_FixedKey(const GpuGlStageState stages[8], int specular)
{
    GpuGlFixedKey key;
    std::memset(&key, 0, sizeof key);
    key.specular = specular ? 1 : 0;
    for (int i = 0; i < 8; ++i) {
        const GpuGlStageState &in = stages[i];
        // Matches the done flag of the general shader: nothing after the first disabled stage
        // counts. It also keeps the stages in the key contiguous, so stageCount alone bounds them.
        if (in.colourOp == 1) break;
        GpuGlFixedStage &st = key.stages[i];
        st.colourOp = Byte(in.colourOp);
        st.alphaOp = Byte(in.alphaOp);
        st.toTemp = in.result == GPU_TA_TEMP ? 1 : 0;
        const uint32_t colourArgs[3] = {in.colourArg1, in.colourArg2, in.colourArg0};
        const uint32_t alphaArgs[3] = {in.alphaArg1, in.alphaArg2, in.alphaArg0};
        const uint32_t colourRead = ArgsRead(st.colourOp), alphaRead = ArgsRead(st.alphaOp);
        // A texture counts only if something reads it, through an argument or through an operation
        // that blends by texture alpha. With GPU_TOP_SELECTARG1 for both colour and alpha, a
        // texture named only in argument 2 leaves this false, and the shader declares no sampler
        // for the stage.
        bool texture = ReadsTextureAlpha(st.colourOp) || ReadsTextureAlpha(st.alphaOp);
        for (int a = 0; a < 3; ++a) {
            if (colourRead & (1u << a)) {
                st.colourArg[a] = ArgByte(colourArgs[a]);
                texture |= (colourArgs[a] & GPU_TA_SELECTMASK) == GPU_TA_TEXTURE;
            }
            if (alphaRead & (1u << a)) {
                st.alphaArg[a] = ArgByte(alphaArgs[a]);
                texture |= (alphaArgs[a] & GPU_TA_SELECTMASK) == GPU_TA_TEXTURE;
            }
        }
        // Stored as kind plus one so that 0 can mean no texture: 2D is 1 and a cube map is 2. A
        // negative kind means none is there, and the stage reads white as in the general shader.
        if (texture && in.textureKind >= 0) st.texture = (uint8_t)(1 + (in.textureKind & 3));
        key.stageCount = (uint8_t)(i + 1);
    }
    return key;
}

namespace {

// The specialised twin of FixedFragment. It includes the prelude but ends before the real main, so
// the caller has to append a tail, which undoes the renaming of main and calls this one.
std::string FixedFragmentBody(const GpuGlFixedKey &key)
{
    std::string s = kFragmentPrelude;
    s += kFixedFragmentHead;
    char line[320];
    for (int i = 0; i < key.stageCount; ++i) {
        const GpuGlFixedStage &st = key.stages[i];
        // Stages that read no texture get no sampler; the loop below gives them white under the
        // same name, tex.
        if (!st.texture) continue;
        snprintf(line, sizeof line, "uniform %s s%d;\n", SamplerType(st.texture - 1u), i);
        s += line;
    }
    s += "void main()\n{\n    vec4 cur = oD0;\n    vec4 temp = vec4(0.0);\n";
    for (int i = 0; i < key.stageCount; ++i) {
        const GpuGlFixedStage &st = key.stages[i];
        if (st.texture)
            snprintf(line, sizeof line, "    {\n        vec4 tex = texture(s%d, oT%d.%s);\n", i, i,
                     st.texture == 1 ? "xy" : "xyz");
        else
            snprintf(line, sizeof line, "    {\n        vec4 tex = vec4(1.0);\n");
        s += line;
        // The stage's numbers go in as literals, so ffOp and ffArg choose their branches by
        // constants. Operation 4 with arguments 2 and 0 becomes ffOp(4, ffArg(2, ...), ffArg(0,
        // ...), ...), the texture times the diffuse colour. Unread arguments are written as 0,
        // which does no harm since ffOp ignores them for that operation.
        snprintf(line, sizeof line,
                 "        vec4 c = ffOp(%d, ffArg(%d, cur, tex, temp), ffArg(%d, cur, tex, temp), ffArg(%d, cur, tex, temp), cur, tex);\n",
                 st.colourOp, st.colourArg[0], st.colourArg[1], st.colourArg[2]);
        s += line;
        if (st.alphaOp == 1)
            snprintf(line, sizeof line, "        float a = cur.a;\n");
        else
            snprintf(line, sizeof line,
                     "        float a = ffOp(%d, ffArg(%d, cur, tex, temp), ffArg(%d, cur, tex, temp), ffArg(%d, cur, tex, temp), cur, tex).a;\n",
                     st.alphaOp, st.alphaArg[0], st.alphaArg[1], st.alphaArg[2]);
        s += line;
        s += st.toTemp ? "        temp = clamp(vec4(c.rgb, a), 0.0, 1.0);\n    }\n"
                       : "        cur = clamp(vec4(c.rgb, a), 0.0, 1.0);\n    }\n";
    }
    s += "    oC0 = cur;\n";
    if (key.specular) s += "    oC0.rgb = clamp(oC0.rgb + oD1.rgb, 0.0, 1.0);\n";
    s += "}\n";
    return s;
}

} // namespace

std::string GpuGlSource_FixedFragment(const GpuGlFixedKey &key) { return FixedFragmentBody(key) + kFragmentEpilogue; }

// Fixes the alpha test and fog as well as the stages; the overload above leaves both to uniforms
// and so needs no tail key.
std::string GpuGlSource_FixedFragment(const GpuGlFixedKey &key, const GpuGlTailKey &tail)
{
    return FixedFragmentBody(key) + Tail(tail);
}

// Reduces the alpha test and fog states to the choices Tail writes out. A test that is off and one
// that passes everything both give 0. The reference value, fog colour, distances and density are
// left to uniforms.
GpuGlTailKey GpuGlSource_TailKey(int alphaTestEnable, uint32_t alphaFunc, int fogEnable, uint32_t fogTableMode)
{
    GpuGlTailKey key{0, GPU_GL_FOG_OFF};
    // The general tail passes every pixel for a function it does not know.
    if (alphaTestEnable && alphaFunc >= GPU_CMP_NEVER && alphaFunc < GPU_CMP_ALWAYS) key.alphaFunc = (uint8_t)alphaFunc;
    if (fogEnable) {
        // Without a table mode the factor comes from the vertex shader through oFog. A mode other
        // than the three named falls to the squared exponential, as in the last branch of the
        // general tail.
        if (fogTableMode == GPU_FOG_NONE) key.fog = GPU_GL_FOG_VERTEX;
        else if (fogTableMode == GPU_FOG_LINEAR) key.fog = GPU_GL_FOG_TABLE_LINEAR;
        else if (fogTableMode == GPU_FOG_EXP) key.fog = GPU_GL_FOG_TABLE_EXP;
        else key.fog = GPU_GL_FOG_TABLE_EXP2;
    }
    return key;
}

// For shader files with a specialised tail. The body must define main, because the tail calls it
// under its new name; a null body does not select the fixed pipeline here, as it does in the
// overload that takes stage kinds.
std::string GpuGlSource_Fragment(const char *body, uint32_t size, const GpuGlTailKey &tail)
{
    std::string s = kFragmentPrelude;
    s += Body(body ? body : "", body ? size : 0);
    s += Tail(tail);
    return s;
}

std::string GpuGlSource_Vertex(const char *body, uint32_t size)
{
    std::string s = kVertexPrelude;
    if (body) {
        s += Body(body, size);
    } else {
        // Without a body this is the general fixed-function shader. The switches must come before
        // the body that reads them, as GLSL needs names declared before use.
        s += kFixedVertex;
        s += kFixedVertexSwitches;
        s += kFixedVertexBody;
    }
    s += kVertexEpilogue;
    return s;
}

namespace {

// The bits of the vertex flags.
constexpr int32_t kVsPretransformed = 1, kVsLighting = 2, kVsNormal = 4, kVsColour0 = 8, kVsColour1 = 16,
                  kVsNormalise = 32, kVsColourVertex = 64, kVsSpecular = 128, kVsLocalViewer = 256,
                  kVsRangeFog = 512;
// Coordinate indices at and past this one generate their coordinates.
constexpr int32_t kVsGenerated = 65536;
// Generated coordinates the shader knows: eye normal, eye position and
// reflection vector (the eye normal and the reflection read the normal).
constexpr int32_t kVsGenNormal = 1, kVsGenPosition = 2, kVsGenReflection = 3;

// Writes a constant array under the name of the uniform it replaces, so the shared body can index
// it the same way. The buffer holds eight of the longest 32-bit values with room to spare.
std::string IntArray(const char *name, const int32_t v[8])
{
    char line[256];
    snprintf(line, sizeof line, "const int %s[8] = int[8](%d, %d, %d, %d, %d, %d, %d, %d);\n", name, v[0], v[1], v[2],
             v[3], v[4], v[5], v[6], v[7]);
    return line;
}

} // namespace

// Copies from the states only what the vertex shader's paths will use, given which coordinates
// (one bit for each stage) and whether fog are read by the pixel side. Whatever is left out stays
// zero. If kFixedVertexBody comes to read a state on a new path, that state must be kept here too,
// or the specialised shader will differ from the general one.
GpuGlVertexKey GpuGlSource_VertexKey(const GpuGlVertexKey &states, uint32_t coordsRead, int fogRead)
{
    GpuGlVertexKey key;
    std::memset(&key, 0, sizeof key);
    // The normal's flag chooses nothing: an absent normal reads as zero.
    int32_t flags = states.flags & ~kVsNormal;
    bool normalRead = false;
    for (int i = 0; i < 8; ++i) {
        // The shader still computes an unread coordinate, from set 0 and with no transform, but
        // nothing uses the result.
        if (!(coordsRead & (1u << i))) continue;
        const int32_t index = states.texIndex[i];
        key.texIndex[i] = index;
        // A transform without a coordinate count is no transform.
        key.texTransform[i] = (states.texTransform[i] & 255) != 0 ? states.texTransform[i] : 0;
        // The same split as in ffTex: 196608 is 3 * 65536, the reflection vector. Generated
        // coordinates take nothing from a vertex set, so no component count is kept for them. A
        // generator the shader does not know falls through and reads its set, as ffTex does.
        const int32_t gen = index / kVsGenerated;
        if (index >= 0 && (gen == kVsGenNormal || gen == kVsGenPosition || gen == kVsGenReflection)) {
            normalRead |= gen != kVsGenPosition;
            continue;
        }
        if (index < 0) {
            // Not a set the shader's sums can be followed for: every set's
            // count stays.
            for (int s = 0; s < 8; ++s) key.texDims[s] = states.texDims[s];
            continue;
        }
        int32_t set = index - gen * kVsGenerated;
        if (set > 7) set = 7;
        // Counts belong to the coordinate set, not to the stage: if stage 0 reads set 1,
        // texDims[1] is the one needed. Two stages sharing a set store the same value.
        key.texDims[set] = states.texDims[set];
    }
    if (flags & kVsPretransformed) {
        // Pre-transformed vertices take their colours and fog as they come.
        key.flags = flags & (kVsPretransformed | kVsColour0 | kVsColour1);
        // The pre-transformed path skips lighting, normals and computed fog, so those states stay
        // out. The texture states above are kept because ffTex runs after both paths.
        return key;
    }
    if (flags & kVsLighting) {
        normalRead = true;
        key.lightCount = states.lightCount;
        // Light types past the count are left zero, since the shader's loop stops there.
        for (int i = 0; i < 8 && i < states.lightCount; ++i) key.lightType[i] = states.lightType[i];
        if (flags & kVsColourVertex)
            for (int i = 0; i < 4; ++i) key.matSource[i] = states.matSource[i];
        // The viewer setting only shapes the half vector of the specular term, so without specular
        // it chooses nothing.
        if (!(flags & kVsSpecular)) flags &= ~kVsLocalViewer;
    } else {
        flags &= ~(kVsColourVertex | kVsSpecular | kVsLocalViewer);
    }
    // Normals are used by lighting and by two of the generated coordinates; this test must come
    // after both have had their say.
    if (!normalRead) flags &= ~kVsNormalise;
    // When the pixel side ignores vertex fog the mode stays 0, which also drops the range flag
    // below.
    if (fogRead) key.fogMode = states.fogMode;
    if (key.fogMode == 0) flags &= ~kVsRangeFog;
    key.flags = flags;
    return key;
}

// Declares the key's values as constants where the general shader has uniforms. They must stand
// before the body, and each switch the body reads needs its constant here, or the shader will not
// compile.
std::string GpuGlSource_FixedVertex(const GpuGlVertexKey &key)
{
    std::string s = kVertexPrelude;
    s += kFixedVertex;
    char line[256];
    snprintf(line, sizeof line,
             "const int ff_flags = %d;\nconst int ff_fogMode = %d;\nconst ivec4 ff_matSource = ivec4(%d, %d, %d, %d);\n"
             "const int ff_lightCount = %d;\n",
             key.flags, key.fogMode, key.matSource[0], key.matSource[1], key.matSource[2], key.matSource[3],
             key.lightCount);
    s += line;
    s += IntArray("ff_lightType", key.lightType);
    s += IntArray("ff_texIndex", key.texIndex);
    s += IntArray("ff_texDims", key.texDims);
    s += IntArray("ff_texTransform", key.texTransform);
    s += kFixedVertexBody;
    s += kVertexEpilogue;
    return s;
}

// The general tail is used here, so one program serves every alpha test and fog setting. A null
// body selects the general combiner, and stageKinds matters only then.
std::string GpuGlSource_Fragment(const char *body, uint32_t size, uint32_t stageKinds)
{
    std::string s = kFragmentPrelude;
    s += body ? Body(body, size) : FixedFragment(stageKinds);
    s += kFragmentEpilogue;
    return s;
}
