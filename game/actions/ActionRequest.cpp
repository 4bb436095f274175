#include "game/actions/ActionRequest.h"

void ActionRequest_Init() {}
void ActionRequest_Reset() {}
void ActionRequest_BufferReset() {}
void ActionRequest_Update() {}
void ActionRequest_UpdateBuffered() {}
int ActionRequest_HasBuffered() { return 0; }
void ActionRequest_OnExecuted(int, int, int) {}

void ActionRequest_BeginFrame() {}
