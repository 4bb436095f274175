// The action executor. A stand-in until user control is built: its entries,
// called by the match handler, do nothing.
#pragma once

struct Footballer;

void ActionExec_Update(Footballer *f);
