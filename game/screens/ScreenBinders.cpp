#include "game/screens/ScreenBinders.h"

void ScreenBinders_Bind(int, Screen *) {}
