// HeadLoad: per-match entries and steps called by the match handler
// (least form: each records its call).
#pragma once

void HeadLoad_Update();
void HeadLoad_OpenArchives();
void HeadLoad_CloseArchives();
void HeadLoad_LoadShared();
void HeadLoad_Finish();
