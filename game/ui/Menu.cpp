/*
 * Keeps two independent flags: Menu_StartFrontEnd sets its own without asking for Menu_Init first,
 * and Menu_Shutdown drops both together.
 */
#include "game/ui/Menu.h"

namespace {
int s_initialised;
int s_frontEndStarted;
} // namespace

void Menu_Init() { s_initialised = 1; }
int Menu_IsInitialised() { return s_initialised; }
void Menu_Load() {}
void Menu_StartFrontEnd() { s_frontEndStarted = 1; }
int Menu_IsFrontEndStarted() { return s_frontEndStarted; }
void Menu_Update() {}

void Menu_Shutdown()
{
    s_initialised = 0;
    s_frontEndStarted = 0;
}

void Menu_OnMatchSetupChanged() {}
