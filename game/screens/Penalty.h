// Stands in for the penalty shoot-out board until it is built: it keeps the
// kit frames the overlay hands it as the shoot-out begins.
#pragma once

// The two sides' shirt frames (never below 0).
void Penalty_SetKitFrames(int home, int away);
int Penalty_GetKitFrame(int side);
