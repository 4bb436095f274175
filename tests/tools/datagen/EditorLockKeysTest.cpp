// The player editor's lock keys against the default competition table:
// every hair lock key is a competition granting a hair style, every boots
// lock key one granting boots, and the item it grants is one the editor
// offers (boots are listed one above their item).
#include "game/screens/CustPlayEd.h"
#include "tools/datagen/world/WorldGen.h"

#include <gtest/gtest.h>

namespace {

TEST(EditorLockKeys, HairAndBootsKeysGrantTheirEditorsKind)
{
    int32_t others = 0;
    for (int32_t key : CUSTPLAYED_HAIR_LOCK_KEYS) {
        int32_t kind = -1, number = -1;
        WorldGen_UnlockForKey(key, &kind, &number, &others);
        EXPECT_EQ(kind, WORLDGEN_UNLOCK_HAIRSTYLE) << key;
        EXPECT_GE(number, 0) << key;
        EXPECT_LT(number, CUSTPLAYED_HAIR_ITEMS) << key;
    }
    for (int32_t key : CUSTPLAYED_BOOTS_LOCK_KEYS) {
        int32_t kind = -1, number = -1;
        WorldGen_UnlockForKey(key, &kind, &number, &others);
        EXPECT_EQ(kind, WORLDGEN_UNLOCK_BOOTS) << key;
        EXPECT_GE(number - 1, 0) << key;
        EXPECT_LT(number - 1, CUSTPLAYED_BOOTS_ITEMS) << key;
    }
}

} // namespace
