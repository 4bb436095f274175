// The scene the on-ball evaluation and its kicks are tested in: the action
// scene's men and bank with the kick modules started, no controller ports,
// side 0 attacking +x.
#pragma once
#include "game/actions/KickAction.h"
#include "game/actions/KickExec.h"
#include "game/control/ActiveMan.h"
#include "game/control/PadSlot.h"
#include "game/control/PassTarget.h"
#include "game/control/ShotAim.h"
#include "game/data/MatchInfo.h"
#include "game/match/Attributes.h"
#include "game/match/MatchEntities.h"
#include "tests/support/ActionScene.h"

#include <gtest/gtest.h>

class OnBallFixture : public ::testing::Test {
protected:
    ActionScene scene;
    void SetUp() override
    {
        MatchInfo_ResetPorts();
        PadSlot_Init();
        ActiveMan_Init();
        Attributes_Init();
        ShotAim_Init();
        KickExec_Init();
        KickAction_Init();
        PassTarget_Init();
        MatchEntities_SetAttackSign(0, 1);
        MatchEntities_SetAttackSign(1, -1);
    }
};
