// The names of the screens that have code of their own, in the binders'
// order (Screen_Dispatch binds a loaded screen by its name).
#pragma once

constexpr int SCREENDISPATCH_SCREENS = 47;

// The table's screen names in order (index 0 to 46), null outside.
const char *ScreenDispatch_GetName(int index);
