// The set-piece development display. Its drawings are not built: it draws
// nothing.
#pragma once

void SetPieceDebug_Draw();
