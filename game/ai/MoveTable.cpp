/*
 * Chooses an animation for a man playing the ball by narrowing a fixed table of rows and drawing
 * one of those left at random. Rows are cut in turn by height class and heading, ball angle and
 * flight, wanted turn, side, man class and random group, each step working on the list left by the
 * one before. A straight-ahead row is remembered early as the fallback for when later cuts leave
 * nothing. The chosen row also supplies the dribble figures for the kick written into the plan.
 */
#include "game/ai/MoveTable.h"

#include "game/match/ActionPlan.h"
#include "game/actions/Run.h"
#include "game/match/Angle.h"
#include "game/match/Attributes.h"
#include "game/match/Footballer.h"
#include "game/match/FrameTiming.h"
#include "game/match/GameRandom.h"
#include "game/match/Mechanics.h"

#include <cmath>

namespace {

constexpr float kPi = MATHFUNCTIONS_PI;
constexpr float kPi2 = kPi / 2.0f;
constexpr float kPi4 = kPi / 4.0f;
// The narrower angle windows come in mirrored pairs for the two turn sides: row 68 covers pi/4 to
// 3 pi/4 for side 2, and row 69 covers -3 pi/4 to -pi/4 for side 3. Changing one of a pair alone
// would make the two sides behave differently.
constexpr float k3Pi4 = 3.0f * kPi / 4.0f;

// animation, height class, turn delta, random group, angle max, angle min,
// turn side, man class, heading mask, speed, climb and vertical masks,
// dribble row. The full window (-pi..pi) accepts any angle.
const MoveTableRow kRows[MOVETABLE_ROWS] = {
    {586, 4, 9, 4, kPi, -kPi, 2, 2, 1, 7, 7, 3, 84}, // 0
    {587, 4, 9, 4, kPi, -kPi, 3, 2, 1, 7, 7, 3, 84}, // 1
    {588, 4, 9, 4, kPi, -kPi, 2, 2, 1, 7, 7, 3, 85}, // 2
    {589, 4, 9, 4, kPi, -kPi, 3, 2, 1, 7, 7, 3, 85}, // 3
    {684, 4, 0, 4, kPi, -kPi, 3, 2, 1, 7, 7, 3, 86}, // 4
    {685, 4, 0, 4, kPi, -kPi, 2, 2, 1, 7, 7, 3, 86}, // 5
    {686, 4, 2, 4, kPi, -kPi, 3, 2, 1, 7, 7, 3, 87}, // 6
    {687, 4, -2, 4, kPi, -kPi, 2, 2, 1, 7, 7, 3, 87}, // 7
    {688, 4, 4, 4, kPi, -kPi, 3, 2, 1, 7, 7, 3, 88}, // 8
    {689, 4, -4, 4, kPi, -kPi, 2, 2, 1, 7, 7, 3, 88}, // 9
    {690, 4, 6, 4, kPi, -kPi, 3, 2, 1, 7, 7, 3, 89}, // 10
    {691, 4, -6, 4, kPi, -kPi, 2, 2, 1, 7, 7, 3, 89}, // 11
    {692, 4, 8, 4, kPi, -kPi, 3, 2, 1, 7, 7, 3, 90}, // 12
    {693, 4, 8, 4, kPi, -kPi, 2, 2, 1, 7, 7, 3, 90}, // 13
    {590, 3, 9, 4, kPi, -kPi, 2, 2, 1, 7, 7, 3, 91}, // 14
    {591, 3, 9, 4, kPi, -kPi, 3, 2, 1, 7, 7, 3, 91}, // 15
    {592, 3, 0, 4, kPi, -kPi, 2, 2, 1, 7, 7, 3, 92}, // 16
    {593, 3, 0, 4, kPi, -kPi, 3, 2, 1, 7, 7, 3, 92}, // 17
    {594, 3, -2, 4, kPi, -kPi, 2, 2, 1, 7, 7, 3, 93}, // 18
    {595, 3, 2, 4, kPi, -kPi, 3, 2, 1, 7, 7, 3, 93}, // 19
    {596, 3, -4, 4, kPi, -kPi, 2, 2, 1, 7, 7, 3, 94}, // 20
    {597, 3, 4, 4, kPi, -kPi, 3, 2, 1, 7, 7, 3, 94}, // 21
    {598, 3, -6, 4, kPi, -kPi, 2, 2, 1, 7, 7, 3, 95}, // 22
    {599, 3, 6, 4, kPi, -kPi, 3, 2, 1, 7, 7, 3, 95}, // 23
    {600, 2, 9, 4, kPi, -kPi, 3, 0, 1, 7, 7, 3, 96}, // 24
    {601, 2, 9, 4, kPi, -kPi, 2, 1, 1, 7, 7, 3, 96}, // 25
    {674, 2, 0, 4, kPi, -kPi, 3, 0, 1, 7, 7, 3, 97}, // 26
    {675, 2, 0, 4, kPi, -kPi, 2, 1, 1, 7, 7, 3, 97}, // 27
    {676, 2, 2, 4, kPi, -kPi, 3, 0, 1, 7, 7, 3, 98}, // 28
    {677, 2, -2, 4, kPi, -kPi, 2, 1, 1, 7, 7, 3, 98}, // 29
    {678, 2, 4, 4, kPi, -kPi, 3, 0, 1, 7, 7, 3, 99}, // 30
    {679, 2, -4, 4, kPi, -kPi, 2, 1, 1, 7, 7, 3, 99}, // 31
    {680, 2, 6, 4, kPi, -kPi, 3, 0, 1, 7, 7, 3, 100}, // 32
    {681, 2, -6, 4, kPi, -kPi, 2, 1, 1, 7, 7, 3, 100}, // 33
    {682, 2, 8, 4, kPi, -kPi, 3, 0, 1, 7, 7, 3, 101}, // 34
    {683, 2, 8, 4, kPi, -kPi, 2, 1, 1, 7, 7, 3, 101}, // 35
    {602, 1, 9, 0, kPi, -kPi, 3, 0, 1, 7, 7, 3, 102}, // 36
    {603, 1, 9, 0, kPi, -kPi, 2, 1, 1, 7, 7, 3, 102}, // 37
    {604, 1, 0, 0, kPi, -kPi, 3, 0, 1, 7, 7, 3, 103}, // 38
    {605, 1, 0, 0, kPi, -kPi, 2, 1, 1, 7, 7, 3, 103}, // 39
    {606, 1, -2, 0, kPi, -kPi, 2, 0, 1, 7, 7, 3, 107}, // 40
    {607, 1, -2, 0, kPi, -kPi, 2, 1, 1, 7, 7, 3, 104}, // 41
    {608, 1, -4, 0, kPi, -kPi, 2, 0, 1, 7, 7, 3, 108}, // 42
    {609, 1, -4, 0, kPi, -kPi, 2, 1, 1, 7, 7, 3, 105}, // 43
    {610, 1, -6, 0, kPi, -kPi, 2, 0, 1, 7, 7, 3, 109}, // 44
    {611, 1, -6, 0, kPi, -kPi, 2, 1, 1, 7, 7, 3, 106}, // 45
    {612, 1, 2, 0, kPi, -kPi, 3, 0, 1, 7, 7, 3, 104}, // 46
    {613, 1, 2, 0, kPi, -kPi, 3, 1, 1, 7, 7, 3, 107}, // 47
    {614, 1, 4, 0, kPi, -kPi, 3, 0, 1, 7, 7, 3, 105}, // 48
    {615, 1, 4, 0, kPi, -kPi, 3, 1, 1, 7, 7, 3, 108}, // 49
    {616, 1, 6, 0, kPi, -kPi, 3, 0, 1, 7, 7, 3, 106}, // 50
    {617, 1, 6, 0, kPi, -kPi, 3, 1, 1, 7, 7, 3, 109}, // 51
    {618, 1, 0, 1, kPi, -kPi, 3, 0, 1, 7, 7, 3, 110}, // 52
    {619, 1, 0, 1, kPi, -kPi, 2, 1, 1, 7, 7, 3, 110}, // 53
    {620, 1, -2, 1, kPi, -kPi, 2, 0, 1, 7, 7, 3, 114}, // 54
    {621, 1, -2, 1, kPi, -kPi, 2, 1, 1, 7, 7, 3, 111}, // 55
    {622, 1, -4, 1, kPi, -kPi, 2, 0, 1, 7, 7, 3, 115}, // 56
    {623, 1, -4, 1, kPi, -kPi, 2, 1, 1, 7, 7, 3, 112}, // 57
    {625, 1, -6, 1, kPi, -kPi, 2, 1, 1, 7, 7, 3, 113}, // 58
    {626, 1, 2, 1, kPi, -kPi, 3, 0, 1, 7, 7, 3, 111}, // 59
    {627, 1, 2, 1, kPi, -kPi, 3, 1, 1, 7, 7, 3, 114}, // 60
    {628, 1, 4, 1, kPi, -kPi, 3, 0, 1, 7, 7, 3, 112}, // 61
    {629, 1, 4, 1, kPi, -kPi, 3, 1, 1, 7, 7, 3, 115}, // 62
    {630, 1, 6, 1, kPi, -kPi, 3, 0, 1, 7, 7, 3, 113}, // 63
    {632, 4, 0, 4, kPi4, -kPi4, 2, 2, 2, 7, 7, 3, 117}, // 64
    {633, 4, 0, 4, kPi4, -kPi4, 3, 2, 2, 7, 7, 3, 117}, // 65
    {694, 4, 0, 4, kPi4, -kPi4, 2, 2, 2, 7, 7, 3, 118}, // 66
    {695, 4, 0, 4, kPi4, -kPi4, 3, 2, 2, 7, 7, 3, 118}, // 67
    {696, 4, 0, 4, k3Pi4, kPi4, 2, 2, 2, 7, 7, 3, 119}, // 68
    {697, 4, 0, 4, -kPi4, -k3Pi4, 3, 2, 2, 7, 7, 3, 119}, // 69
    {698, 4, 0, 4, kPi, kPi2, 2, 2, 2, 7, 7, 3, 120}, // 70
    {699, 4, 0, 4, -kPi2, -kPi, 3, 2, 2, 7, 7, 3, 120}, // 71
    {634, 3, 0, 4, k3Pi4, 0.0f, 2, 2, 2, 7, 7, 3, 121}, // 72
    {635, 3, 0, 4, 0.0f, -k3Pi4, 3, 2, 2, 7, 7, 3, 121}, // 73
    {700, 3, 0, 4, kPi, k3Pi4, 2, 2, 2, 7, 7, 3, 121}, // 74
    {701, 3, 0, 4, -k3Pi4, -kPi, 3, 2, 2, 7, 7, 3, 121}, // 75
    {636, 2, 0, 4, 0.0f, -kPi2, 3, 0, 2, 7, 7, 3, 123}, // 76
    {637, 2, 0, 4, kPi2, 0.0f, 2, 1, 2, 7, 7, 3, 123}, // 77
    {638, 2, -2, 4, kPi2, 0.0f, 2, 1, 2, 7, 7, 3, 124}, // 78
    {639, 2, 2, 4, 0.0f, -kPi2, 3, 0, 2, 7, 7, 3, 124}, // 79
    {672, 2, 0, 0, 0.0f, -kPi, 3, 0, 2, 7, 7, 3, 125}, // 80
    {673, 2, 0, 0, kPi, 0.0f, 2, 1, 2, 7, 7, 3, 125}, // 81
    {640, 1, 0, 0, kPi, -kPi, 3, 0, 2, 7, 7, 3, 126}, // 82
    {641, 1, 0, 0, kPi, -kPi, 2, 1, 2, 7, 7, 3, 126}, // 83
    {642, 1, -2, 0, kPi, -kPi, 2, 1, 2, 7, 7, 3, 127}, // 84
    {643, 1, -4, 0, kPi, -kPi, 2, 1, 2, 7, 7, 3, 128}, // 85
    {644, 1, -6, 0, kPi, -kPi, 2, 1, 2, 7, 7, 3, 129}, // 86
    {645, 1, 8, 0, kPi, -kPi, 2, 1, 2, 7, 7, 3, 130}, // 87
    {646, 1, 2, 0, kPi, -kPi, 3, 0, 2, 7, 7, 3, 127}, // 88
    {647, 1, 4, 0, kPi, -kPi, 3, 0, 2, 7, 7, 3, 128}, // 89
    {648, 1, 6, 0, kPi, -kPi, 3, 0, 2, 7, 7, 3, 129}, // 90
    {649, 1, 8, 0, kPi, -kPi, 3, 0, 2, 7, 7, 3, 130}, // 91
    {652, 1, 0, 0, kPi, -kPi, 3, 0, 2, 7, 7, 3, 132}, // 92
    {653, 1, 0, 0, kPi, -kPi, 2, 1, 2, 7, 7, 3, 132}, // 93
    {654, 1, 2, 0, kPi, -kPi, 3, 0, 2, 7, 7, 3, 133}, // 94
    {655, 1, -2, 0, kPi, -kPi, 2, 1, 2, 7, 7, 3, 133}, // 95
    {656, 1, 4, 0, kPi, -kPi, 3, 0, 2, 7, 7, 3, 134}, // 96
    {657, 1, -4, 0, kPi, -kPi, 2, 1, 2, 7, 7, 3, 134}, // 97
    {658, 1, 6, 0, kPi, -kPi, 3, 0, 2, 7, 7, 3, 135}, // 98
    {659, 1, -6, 0, kPi, -kPi, 2, 1, 2, 7, 7, 3, 135}, // 99
    {660, 1, 8, 0, kPi, -kPi, 3, 0, 2, 7, 7, 3, 136}, // 100
    {661, 1, 8, 0, kPi, -kPi, 2, 1, 2, 7, 7, 3, 136}, // 101
    {662, 1, 0, 1, kPi, -kPi, 2, 0, 2, 7, 7, 3, 137}, // 102
    {663, 1, 0, 1, kPi, -kPi, 3, 1, 2, 7, 7, 3, 137}, // 103
    {664, 1, -2, 1, kPi, -kPi, 2, 0, 2, 7, 7, 3, 138}, // 104
    {665, 1, 2, 1, kPi, -kPi, 3, 1, 2, 7, 7, 3, 138}, // 105
    {666, 1, -4, 1, kPi, -kPi, 2, 0, 2, 7, 7, 3, 139}, // 106
    {667, 1, 4, 1, kPi, -kPi, 3, 1, 2, 7, 7, 3, 139}, // 107
    {668, 1, -6, 1, kPi, -kPi, 2, 0, 2, 7, 7, 3, 140}, // 108
    {669, 1, 6, 1, kPi, -kPi, 3, 1, 2, 7, 7, 3, 140}, // 109
    {670, 1, 8, 1, kPi, -kPi, 2, 0, 2, 7, 7, 3, 141}, // 110
    {671, 1, 8, 1, kPi, -kPi, 3, 1, 2, 7, 7, 3, 141}, // 111
    {1392, 0, 9, 4, kPi, -kPi, 3, 0, 1, 7, 7, 3, 142}, // 112
    {1393, 0, 9, 0, kPi, -kPi, 2, 1, 1, 7, 7, 3, 142}, // 113
    {1394, 0, 9, 0, kPi, -kPi, 3, 0, 1, 7, 7, 3, 142}, // 114
    {1395, 0, 9, 0, kPi, -kPi, 2, 1, 1, 7, 7, 3, 142}, // 115
    {1420, 0, -2, 0, kPi, -kPi, 2, 0, 1, 7, 7, 3, 24}, // 116
    {1421, 0, -4, 0, kPi, -kPi, 2, 0, 1, 7, 7, 3, 25}, // 117
    {1422, 0, -6, 0, kPi, -kPi, 2, 0, 1, 7, 7, 3, 26}, // 118
    {1423, 0, 8, 0, kPi, -kPi, 2, 0, 1, 7, 7, 3, 27}, // 119
    {1424, 0, 2, 0, kPi, -kPi, 3, 1, 1, 7, 7, 3, 24}, // 120
    {1425, 0, 4, 0, kPi, -kPi, 3, 1, 1, 7, 7, 3, 25}, // 121
    {1426, 0, 6, 0, kPi, -kPi, 3, 1, 1, 7, 7, 3, 26}, // 122
    {1427, 0, 8, 0, kPi, -kPi, 3, 1, 1, 7, 7, 3, 27}, // 123
    {1428, 0, -2, 1, kPi, -kPi, 2, 0, 1, 7, 7, 3, 32}, // 124
    {1429, 0, -4, 1, kPi, -kPi, 2, 0, 1, 7, 7, 3, 33}, // 125
    {1430, 0, -6, 1, kPi, -kPi, 2, 0, 1, 7, 7, 3, 34}, // 126
    {1431, 0, 8, 1, kPi, -kPi, 2, 0, 1, 7, 7, 3, 35}, // 127
    {1432, 0, 2, 1, kPi, -kPi, 3, 1, 1, 7, 7, 3, 32}, // 128
    {1433, 0, 4, 1, kPi, -kPi, 3, 1, 1, 7, 7, 3, 33}, // 129
    {1434, 0, 6, 1, kPi, -kPi, 3, 1, 1, 7, 7, 3, 34}, // 130
    {1435, 0, 8, 1, kPi, -kPi, 3, 1, 1, 7, 7, 3, 35}, // 131
    {1436, 0, 2, 0, kPi, -kPi, 3, 0, 1, 7, 7, 3, 28}, // 132
    {1437, 0, 4, 0, kPi, -kPi, 3, 0, 1, 7, 7, 3, 29}, // 133
    {1438, 0, 6, 0, kPi, -kPi, 3, 0, 1, 7, 7, 3, 30}, // 134
    {1439, 0, 8, 0, kPi, -kPi, 3, 0, 1, 7, 7, 3, 31}, // 135
    {1440, 0, -2, 0, kPi, -kPi, 2, 1, 1, 7, 7, 3, 28}, // 136
    {1441, 0, -4, 0, kPi, -kPi, 2, 1, 1, 7, 7, 3, 29}, // 137
    {1442, 0, -6, 0, kPi, -kPi, 2, 1, 1, 7, 7, 3, 30}, // 138
    {1443, 0, 8, 0, kPi, -kPi, 2, 1, 1, 7, 7, 3, 31}, // 139
    {1444, 0, 2, 0, kPi, -kPi, 3, 0, 1, 7, 7, 3, 36}, // 140
    {1445, 0, 4, 0, kPi, -kPi, 3, 0, 1, 7, 7, 3, 37}, // 141
    {1446, 0, 6, 0, kPi, -kPi, 3, 0, 1, 7, 7, 3, 38}, // 142
    {1447, 0, 8, 0, kPi, -kPi, 3, 0, 1, 7, 7, 3, 39}, // 143
    {1448, 0, -2, 0, kPi, -kPi, 2, 1, 1, 7, 7, 3, 36}, // 144
    {1449, 0, -4, 0, kPi, -kPi, 2, 1, 1, 7, 7, 3, 37}, // 145
    {1450, 0, -6, 0, kPi, -kPi, 2, 1, 1, 7, 7, 3, 38}, // 146
    {1451, 0, 8, 0, kPi, -kPi, 2, 1, 1, 7, 7, 3, 39}, // 147
    {1396, 0, 9, 0, kPi, -kPi, 2, 0, 2, 7, 7, 3, 1}, // 148
    {1397, 0, 9, 0, kPi, -kPi, 3, 1, 2, 7, 7, 3, 1}, // 149
    {1398, 0, 0, 0, -kPi4, -k3Pi4, 3, 0, 2, 7, 7, 3, 1}, // 150
    {1399, 0, 0, 0, k3Pi4, kPi4, 2, 1, 2, 7, 7, 3, 1}, // 151
    {1400, 0, 0, 0, 0.0f, -k3Pi4, 2, 0, 2, 7, 7, 3, 1}, // 152
    {1401, 0, 0, 0, k3Pi4, 0.0f, 3, 1, 2, 7, 7, 3, 1}, // 153
    {1402, 0, 0, 0, kPi, kPi2, 2, 0, 2, 7, 7, 3, 3}, // 154
    {1403, 0, 0, 0, -kPi2, -kPi, 3, 1, 2, 7, 7, 3, 3}, // 155
    {1404, 0, 2, 0, kPi, -kPi, 3, 0, 2, 7, 7, 3, 57}, // 156
    {1405, 0, 4, 0, kPi, -kPi, 3, 0, 2, 7, 7, 3, 58}, // 157
    {1406, 0, 6, 0, kPi, -kPi, 3, 0, 2, 7, 7, 3, 59}, // 158
    {1407, 0, 8, 0, kPi, -kPi, 3, 0, 2, 7, 7, 3, 53}, // 159
    {1408, 0, -2, 0, kPi, -kPi, 3, 1, 2, 7, 7, 3, 57}, // 160
    {1409, 0, -4, 0, kPi, -kPi, 3, 1, 2, 7, 7, 3, 58}, // 161
    {1410, 0, -6, 0, kPi, -kPi, 3, 1, 2, 7, 7, 3, 59}, // 162
    {1411, 0, 8, 0, kPi, -kPi, 3, 1, 2, 7, 7, 3, 53}, // 163
    {1412, 0, -2, 0, kPi, -kPi, 2, 0, 2, 7, 7, 3, 40}, // 164
    {1413, 0, -4, 0, kPi, -kPi, 2, 0, 2, 7, 7, 3, 41}, // 165
    {1414, 0, -6, 0, kPi, -kPi, 2, 0, 2, 7, 7, 3, 42}, // 166
    {1415, 0, 8, 0, kPi, -kPi, 2, 0, 2, 7, 7, 3, 43}, // 167
    {1416, 0, 2, 0, kPi, -kPi, 3, 1, 2, 7, 7, 3, 40}, // 168
    {1417, 0, 4, 0, kPi, -kPi, 3, 1, 2, 7, 7, 3, 41}, // 169
    {1418, 0, 6, 0, kPi, -kPi, 3, 1, 2, 7, 7, 3, 42}, // 170
    {1419, 0, 8, 0, kPi, -kPi, 3, 1, 2, 7, 7, 3, 43}, // 171
    {1356, 0, 0, 1, kPi, -kPi, 2, 0, 1, 7, 7, 3, 15}, // 172
    {1357, 0, -2, 1, kPi, -kPi, 2, 0, 1, 7, 7, 3, 20}, // 173
    {1358, 0, -4, 1, kPi, -kPi, 2, 0, 1, 7, 7, 3, 21}, // 174
    {1360, 0, 8, 1, kPi, -kPi, 2, 0, 1, 7, 7, 3, 23}, // 175
    {1361, 0, 0, 1, kPi, -kPi, 3, 1, 1, 7, 7, 3, 15}, // 176
    {1362, 0, 2, 1, kPi, -kPi, 3, 1, 1, 7, 7, 3, 20}, // 177
    {1363, 0, 4, 1, kPi, -kPi, 3, 1, 1, 7, 7, 3, 21}, // 178
    {1365, 0, 8, 1, kPi, -kPi, 3, 1, 1, 7, 7, 3, 23}, // 179
    {1366, 0, 2, 0, kPi, -kPi, 3, 0, 1, 7, 7, 3, 16}, // 180
    {1367, 0, 4, 0, kPi, -kPi, 3, 0, 1, 7, 7, 3, 17}, // 181
    {1368, 0, 6, 0, kPi, -kPi, 3, 0, 1, 7, 7, 3, 18}, // 182
    {1369, 0, 8, 0, kPi, -kPi, 3, 0, 1, 7, 7, 3, 19}, // 183
    {1370, 0, -2, 0, kPi, -kPi, 2, 1, 1, 7, 7, 3, 16}, // 184
    {1371, 0, -4, 0, kPi, -kPi, 2, 1, 1, 7, 7, 3, 17}, // 185
    {1372, 0, -6, 0, kPi, -kPi, 2, 1, 1, 7, 7, 3, 18}, // 186
    {1373, 0, 8, 0, kPi, -kPi, 2, 1, 1, 7, 7, 3, 19}, // 187
    {1346, 0, 0, 1, kPi, -kPi, 2, 0, 2, 7, 7, 3, 0}, // 188
    {1347, 0, 0, 1, kPi, -kPi, 3, 1, 2, 7, 7, 3, 0}, // 189
    {1374, 0, 2, 0, kPi, -kPi, 3, 0, 2, 7, 7, 3, 4}, // 190
    {1375, 0, 4, 0, kPi, -kPi, 3, 0, 2, 7, 7, 3, 5}, // 191
    {1376, 0, 6, 0, kPi, -kPi, 3, 0, 2, 7, 7, 3, 6}, // 192
    {1377, 0, 8, 0, kPi, -kPi, 3, 0, 2, 7, 7, 3, 7}, // 193
    {1378, 0, -2, 0, kPi, -kPi, 3, 1, 2, 7, 7, 3, 4}, // 194
    {1379, 0, -4, 0, kPi, -kPi, 3, 1, 2, 7, 7, 3, 5}, // 195
    {1380, 0, -6, 0, kPi, -kPi, 3, 1, 2, 7, 7, 3, 6}, // 196
    {1381, 0, 8, 0, kPi, -kPi, 3, 1, 2, 7, 7, 3, 7}, // 197
    {1382, 0, -2, 1, kPi, -kPi, 2, 0, 2, 7, 7, 3, 9}, // 198
    {1383, 0, -4, 1, kPi, -kPi, 2, 0, 2, 7, 7, 3, 10}, // 199
    {1384, 0, -6, 1, kPi, -kPi, 2, 0, 2, 7, 7, 3, 11}, // 200
    {1385, 0, 8, 1, kPi, -kPi, 2, 0, 2, 7, 7, 3, 12}, // 201
    {1386, 0, 2, 1, kPi, -kPi, 3, 1, 2, 7, 7, 3, 9}, // 202
    {1387, 0, 4, 1, kPi, -kPi, 3, 1, 2, 7, 7, 3, 10}, // 203
    {1388, 0, 6, 1, kPi, -kPi, 3, 1, 2, 7, 7, 3, 11}, // 204
    {1389, 0, 8, 1, kPi, -kPi, 3, 1, 2, 7, 7, 3, 12}, // 205
    {1390, 0, 8, 0, kPi, -kPi, 3, 0, 2, 7, 7, 3, 14}, // 206
    {1391, 0, 8, 0, kPi, -kPi, 2, 1, 2, 7, 7, 3, 14}, // 207
    {1348, 0, 0, 1, kPi, -kPi, 2, 0, 2, 7, 7, 3, 0}, // 208
    {1349, 0, 0, 1, kPi, -kPi, 3, 1, 2, 7, 7, 3, 0}, // 209
    {1350, 0, 0, 1, kPi, -kPi, 2, 0, 4, 7, 7, 3, 0}, // 210
    {1351, 0, 0, 1, kPi, -kPi, 3, 1, 4, 7, 7, 3, 0}, // 211
    {1352, 0, 2, 0, kPi, -kPi, 2, 0, 4, 7, 7, 3, 4}, // 212
    {1353, 0, -2, 0, kPi, -kPi, 3, 1, 4, 7, 7, 3, 4}, // 213
    {1354, 0, -2, 1, kPi, -kPi, 2, 0, 4, 7, 7, 3, 4}, // 214
    {1355, 0, 2, 1, kPi, -kPi, 3, 1, 4, 7, 7, 3, 4}, // 215
};

// The rows still in the running, as indices into the table.
struct Candidates {
    // Big enough for every row, so adding candidates needs no bounds check; only the first n
    // entries mean anything.
    int idx[MOVETABLE_ROWS];
    int n = 0;

