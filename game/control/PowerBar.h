// The teams' kick power bars. (So far the least form: no power.)
#pragma once

// The team's kick power, 0 to 1.
float PowerBar_GetPower(int team);
