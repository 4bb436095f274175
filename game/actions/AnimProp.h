// Properties of the animations the footballers play. (So far the least
// form: no animation has been played.)
#pragma once

struct Man;

// 1 when the character has not played an animation yet or its current
// animation has property 4.
int AnimProp_IsCurrentFlag4OrFresh(const Man *man);
