/*
 * Three entry points with empty bodies, so calling them changes nothing.
 */
#include "game/rules/ShortPass.h"

void ShortPass_Init() {}
void ShortPass_Reset() {}
void ShortPass_Update() {}
