#include "game/rules/SetPieceAITuning.h"

namespace {
constexpr SetPieceAITuning kDefaults{1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 9.15f};
SetPieceAITuning s_tuning = kDefaults;
} // namespace

void SetPieceAITuning_Init() { s_tuning = kDefaults; }
const SetPieceAITuning *SetPieceAITuning_Get() { return &s_tuning; }
