#include "game/shell/Video.h"

#include "game/shell/ServiceLog.h"

// No video decoder is present: nothing plays, the intro is skipped.
int Video_IsPlaying() { return ServiceLog_Answer("Video_IsPlaying", 0, 0); }
void Video_Reset() { ServiceLog_Record("Video_Reset", 0); }
void Video_PlayFullScreen(int fileId, int) { ServiceLog_Record("Video_PlayFullScreen", fileId); }
void Video_Release() { ServiceLog_Record("Video_Release", 0); }
