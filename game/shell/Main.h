// The game program's entry, start-up, message loop, per-frame sequence and
// shutdown.
#pragma once

struct CoreVersion;

// The entry: checks the engine version, starts the engine and the game, runs
// the message loop with its idle-time frames until a frame ends the program
// or the quit message arrives, shuts both down, drains the messages. Returns
// the quit message's parameter, or 0 after an error box.
int WinMain(void *instance, void *previous, const char *commandLine, int show);

// 1 when the engine is exactly version 2.8.0; otherwise shows "Version
// error.\nExiting application\n" (caption "Error", error icon) and answers 0.
int Main_CheckEngineVersion(const CoreVersion *version);

// Starts every game module in its fixed order (each step in its own
// memory-check section), then the front end.
void Main_GameInitialise();
// One frame; 1 means "end the program" (message 11 on queue 2).
int Main_GameFrame();
// Every game module's shutdown in its fixed order.
void Main_GameShutdown();
// Seeds the C-style generator with `seed`, or the tick count for -1.
void Main_SeedRandom(int seed);

// Headless runs: after `frames` frames (0 = never) the loop posts message
// 11 on queue 2, so the next frame ends the program in the usual way.
void Main_SetFrameLimit(int frames);
// Frames run by the message loop so far.
int Main_GetFrameCount();
