// Environment: per-match entries and steps called by the match handler
// (least form: each records its call).
#pragma once

void Environment_Init();
void Environment_DeInit();
void Environment_Update();
void Environment_RenderOpaque();
void Environment_RenderFootballers();
void Environment_RenderTransparent();
void Environment_SetCutsceneCamera(int a0);
