// SetPieceTaking: per-match entries and steps called by the match handler
// (least form: each records its call).
#pragma once

void SetPieceTaking_Init();
