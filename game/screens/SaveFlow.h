// Stands in for the save flow's device check until the save screens are
// built: the save device never fails.
#pragma once

// 0 when the chosen save device reports a failure status, else 1.
int SaveFlow_CheckDevice();
