// Stands in for the load screen until it is built: it takes its mode and
// does nothing with it.
#pragma once

enum LoadDirection : int {
    LOAD_DIRECTION_LOAD = 0,
};

void Load_SetMode(int mode, int direction);
