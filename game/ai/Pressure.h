// Pressure on the ball holder. A stand-in until the team AI is built: its
// entries, called by the match handler, do nothing.
#pragma once

void Pressure_Init();
