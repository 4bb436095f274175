/*
 * One empty start-up function; the mode it is given is ignored.
 */
#include "game/world/ShaderUtils.h"

void ShaderUtils_Init(int) {}