    // Closes the gaps in place: m never passes i, so no entry is overwritten before it has been
    // read. Table order is kept, which the first-match search relies on.
    template <class Keep> void Filter(Keep keep)
    {
        int m = 0;
        for (int i = 0; i < n; i++)
            if (keep(kRows[idx[i]])) idx[m++] = idx[i];
        n = m;
    }
    // Gives the lowest-numbered remaining row that goes straight on, so the table's order decides
    // between several; -1 when there is none.
    int FirstPlain() const
    {
        for (int i = 0; i < n; i++)
            if (kRows[idx[i]].turnDelta == 0) return idx[i];
        return -1;
    }
};

// The turn the man asks for, as a signed 8-way sector delta from the
// request's heading (even -6..8), or no turn.
int WantedDelta(const MoveRequest *r)
{
    const Vector4 &p = r->padDirection;
    // With the pad centred there is no direction to take an angle from. A request with a given
    // heading then asks for rows with no turn, and one without asks for straight ahead; the table
    // keeps these two apart.
    if (p.x == 0.0f && p.z == 0.0f) return r->headingGiven ? MOVETABLE_NO_TURN : 0;
    int d = Run_TurnSectorDelta(std::atan2(p.z, p.x) - r->heading);
    // A race won on one side leaves no room to turn toward the other.
    if (r->sideCode == MOVETABLE_SIDE_LOSER_NEGATIVE && d >= 1 && d <= 7) d = 0;
    if (r->sideCode == MOVETABLE_SIDE_LOSER_POSITIVE && d >= -7 && d <= -1) d = 0;
    return d;
}

// The delta nearest the wanted one on its side of straight ahead (toward
// straight ahead) that some candidate turns by; no turn when none does.
int NearestDelta(const Candidates &c, int d)
{
    int best = MOVETABLE_NO_TURN;
    for (int i = 0; i < c.n; i++) {
        const int t = kRows[c.idx[i]].turnDelta;
        if (t == MOVETABLE_NO_TURN) continue;
        // Candidates turning by 0, 2 and 4 answer a wanted 6 with 4; for -6 with only 0 and -2
        // left the answer is -2. A wanted 8 looks only at positive turns, so it can fall back to 6
        // but not to -6. The no-turn value is tested for separately because it is a marker, not an
        // amount.
        if (d > 0) {
            if (t >= 0 && t <= d && (best == MOVETABLE_NO_TURN || t > best)) best = t;
        } else if (t >= d && t <= 0 && (best == MOVETABLE_NO_TURN || t < best)) {
            best = t;
        }
    }
    return best;
}

// The side of a move decided by where the approach heading lies against
// its nearest 8-way direction.
int SideByApproach(float approach)
{
    // An approach of 0.5 whose nearest direction is pi/4 (about 0.785) gives a difference of
    // +0.285 and side 3; an approach of 0.2 nearest to 0 gives -0.2 and side 2. One exactly on a
    // direction counts as side 3.
    const float nearest = Angle_FromSector(Angle_ToSector(approach, 8));
    return Angle_Wrap(nearest - approach) >= 0.0f ? 3 : 2;
}

} // namespace

