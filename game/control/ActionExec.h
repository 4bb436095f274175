// ActionExec: per-match entries and steps called by the match handler
// (least form: each records its call).
#pragma once

struct Footballer;

void ActionExec_Update(Footballer *f);
