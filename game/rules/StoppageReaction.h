// Stoppage reactions: the men enlisted to step into place with the
// positioning step when play stops. A stand-in until the set pieces are
// built: nobody is enlisted.
#pragma once

struct ManRef;

// 1 when the reactions are enabled and the man is enlisted.
int StoppageReaction_IsEnlisted(ManRef man);
