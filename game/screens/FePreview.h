// Stands in for the front end's player preview (two footballers drawn in
// their own viewports) until it is built: it only keeps whether it runs.
#pragma once

void FePreview_Init();
void FePreview_Shutdown();
// 1 between FePreview_Init and FePreview_Shutdown.
int FePreview_IsRunning();
