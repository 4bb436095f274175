// ManSkeleton: per-match entries and steps called by the match handler
// (least form: each records its call).
#pragma once

struct Man;

void ManSkeleton_Update(Man *a0);
