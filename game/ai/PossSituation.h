// The possessor brain's working frame and the holder's situation: who he is,
// where he stands, his side's attack sign; the danger tests round him and
// the lay-off test for a receiver; the direction table of the compass.
#pragma once
#include <cstdint>

#include "Core/math/MathFunctions.h"
#include "game/ai/Pressure.h"

struct Footballer;
struct AIContext;

// The brain's working record for one run (built on the stack).
struct BrainFrame {
    Footballer *holder;
    int32_t team;
    int32_t slot;
    Vector4 position;
    int32_t attackSign;
    int32_t opponent;
    PressureRecord pressure;
    AIContext *context;
};

// Match init: the 16 unit vectors of the compass and the danger fan.
void PossSituation_Init();
void PossSituation_InitDirectionTable();
void PossSituation_Reset();
// The unit vector of the sector (masked to 0..15).
const Vector4 *PossSituation_Direction(int sector);
// Clears the frame and fills the holder's situation; a null man leaves it
// cleared with team and slot -1.
void BrainSituation_Fill(BrainFrame *frame, Footballer *man);
// The holder is in his own goal area, two opponents are within 6 m of the
// ball, or an active opponent stands in the fan of triangles round him.
int Danger_IsUnderThreat(const BrainFrame *frame);
// The nearest active opponent is within 5 m (7.5 m for the keeper).
int Danger_OpponentClose(const BrainFrame *frame);
// 1 when a pass to the receiver (0..10) lands where no active outfield
// opponent is near, and the holder is more than 18 m from the goal mouth.
int LayOff_Check(const BrainFrame *frame, int receiver);
