// Stands in for the front-end menu driver until it is built: it keeps
// whether it is initialised and whether the front end was started; its
// loads, per-frame update and set-up hook do nothing.
#pragma once

// Permanent front-end data (start-up); sets the initialised flag.
void Menu_Init();
int Menu_IsInitialised();
// Temporary front-end data; may be called again later.
void Menu_Load();
// Starts the front end (last step of the start-up).
void Menu_StartFrontEnd();
// 1 once the front end was started, until the shutdown.
int Menu_IsFrontEndStarted();
// The per-frame menu driver.
void Menu_Update();
// Clears both flags.
void Menu_Shutdown();

// Told right after the match set-up or match information is written.
void Menu_OnMatchSetupChanged();
