// The match handler's hook after the set-piece shape's step: nothing runs
// there.
#pragma once

void TargetZone_Hook();
