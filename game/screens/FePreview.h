// Stands in for the front end's player preview (two footballers drawn in
// their own viewports) until it is built: it only keeps whether it runs.
#pragma once

void FePreview_Init();
void FePreview_Shutdown();
// 1 between FePreview_Init and FePreview_Shutdown.
int FePreview_IsRunning();

// The preview row's own render set-up before the head is drawn: the rows
// have none yet, so nothing happens.
void FrontEnd_PreviewRowPrepare(int row);
// Nonzero when the row wants the hair drawn again by itself: no row does.
int FrontEnd_PreviewRowHairPass(int row);
