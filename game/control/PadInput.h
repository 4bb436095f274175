// Controller input to action requests. A stand-in until user control is
// built: its entries, called by the match handler, do nothing.
#pragma once

void PadInput_UpdatePad(int port);
