// The front-end menu driver: start-up, per-frame update and shutdown.
#pragma once

// Permanent front-end data (start-up).
void Menu_Init();
// Temporary front-end data; may be called again later.
void Menu_Load();
// Starts the front end (last step of the start-up).
void Menu_StartFrontEnd();
// The per-frame menu driver.
void Menu_Update();
void Menu_Shutdown();

// Per-match entries and steps called by the match handler (least form:
// each records its call).
void Menu_SetupChanged();
