// The set-piece start. Stands in until the set pieces are built: a restart
// starts by placing the ball on its spot and resuming play at once.
#pragma once

void SetPieceStart_Init();
void SetPieceStart_Tick();
// The taker's kick: the set-piece layer of the footballer flags removed.
void SetPieceStart_OnTaken();
// The taker's switch of a corner or free kick (logical button 13); the set
// pieces offer no other restart yet, so it changes nothing.
void SetPieceStart_SwitchRestart();
// The ball at rest on the restart's spot (and its saved position with it,
// so the ball-out test starts from the spot), the clock running, play
// resumed from restart pending; both power bars reset and a flag layer
// switching the match behaviours off pushed.
void SetPieceStart_Start();
