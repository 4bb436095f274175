// The attribute equations: a footballer's attribute as weighted by the role
// of the formation slot he plays in.
#pragma once

struct Footballer;

// The footballer's attribute n (1..100) weighted by his slot's role (his
// side's squad pick at his team-shape slot); 0 without a footballer.
float Equations_GetAttribute(const Footballer *f, int n);
