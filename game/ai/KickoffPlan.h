// The kick-off pass plan: at a kick-off the receiver passes on to a random
// nearby teammate, with the difficulty modifications off while the plan
// runs. It ends when the ball reaches a man other than the taker and the
// receiver.
#pragma once

// Per frame (AI list): starts the plan at a kick-off set piece.
void KickoffPlan_Update();
// At a new computer possession: ends the plan unless the new holder is its
// taker or receiver, restoring the modifications switch.
void KickoffPlan_OnNewHolder();
// Match init, reset-all and the restart reset: no plan (the switch is left).
void KickoffPlan_Reset();
int KickoffPlan_IsActive();
int KickoffPlan_GetTeam();
int KickoffPlan_GetTaker();
int KickoffPlan_GetReceiver();
int KickoffPlan_GetPassTo();
