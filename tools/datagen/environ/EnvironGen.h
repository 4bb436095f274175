// The default match world: one stadium with its condition packs under all
// eleven archive names, the mowing masks and grass archive, the pitch-line
// sets, the advertising boards and the pitch-lines vertex shader. Every
// output is a pure function of its arguments, so two runs give the same
// bytes. The tests write the same images into their fixture folders.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct EnvironFile {
    std::string path; // relative to the data folder, with "/"
    std::vector<uint8_t> data;
};

// The light list of a time of day (0 day, 1 night) and weather (0..2).
std::string EnvironGen_LightList(int timeOfDay, int weather);
// The stadium INI: material sections and the "scoreboard" section.
std::string EnvironGen_StadiumIni();
// The shadow texture's alpha on row `row` (rows from the shadow layer's
// largest z): at most 16 shades, black colour.
uint32_t EnvironGen_ShadowAlpha(uint32_t row);
// The first stadium pack (model chain, INI, shadow, mud, further textures).
std::vector<uint8_t> EnvironGen_StadiumPack();
// A condition archive: twelve packs, resident then set-up per condition.
std::vector<uint8_t> EnvironGen_ConditionArchive();
// "mow.big": four 16-colour masks per time of day.
std::vector<uint8_t> EnvironGen_MowArchive();
// "grass.big": twenty entries per mowing pattern 0..patterns-1.
std::vector<uint8_t> EnvironGen_GrassArchive(int patterns = 8);
// One pitch-lines set: three textures and two line models.
std::vector<uint8_t> EnvironGen_LinesArchive(uint32_t lineColour);
// "ad.big": `count` board textures.
std::vector<uint8_t> EnvironGen_AdArchive(int count = 6);
// The GLSL body of "shaders\pitchlines.vso".
std::string EnvironGen_PitchLinesShader();

// The stands' crowd surfaces (resident pack entry 1): a node model whose
// root's first child (id bit 30) holds the away end, its sibling the rest,
// and a node of id bit 16 seen only in the full-stadium view.
std::vector<uint8_t> EnvironGen_StandsModel();
// "crowdtai.b2k" (24 header entries) and "crowdtad.b2k" (24 data entries
// sharing one block: every set's frames lie side by side in each 43,776-byte
// frame slot).
constexpr int ENVIRONGEN_CROWD_SETS = 24;
constexpr int ENVIRONGEN_CROWD_FRAMES = 77; // 31 + 31 + 15
std::vector<uint8_t> EnvironGen_CrowdHeaderArchive();
std::vector<uint8_t> EnvironGen_CrowdDataArchive();
// "environ\skies.big": the dome, six condition skies and stadium 10's.
std::vector<uint8_t> EnvironGen_SkyArchive();
// "objects\football\fb_kit.big": shadow disc and texture, the standard
// ball and designs 0..5, the alternative ball and its designs.
constexpr int ENVIRONGEN_BALL_DESIGNS = 6;
constexpr float ENVIRONGEN_BALL_RADIUS = 0.11f;
std::vector<uint8_t> EnvironGen_BallArchive();

// The crowd-effect model (set-up pack entry 3): `groups` crowd groups (node
// type 16) over the stands, each with `confettiPoints` confetti points and
// as many streamer points, and `lightBanks` floodlight banks (node type 6)
// whose textured vertices are the lamps, each with a direction marker
// towards the pitch. Lamps stand 1.5 m apart in rows of three.
struct EnvironFxModel {
    int groups = 4;
    int confettiPoints = 32;
    int lightBanks = 4;
    int lampsPerBank = 6;
    float lampHeight = 30.0f;
};
std::vector<uint8_t> EnvironGen_CrowdEffectModel(const EnvironFxModel &spec = EnvironFxModel());
// The lamp positions of bank b of that model (world space).
std::vector<std::array<float, 3>> EnvironGen_FxLampPositions(const EnvironFxModel &spec, int bank);
// "Specfx\fx_std.big": the effect textures in index order (0 confetti,
// 1 streamer, 7 glow and mask, 8 camera flash, 9 toilet roll, the others
// plain), then "rain1" to "rain5".
constexpr int ENVIRONGEN_FX_TEXTURES = 10;
std::vector<uint8_t> EnvironGen_EffectArchive();
// The GLSL body of "shaders\Rain.vso": rain streaks from the drop vertices
// and ten constants from c51.
std::string EnvironGen_RainShader();

// Everything above under its data-folder path (the score font is made by
// the font tool).
std::vector<EnvironFile> EnvironGen_All();