const MoveTableRow *MoveTable_GetRow(int i) { return i >= 0 && i < MOVETABLE_ROWS ? &kRows[i] : nullptr; }

// A null velocity counts as a ball at rest, which gives 0 for all three results, and a result the
// caller does not want may be null. Speed and climb go by size alone; only the vertical side tells
// a falling ball from a rising one.
void MoveTable_BallBands(const Vector4 *velocity, int *speedBand, int *climbBand, int *verticalSide)
{
    const Vector4 v = velocity ? *velocity : Vector4{0.0f, 0.0f, 0.0f, 0.0f};
    const float flat2 = v.x * v.x + v.z * v.z;
    // The ground speed stays squared, so the limits below are for squares too. At a frame scale of
    // 1, a velocity of (0.3, 0.1, 0.3) gives 0.18 and speed band 1; its climb of about 0.23 gives
    // band 0, and it is rising, so side 0.
    const float speed = FrameTiming_GetFrameScale() * flat2;
    const float climb = (flat2 == 0.0f && v.y == 0.0f) ? 0.0f : std::fabs(std::atan2(v.y, std::sqrt(flat2)));
    if (speedBand) *speedBand = speed < 0.1f ? 0 : (speed < 0.2f ? 1 : 2);
    // The limits are 20 and 45 degrees in radians.
    if (climbBand) *climbBand = climb < 0.349066f ? 0 : (climb < 0.785398f ? 1 : 2);
    if (verticalSide) *verticalSide = v.y < 0.0f ? 1 : 0;
}

