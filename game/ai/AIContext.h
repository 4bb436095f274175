// The computer teams' brain memory: per team, the records the possessor
// brain's stages keep across frames, the decisions already taken in the
// current possession, the steering targets and the pad it wrote; and the
// option record every stage fills.
#pragma once
#include <cstdint>

#include "Core/math/MathFunctions.h"
#include "game/ai/VirtualPad.h"

struct BallState;
struct Footballer;

constexpr int BRAIN_MEN = 11;
constexpr int BRAIN_SECTORS = 16;
constexpr int BRAIN_CROSS_LINES = 3;
constexpr int BRAIN_NO_SECTOR = 16;
constexpr float BRAIN_NONE_DISTANCE = 104.92f;

// What a stage proposes for the holder: a pad image and its own values.
struct BrainOption {
    BallState *ball;
    Footballer *man;
    int32_t valid;
    VirtualPad pad;
    int32_t padWord;
    int32_t extra; // the dribble stage's skill-move class
    int32_t words[3];
};

// The pass kinds of a receiver.
enum PassPlanKind {
    PASSKIND_SUPPORT = 0,
    PASSKIND_ROLE_PAIR = 1,
    PASSKIND_OTHER = 2,
    PASSKIND_NONE = 3, // after reset
};

struct PassPlan {
    int32_t kind;
    int32_t team;
    int32_t holderSlot;
    int32_t receiver;       // -1 none
    int32_t secondReceiver; // -1 none
    int32_t valid;
    int32_t started;
};

struct PassDirection {
    BrainOption option;
    int32_t sectorDelta;
    int32_t resultOK;
    int32_t obstructed;
    float passHeading;
    float headingDiff;
};

struct ReceiverScores {
    int32_t valid;
    float score[BRAIN_MEN];
    int32_t kind[BRAIN_MEN];
    int32_t threatValid;
    int32_t inDefendingThird;
    float threat[BRAIN_MEN];
};

struct PassOptions {
    BrainOption optionA;
    BrainOption optionB;
    int32_t turnNeeded;
};

struct ReceiverChoice {
    int32_t best;
    float bestScore;
    int32_t second;
    float secondScore;
};

struct DribbleSectorEntry {
    float clearance;
    float spaceFree;
    int32_t spaceBlocked;
    int32_t tackleRisk;
    int32_t sectorId; // 16 not rated
};

struct DribbleSectors {
    int32_t sector; // 16 none
    DribbleSectorEntry entries[BRAIN_SECTORS];
    int32_t canBurst;
    int32_t turnOnly;
    int32_t clean;
    int32_t rated;
};

struct DribbleOption {
    BrainOption option;
    int32_t notClean;
};

struct CrossTargets {
    Vector4 points[BRAIN_MEN][BRAIN_CROSS_LINES];
    int32_t reachable[BRAIN_MEN][BRAIN_CROSS_LINES];
    Vector4 bestPoint[BRAIN_CROSS_LINES];
    int32_t count[BRAIN_CROSS_LINES];
    Vector4 depth[BRAIN_CROSS_LINES];
    int32_t line;    // 0..2, 3 none, -1 after reset
    int32_t bestMan; // -1 none
};

// The shot situation: an option (the run at goal) and its judgement.
struct ShotSituation {
    BrainOption option;
    int32_t sectorDelta;
    int32_t shotGood;
    int32_t keeperClear;
    int32_t keeperOffLine;
    float estimate;
    int32_t blockers;
};

// The per-team brain memory.
struct AIContext {
    PassPlan passPlan;
    PassDirection passDirection;
    ReceiverScores receiverScores;
    PassOptions passOptions;
    ReceiverChoice receiverChoice;
    DribbleSectors dribbleSectors;
    DribbleOption dribbleOption;
    CrossTargets crossTargets;
    // The decisions taken in this possession (the throttle saves and
    // restores the block from here on).
    int32_t passMade;
    int32_t shotMade;
    int32_t crossMade;
    int32_t clearanceMade;
    int32_t layOffMade;
    int32_t throughPassMade;
    int32_t secondPassMade;
    int32_t actionPending;
    Vector4 moveTarget;
    Vector4 committedTarget;
    int32_t committedSet;
    VirtualPad pad;
    int32_t decisionCode;
    int32_t moveMode; // skill-move class of the dribble option: 0, 1 or 2
};

// The team's memory (team 0 or 1; null otherwise).
AIContext *AIContext_Get(int team);
// Clears every stage record, the decisions, both targets and the pad
// (decision 16).
void AIContext_Reset(int team);
// Clears an option: no ball or man, not valid, buttons idle, stick
// (0, 0, 0, 1), aim, power, noMove and extra 0.
void BrainOption_Clear(BrainOption *option);
