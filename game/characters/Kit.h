// The team kits: kit data and kit render targets.
#pragma once

void Kit_Init();
void Kit_DeInit();
