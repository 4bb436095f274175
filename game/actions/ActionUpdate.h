// The per-man and per-team action updates. A stand-in until the player
// actions are built: its entries, called by the match handler, do nothing.
#pragma once

void ActionUpdate_Init();
void ActionUpdate_Reset();
void ActionUpdate_UpdateTeamActions();
void ActionUpdate_UpdateAll();
void ActionUpdate_UpdateTeams();

struct Footballer;
struct ActionPlan;
// Recovery after a slide, header or tackle: fills the plan; not built yet.
void ActionUpdate_Recover(ActionPlan *plan, Footballer *f, int kind);

// What the stick-rotation gesture read back: done once three steps counted.
struct ActionRotation {
    int done;
    int clockwise;
    int count;
    int lastSector;
    int startSector;
    int elapsed;
};
// Reads the gesture and stops watching; nothing is watched yet, so the
// gesture reads as not done.
void ActionUpdate_ReadRotation(ActionRotation *out);
