// The referee's verdict on a resolved contact: whether it is a foul, which
// card follows and whether the victim is injured. Cards and injuries go to
// the men's match condition while each side keeps enough players to finish
// the match.
#pragma once

#include "Core/math/MathFunctions.h"

struct Footballer;

// Card of a verdict.
enum DisciplineCard {
    DISCIPLINE_CARD_NONE = 0,
    DISCIPLINE_CARD_YELLOW = 1,
    DISCIPLINE_CARD_RED = 2,
    DISCIPLINE_CARD_SECOND_YELLOW = 3,
};

// Challenge kinds the card draw knows; any other kind draws no card.
enum DisciplineKind {
    DISCIPLINE_KIND_TACKLE = 0,
    DISCIPLINE_KIND_SLIDE = 1,
    DISCIPLINE_KIND_BODY = 3,
    DISCIPLINE_KIND_NONE = 6,
};

// Overlay incidents the verdict raises.
enum DisciplineIncident {
    DISCIPLINE_INCIDENT_BOOKED = 0,
    DISCIPLINE_INCIDENT_SENT_OFF = 1,
    DISCIPLINE_INCIDENT_INJURED = 3,
};

// The injury state a fouled man is given.
constexpr int DISCIPLINE_INJURY_STATE = 2;
// |approach angle| from this many degrees is from behind.
constexpr float DISCIPLINE_FROM_BEHIND_DEG = 150.0f;
constexpr float DISCIPLINE_LAST_DEFENDER_NEAR = 14.0f, DISCIPLINE_LAST_DEFENDER_FAR = 28.0f;
constexpr float DISCIPLINE_CARD_P_TACKLE = 0.25f, DISCIPLINE_CARD_P_BODY = 0.3f, DISCIPLINE_CARD_P_SCALE = 0.33f;
constexpr int DISCIPLINE_MIN_FIT = 7;
constexpr int DISCIPLINE_COMPETITION_SQUAD = 17;
// The size the query record reports.
constexpr int DISCIPLINE_QUERY_SIZE = 16;

// What the challenge resolution asks about.
struct DisciplineQuery {
    int kind;          // DisciplineKind
    int contact;       // the challenger's body test hit
    float firstAngle;  // approach angle to the ball holder when the challenge began
    float secondAngle; // approach angle to the opponent at the resolution
    Footballer *challenger;
    Footballer *victim;
};

// Available players per team (their clubs' squads) and the competition flag.
void Discipline_InitMatch();
// Enabled 1 (the referee's reset).
void Discipline_Reset();
void Discipline_SetEnabled(int on);
// Foul, injury, card, position and men cleared; contact value 1.0.
void Discipline_ClearVerdict();

// The verdict of a sliding tackle from the tackle outcome's flags.
void Discipline_JudgeSlide(const DisciplineQuery *query, int red, int yellow, int injured);
// The verdict of any other contact: a foul only on the ball holder (or when
// a forcing tweak is on).
void Discipline_JudgeContact(const DisciplineQuery *query);

// The card drawn for the query (DisciplineCard 0..2).
int Discipline_DrawCard(const DisciplineQuery *query);
// Lowers the card so the offender's side can finish the match; 1 when the
// card costs the side an available player.
int Discipline_AdjustCard(const Footballer *offender, int *card);
// Books or sends off the man and tells the computer manager and overlay.
void Discipline_ApplyCard(const Footballer *man, int card);
// 1 when the man may be injured (the side then counts one player fewer).
int Discipline_CanInjure(const Footballer *man);
// A keeper is fouled in a slide only when his contact opponent is slot 0.
int Discipline_IsKeeperFoulable(const Footballer *victim);

int Discipline_IsFoul();
int Discipline_GetInjury();
int Discipline_GetCard();
void Discipline_GetPosition(Vector4 *out);
Footballer *Discipline_GetVictim();
Footballer *Discipline_GetOffender();
float Discipline_GetContactValue();
int Discipline_IsEnabled();
int Discipline_IsFromBehind(float angle);
// 1 when the man is the outfield man of his side nearest his own goal line;
// `outDistance` (may be null) gets his distance from that line.
int Discipline_IsLastDefender(const Footballer *man, float *outDistance);
int Discipline_GetQuerySize();
// Kind none, all else 0.
void Discipline_InitQuery(DisciplineQuery *query);
int Discipline_Always();
// The players the team may still use in this match.
int Discipline_GetAvailable(int team);
int Discipline_IsCompetition();
