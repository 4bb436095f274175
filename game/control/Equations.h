// The attribute equations. A stand-in until they are built: an attribute is
// the player's own value, not yet weighted by the role of his slot.
#pragma once

struct Footballer;

// The footballer's attribute n (1..100); 0 without a footballer.
float Equations_GetAttribute(const Footballer *f, int n);
