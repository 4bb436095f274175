// Stands in for the match's non-player characters (referee, linesmen,
// managers) until they are built: none is loaded.
#pragma once

// Starts loading and loads the non-player characters of the match.
void NonPlayer_StartLoading();
void NonPlayer_Load();
void NonPlayer_Release();
// Their visibility reset, part of the match render.
void NonPlayer_ResetVisibility();
