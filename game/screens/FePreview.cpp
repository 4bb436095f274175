#include "game/screens/FePreview.h"

namespace {
int s_running;
}

void FePreview_Init() { s_running = 1; }
void FePreview_Shutdown() { s_running = 0; }
int FePreview_IsRunning() { return s_running; }
