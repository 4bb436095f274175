// The save decision. At the moment of a shot it rolls, from the shooter's
// and the keeper's attributes, whether the keeper can only parry and
// whether the shot beats him, and rebuilds the reach tables with a
// shot-stopping level adjusted for the shot. Each frame the planner has due
// candidates it decides which becomes current and records the kind.
#pragma once
#include <cstdint>

struct KeeperPlan;
struct Footballer;

// Decision kinds kept in the plan.
enum GKDecisionKind : int32_t {
    GKDECISION_NONE = 0,
    GKDECISION_A = 1,            // candidate A
    GKDECISION_B = 2,            // candidate B
    GKDECISION_C = 3,            // candidate C: no choice possible
    GKDECISION_A_NOT_BEATEN = 4, // A; the shooter does not beat him, not last touched by his side
    GKDECISION_B_NOT_BEATEN = 5,
    GKDECISION_C_ALSO = 6,       // behaves as 3
};

// Match start: reach-test axes 14, initialised flag; reset clears the flag.
void GKSaveDecision_Init();
void GKSaveDecision_Reset();
int GKSaveDecision_IsInitialised();

// A shot was struck at the team: the parry and beaten rolls and the reach
// tables rebuilt with this shot's level ("Shot Stopping Level" keeps its
// value).
void GKSaveDecision_OnShot(int team);
// The planner's decision for a plan with due candidates.
void GKSaveDecision_Decide(int team, KeeperPlan *plan);
// Which candidate: *outKind 1 or 2 (4 or 5 when the shot does not beat him
// and his side did not touch last), or 3 with *outPartner untouched.
void GKSaveDecision_Choose(int team, const KeeperPlan *plan, int32_t *outPartner, int32_t *outKind);
// A plan already decided: chooses again for kinds 4 and 5, then sets the
// current candidate by the kind.
void GKSaveDecision_Reapply(int team, KeeperPlan *plan);
// 1 while the team watches a shot, the keeper is within 7 m of the kick
// point and the ball leaves at 0.5 m per frame or more.
int GKSaveDecision_IsNearKick(int team);
// A kicker is about to kick: notes his attribute value and number.
void GKSaveDecision_NoteKick(const Footballer *kicker, int attribute);
int GKSaveDecision_GetNotedValue();
int GKSaveDecision_GetNotedAttribute();
// (attributes 13 + 14 + 16 + 17 of the team's keeper) / 4.
int GKSaveDecision_AverageKeeperAttr(int team);
int GKSaveDecision_GetParry(int team);
int GKSaveDecision_GetBeaten(int team);
// The attributes and the catch-parry range a shot is judged by: a header
// (kick kind 15) anywhere, else a shot from inside the keeper's area, else
// one from further out.
struct GKShotRow {
    int shooterAttribute;
    int keeperAttribute;
    int range;
};
GKShotRow GKSaveDecision_GetShotRow(int kickKind, int inArea);
// The body reach of the save decision: lo..hi by the time to contact.
float GKSaveDecision_BodyReach(float msToContact, int nearParry);
