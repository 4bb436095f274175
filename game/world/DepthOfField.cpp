/*
 * Three empty functions with no state, so their call order does not matter.
 */
#include "game/world/DepthOfField.h"

void DepthOfField_Reset() {}
void DepthOfField_Clear() {}
void DepthOfField_Update() {}
