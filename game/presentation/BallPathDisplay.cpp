/*
 * Turns the predicted ball path into a list of 3D lines and draws it on request. Init must have
 * obtained the buffer before Build fills it, and Draw needs the buffer, the enabled flag and at
 * least one line. Building does not check the flag; only BuildIfOn does.
 */
#include "game/presentation/BallPathDisplay.h"

#include "Core/system/Heap.h"
#include "game/match/BallPath.h"
#include "game/match/SetPieceState.h"
#include "game/rules/SetPieceDebug.h"

namespace {
struct PathDisplay {
    Blitter3DLine *lines;
    int count;
    int enabled;
    int rangeStart, rangeEnd;
};
PathDisplay s;

void SetVertex(float out[4], const Vector4 &p)
{
    out[0] = p.x;
    out[1] = p.y;
    out[2] = p.z;
    out[3] = 1.0f;
}
} // namespace

int BallPathDisplay_Init()
{
    // A buffer that is still held is reused, so repeated Init calls do not leak it.
    if (!s.lines) s.lines = static_cast<Blitter3DLine *>(Heap_Alloc(BALLPATHDISPLAY_LINES * (uint32_t)sizeof(Blitter3DLine)));
    s.count = 0;
    s.enabled = 0;
    s.rangeStart = s.rangeEnd = 0;
    return s.lines ? 0 : 1;
}

void BallPathDisplay_Free()
{
    Heap_FreeIfNotNull(s.lines);
    s.lines = nullptr;
    s.count = 0;
}

void BallPathDisplay_SetEnabled(int flag) { s.enabled = flag ? 1 : 0; }
int BallPathDisplay_IsEnabled() { return s.enabled; }

void BallPathDisplay_Build()
{
    if (!s.lines) return;
    s.count = 0;
    int last = -1;
    if (!BallPath_GetReleaseIndex(&last)) last = BallPath_GetLength() - 1;
    // The loop reads point i + 1 up to last, so last must be a real index: release index 40 on a
    // path of 30 points becomes 29.
    if (last > BallPath_GetLength() - 1) last = BallPath_GetLength() - 1;
    // With last 5, five lines join points 0 to 5. An empty path gives last -1 and no lines, and a
    // long path is cut at the buffer's 128 lines.
    for (int i = 0; i < last && s.count < BALLPATHDISPLAY_LINES; i++) {
        Blitter3DLine &line = s.lines[s.count++];
        line = Blitter3DLine{};
        SetVertex(line.end1, BallPath_GetPoint(i)->position);
        SetVertex(line.end2, BallPath_GetPoint(i + 1)->position);
        line.colour1 = line.colour2 = BALLPATHDISPLAY_COLOUR;
    }
}

void BallPathDisplay_BuildIfOn()
{
    if (s.enabled) BallPathDisplay_Build();
}

void BallPathDisplay_Draw()
{
    if (s.lines && s.enabled && s.count > 0) Blitter3D_DrawLines(s.lines, (uint32_t)s.count);
}

void BallPathDisplay_Reset() { s.rangeStart = s.rangeEnd = 0; }

int BallPathDisplay_GetLineCount() { return s.lines ? s.count : 0; }

const Blitter3DLine *BallPathDisplay_GetLine(int i)
{
    return s.lines && i >= 0 && i < s.count ? &s.lines[i] : nullptr;
}

void DebugOverlay_DrawSetPiece()
{
    if (SetPieceState_IsInProgress()) SetPieceDebug_Draw();
}