// Worked case: height class 4, no given heading, a centred pad and a fast valid ball at an angle
// of 2. Rows 64 to 71 fit the class, the angle leaves 68 and 70, and both go straight on side 2,
// so the result is animation 696 or 698. A null man counts as man class 0, and with a null plan
// the move is chosen but no kick is written.
int MoveTable_ChooseMove(const Footballer *man, ActionPlan *plan, const MoveRequest *request)
{
    if (!request) return ACTION_NO_ANIM;
    const MoveRequest &r = *request;
    const int cls = r.heightClass;
    // In a row's heading mask, 1 admits requests with a given heading and 2 those without.
    const int headingBit = r.headingGiven ? 1 : 2;

    Candidates c;
    for (int i = 0; i < MOVETABLE_ROWS; i++)
        if ((kRows[i].headingMask & headingBit) && kRows[i].heightClass == cls) c.idx[c.n++] = i;
    // Taken before the ball is looked at, so that even if its angle rules out everything, a
    // straight move of the right class is left to use. It stays -1 for a class with no such row.
    int fallback = c.FirstPlain();

    const float a = Angle_Wrap(r.ballHeading - r.approachHeading);
    if (r.ballValid) {
        const Vector4 &v = r.ballVelocity;
        // A slow ball's heading says little about where it comes from.
        if (v.x * v.x + v.z * v.z > 0.0872f * FrameTiming_GetFrameScale())
            c.Filter([a](const MoveTableRow &row) { return a >= row.angleMin && a <= row.angleMax; });
        int speed = 0, climb = 0, vertical = 0;
        MoveTable_BallBands(&v, &speed, &climb, &vertical);
        // Each mask holds one bit per band: 7 takes bands 0 to 2 and 3 takes both vertical sides,
        // while a climb mask of 1 would take only band 0.
        c.Filter([=](const MoveTableRow &row) {
            return (row.verticalSides >> vertical & 1) && (row.climbBands >> climb & 1) && (row.speedBands >> speed & 1);
        });
        // A straight row that also suits the ball replaces the first choice, but losing them all
        // must not wipe that choice out.
        const int plain = c.FirstPlain();
        if (plain >= 0) fallback = plain;
    }

    int d = WantedDelta(&r);
    // Settles for a smaller turn that the remaining rows can make before the exact match below;
    // otherwise a wanted 6 would leave nothing when 4 is the largest there is. If none fits at
    // all, d becomes no turn.
    if (d != MOVETABLE_NO_TURN) d = NearestDelta(c, d);
    c.Filter([d](const MoveTableRow &row) { return row.turnDelta == d; });

    const bool straight = d == 0 || d == MOVETABLE_NO_TURN;
    // These moves have rows on both sides for the same turn, so the delta alone cannot say which
    // way round. A straight move without a given heading goes by the ball's angle; the others go
    // by the approach.
    if ((straight && (cls == 3 || cls == 4)) || d == 8) {
        const int side = (d == 8 || r.headingGiven) ? SideByApproach(r.approachHeading) : (a >= 0.0f ? 2 : 3);
        c.Filter([side](const MoveTableRow &row) { return row.turnSide == side; });
    }

    if ((cls == 1 || cls == 2) && r.headingGiven) {
        // Any attribute class other than 0 counts as 1 here, and rows with man class 2 suit both.
        const int manClass = (man && Attributes_GetClass(Footballer_GetId(man)) != 0) ? 1 : 0;
        c.Filter([manClass](const MoveTableRow &row) { return row.manClass == manClass || row.manClass == 2; });
    }

    if (c.n > 1) {
        // One value is drawn for any tie, even where the group test below does not use it. Moving
        // the draw inside that test would change how many values this takes from the sequence.
        const float u = GameRandom_SequenceUnit();
        if (cls == 1 && r.headingGiven && d != MOVETABLE_NO_TURN) {
            // A value under 0.2 takes group 1: with rows 38 and 52 left, 0.15 picks 52 (animation
            // 618) and 0.5 picks 38 (animation 604).
            const int group = u < 0.2f ? 1 : 0;
            c.Filter([group](const MoveTableRow &row) { return row.randomGroup == group; });
        }
    }

    // Stands when the cuts have emptied the list; it is -1 only if no straight row passed the
    // first cut.
    int chosen = fallback;
    if (c.n > 0) {
        int k = GameRandom_SequenceRange(0, c.n);
        // Clamped at both ends, so the index stays inside the list whichever way the range call
        // treats its upper bound.
        if (k < 0) k = 0;
        if (k >= c.n) k = c.n - 1;
        chosen = c.idx[k];
    }
    if (chosen < 0) return ACTION_NO_ANIM;
    const MoveTableRow &row = kRows[chosen];

    if (plan) {
        // The no-turn marker must not be added as if it were an amount, so it counts as straight
        // ahead here.
        const int sector = Angle_SectorAdd(Angle_ToSector(r.heading, 8), d == MOVETABLE_NO_TURN ? 0 : d);
        KickParams k{};
        // Only power and elevation depend on the row; the direction is the request's heading
        // turned by d and snapped to a sector.
        k.power = Mechanics_GetDribbleValue(row.dribbleRow, 0) * 0.9f;
        k.elevation = Mechanics_GetDribbleValue2(row.dribbleRow, 0);
        k.direction = Angle_FromSector(sector);
        k.sidespin = 0.0f;
        k.topspin = -0.006f;
        plan->kick = k;
        plan->kickClass = KICKCLASS_DRIBBLE_KICK;
        plan->actionKind = KICKKIND_DRIBBLE_TOUCH;
    }
    return row.animation;
}

int MoveTable_HeightClass(float height)
{
    // The negated test also sends a height that is not a number to the ground class. A height of
    // exactly 0.25 is still ground, but the later limits belong to the class above: 0.75 gives 2,
    // 1.3 gives 3 and 1.6 gives 4.
    if (!(height > 0.25f)) return MOVETABLE_GROUND_CLASS;
    if (height < 0.75f) return 1;
    if (height < 1.3f) return 2;
    if (height < 1.6f) return 3;
    return 4;
}
