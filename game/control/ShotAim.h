// Shot aim. A stand-in until the shot aim is built: only its tuning table is
// here, answering the defaults that other modules read.
#pragma once

// The shot tuning value i (0..84); 0 for a value nobody reads yet.
float ShotAim_GetTuning(int i);
