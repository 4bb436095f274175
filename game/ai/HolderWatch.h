// The possessor brain's holder watch: who holds the ball, whether the
// computer drives him, and the nearest teammate and opponent in each of the
// sixteen compass sectors round a computer-controlled holder.
#pragma once

constexpr int HOLDERWATCH_SECTORS = 16;
constexpr float HOLDERWATCH_NONE_DISTANCE = 104.92f;

// Which side of the holder's a sector table describes.
enum HolderWatchSide {
    HOLDERWATCH_TEAMMATES = 0,
    HOLDERWATCH_OPPONENTS = 1,
};

// Per frame (AI list, before the kick-off plan and the brain): the holder
// fields, then the sector distances.
void HolderWatch_Update();
// Match init and restart reset: no holder, tables reset.
void HolderWatch_Init();
// The holder's team and slot; -1 and -1 when no man holds the ball.
void HolderWatch_GetHolder(int *team, int *slot);
// The holder is driven by a computer slot (control mode 1), or he is his
// computer team's keeper in keeper mode (3).
int HolderWatch_IsCpuHolder();
// The holder changed this frame and is computer-controlled.
int HolderWatch_IsNewCpuPossession();
int HolderWatch_HasChanged();
// Nearest distance in the sector (104.92 when none or out of range) and
// whether a man was found there, for teammates or opponents.
float HolderWatch_GetSectorDistance(int side, int sector);
int HolderWatch_IsSectorFound(int side, int sector);
// The sector holds a teammate and no opponent, or an opponent and no
// teammate.
int HolderWatch_IsSectorOnlyTeammates(int sector);
int HolderWatch_IsSectorOnlyOpponents(int sector);
// The nearest teammate and opponent distances in the holder's heading sector.
void HolderWatch_GetHeadingDistances(float *teammate, float *opponent);
float HolderWatch_GetBehindRadius();
// The behind radius and its companion value (6.0 and 3 at init).
void HolderWatch_SetBehind(float radius, int value);

// The debug overhead map (nothing calls it during a match): the pitch, the
// ball and the 22 men as screen rectangles, the pitch scaled by 2 round
// (350, 100), in the team colours.
constexpr int HOLDERWATCH_MAP_RECTS = 24;
enum HolderWatchMapColour {
    HOLDERWATCH_MAP_PITCH = 0,
    HOLDERWATCH_MAP_TEAM0 = 1,
    HOLDERWATCH_MAP_TEAM1 = 2,
    HOLDERWATCH_MAP_BALL = 3,
    HOLDERWATCH_MAP_COLOURS = 4,
};
struct Blitter2DRect;
// Takes the map's buffer from the engine arena: 0, or -1 when it is full.
int HolderWatch_CreateMap();
void HolderWatch_FreeMap();
// Solid colours (alpha 255) or see-through ones (150, the default).
void HolderWatch_SetMapSolid(int on);
// Fills the rectangles from the men and the ball; null before the create.
const Blitter2DRect *HolderWatch_FillMap();
void HolderWatch_DrawMap();
