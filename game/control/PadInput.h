// PadInput: per-match entries and steps called by the match handler
// (least form: each records its call).
#pragma once

void PadInput_UpdatePad(int port);
