// Who takes a restart and who is meant to receive it: chosen by restart type
// from the team sheet's nominated takers, the team shape and the men's
// set-piece spots, and written into the set-piece state (taker, receiver and
// a second man of the other team).
#pragma once
#include <cstdint>

struct Vector4;

// The nominated takers of a team sheet, by kind.
enum SetPieceTakerKind {
    TAKERKIND_FREE_KICK_ATTACK_SIDE = 0,
    TAKERKIND_FREE_KICK_OTHER_SIDE = 1,
    TAKERKIND_CORNER_ATTACK_SIDE = 2,
    TAKERKIND_CORNER_OTHER_SIDE = 3,
    TAKERKIND_PENALTY = 4,
};

// The player attributes the attribute rule weighs.
enum SetPieceChoiceAttribute {
    CHOICEATTR_FREE_KICK = 4,
    CHOICEATTR_CROSSING = 6,
    CHOICEATTR_FINISHING = 7,
};

// Team ids from this value up (and negative ones) pick takers by
// attributes rather than from the sheet.
constexpr int32_t kSetPieceChoiceAttributeTeamId = 9000;

// The team id chosen for a side; the front end installs it at start-up.
// With none installed every side answers 0 (a sheet-led team).
typedef int32_t (*SetPieceChoiceSideTeamQuery)(int side);
void SetPieceChoice_SetSideTeamQuery(SetPieceChoiceSideTeamQuery query);

// The taker (and at a kick-off the receiver) for the current restart type
// and team; types 0, 9 and 11 leave both unchanged.
void SetPieceChoice_ChooseTaker();
// 1 for restart types 1, 3, 4, 5 and 6.
int SetPieceChoice_HasReceiver(int restartType);
// The receiver (and at corners and throw-ins the second man, of the other
// team) for the current restart type; other types leave them unchanged.
void SetPieceChoice_ChooseReceiver(int team);

// ---- the rules, one by one --------------------------------------------------
// Lowest active slot 1..10, -1 when none.
int SetPieceChoice_FirstActiveOutfield(int team);
// The man whose set-piece spot is nearest the point: from slot 0 or 1, the
// current taker skipped when asked; the first scanned wins ties; -1 when
// nobody was scanned. The Active form skips men who are not active.
int SetPieceChoice_NearestBySpot(const Vector4 *point, int team, int includeKeeper, int skipTaker);
int SetPieceChoice_NearestActiveBySpot(const Vector4 *point, int team, int includeKeeper, int skipTaker);
// For an attribute-led team the active outfield man with the best mean of
// the two attributes (first on a tie); otherwise the default.
int SetPieceChoice_ByAttributes(int team, int defaultSlot, int attributeA, int attributeB);
// 1 when the point lies in the team's own penalty-area region.
int SetPieceChoice_IsInOwnBox(int team, const Vector4 *point);
// 1 when the ball spot lies on the team's attack-positive side (z > 0
// attacking +x, z < 0 attacking -x; z = 0 never).
int SetPieceChoice_IsAttackSide(int team, const Vector4 *spot);
// Taker and receiver of a kick-off: the two men whose centre-spot shape
// spots are the furthest forward.
void SetPieceChoice_KickOffTakers(int team, int *taker, int *receiver);
int SetPieceChoice_ThrowInTaker(int team);
int SetPieceChoice_CornerTaker(int team);
int SetPieceChoice_FreeKickTaker(int team, int nearFlag);
int SetPieceChoice_PenaltyTaker(int team);
int SetPieceChoice_NearFreeKickReceiver(int team);
int SetPieceChoice_FarFreeKickReceiver(int team);
int SetPieceChoice_GoalKickReceiver(int includeKeeper, const Vector4 *point, int team);
int SetPieceChoice_BallInHandsReceiver(int team);
