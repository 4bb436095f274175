#include "game/keeper/GKAction.h"

#include "Core/math/MathFunctions.h"
#include "game/actions/ActionChain.h"
#include "game/characters/AnimInfo.h"

namespace {

const GKKeyedSaveRow kRows[GKACTION_KEYED_SAVES] = {
    {1464, 1465, 1466, 1847}, {1467, 1468, 1469, 1847}, {1470, 1471, 1472, 1847}, {1473, 1474, 1475, 1847},
    {1479, 1480, 1481, 1847}, {1476, 1477, 1478, 1847}, {1482, 1483, 1858, 1847}, {1835, 1836, 1837, 0},
    {1484, 1485, 1486, 1847}, {1487, 1488, 1489, 1846}, {1490, 1491, 1492, 1846}, {1493, 1494, 1495, 1846},
    {1496, 1497, 1498, 1845}, {1458, 1459, 1460, 1847}, {1461, 1462, 1463, 1847}, {1499, 1800, 1801, 1847},
    {1802, 1803, 1804, 1846}, {1805, 1806, 1807, 1845}, {1808, 1809, 1810, 0},    {1811, 1812, 1813, 0},
    {1814, 1815, 1816, 0},    {1817, 1818, 1819, 0},    {1820, 1821, 1822, 0},    {1823, 1824, 1825, 0},
    {1826, 1827, 1828, 0},    {1829, 1830, 1831, 0},    {1832, 1833, 1834, 0},    {1861, 1862, 1863, 1847},
    {1864, 1865, 1866, 1845}, {1867, 1868, 1869, 1845}, {1870, 1871, 1872, 1845},
};

GKKeyedSaveData s_data[GKACTION_KEYED_SAVES];

} // namespace

int GKAction_FindKeyedRow(int animId)
{
    for (int i = 0; i < GKACTION_KEYED_SAVES; i++)
        if (kRows[i].save == animId) return i;
    return -1;
}

int GKAction_IsSaveAnim(int animId) { return GKAction_FindKeyedRow(animId) >= 0 ? 1 : 0; }

const GKKeyedSaveRow *GKAction_GetKeyedRow(int row)
{
    return row >= 0 && row < GKACTION_KEYED_SAVES ? &kRows[row] : nullptr;
}

const GKKeyedSaveData *GKAction_GetKeyedData(int row)
{
    return row >= 0 && row < GKACTION_KEYED_SAVES ? &s_data[row] : nullptr;
}

void GKAction_MeasureKeyedSaves()
{
    for (int i = 0; i < GKACTION_KEYED_SAVES; i++) {
        GKKeyedSaveData &d = s_data[i];
        d = GKKeyedSaveData{};
        ActionChain chain;
        ActionChain_Clear(&chain);
        ActionChain_AddAnimRaw(&chain, kRows[i].save, 0, 0);
        ActionChain_AddAnimRaw(&chain, kRows[i].hold, 0, 0);
        ChainMeasure m{};
        ActionChain_Measure(&m, &chain, 1.85f);
        d.displacement[0] = m.totalDisplacement.x;
        d.displacement[1] = m.totalDisplacement.y;
        d.displacement[2] = m.totalDisplacement.z;
        d.displacement[3] = 1.0f;
        AnimInfoCopy a{}, b{};
        AnimBank_CopyInfo(&a, kRows[i].save);
        AnimBank_CopyInfo(&b, kRows[i].hold);
        d.contactA[0] = AnimInfo_GetContactFrame(&a);
        d.contactA[1] = AnimInfo_GetSecondContactFrame(&a);
        d.contactB[0] = AnimInfo_GetContactFrame(&b);
        d.contactB[1] = AnimInfo_GetSecondContactFrame(&b);
        d.contactMs = m.contactTime;
        d.contactFrames = m.contactFrames;
    }
}

int GKAction_GetSaveAnimInfo(int animId, Vector4 *outOffset, float *outTime)
{
    const int row = GKAction_FindKeyedRow(animId);
    if (outOffset) *outOffset = Vector4{0.0f, 0.0f, 0.0f, 1.0f};
    if (outTime) *outTime = 0.0f;
    if (row < 0) return 0;
    const GKKeyedSaveData &d = s_data[row];
    if (outOffset) *outOffset = Vector4{d.displacement[0], d.displacement[1], d.displacement[2], 1.0f};
    if (outTime) *outTime = d.contactMs;
    return 1;
}

void GKAction_Init() {}

void GKAction_PrepareContact(ActionPlan *, BallState *, Footballer *) {}
