/*
 * Both calls are empty, so they impose no order or pairing.
 */
#include "game/common/DeviceAccess.h"

void DeviceAccess_Begin() {}
void DeviceAccess_End() {}
