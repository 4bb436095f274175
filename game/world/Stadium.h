// Stands in for the stadium module until it is built: no stadium of the
// set is a training ground.
#pragma once
#include <cstdint>

// 1 when the stadium number names a training ground; always 0.
int Stadium_IsTraining(int32_t stadium);
