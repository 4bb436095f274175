#include "tools/datagen/anim/AnimCatalogue.h"

#include "game/characters/AnimIdRuns.h"

#include <cmath>

// Ids of the 1200 block with no other role: the turning runs 1248..1255 and
// the touch runs keep theirs, and the moves without a slot of their own
// borrow these.
const int kAnimCatalogueShieldAnims[ANIMSHIELD_FAMILIES][3] = {
    {1230, 1231, 1256}, // contest
    {1262, 1263, 1266}, // held off
    {1264, 1264, 1264}, // held-off settle, one for every band
    {1267, 1269, 1270}, // round
    {1265, 1265, 1265}, // round run-on, one for every band
    {1271, 1272, 1273}, // stance
};

int AnimCatalogue_ShieldFamily(int id)
{
    for (int f = 0; f < ANIMSHIELD_FAMILIES; f++)
        for (int b = 0; b < 3; b++)
            if (kAnimCatalogueShieldAnims[f][b] == id) return f;
    return -1;
}

namespace {

constexpr float kPi = 3.14159265f;
// The ball lying on the ground as a match animation's track holds it: the
// track is measured from the root, which stands at its rest height.
constexpr float kBallAtFeet = ANIMCAT_BALL_ON_GROUND - ANIMCAT_ROOT_HEIGHT;

struct Save {
    int id, level, hierarchyClass;
};
// The keeper's save list with its rank level and side class: class 0 saves
// go to the keeper's left (bank +x), class 2 to his right, class 1 straight.
const Save kSaves[56] = {
    {1487, 0, 1}, {1808, 1, 2}, {1811, 1, 2}, {1814, 1, 0}, {1802, 1, 1}, {1817, 1, 0}, {1805, 2, 1},
    {1490, 0, 1}, {1493, 0, 1}, {1820, 2, 2}, {1823, 2, 2}, {1826, 2, 0}, {1496, 2, 1}, {1829, 2, 2},
    {1832, 2, 0}, {1484, 2, 2}, {1482, 2, 1}, {1835, 2, 0}, {1470, 2, 2}, {1467, 2, 1}, {1464, 2, 0},
    {1461, 2, 1}, {1458, 2, 0}, {1479, 2, 2}, {1476, 2, 1}, {1473, 2, 0}, {481, 3, 0},  {482, 3, 2},
    {1402, 4, 2}, {1414, 4, 2}, {1413, 4, 2}, {1412, 4, 2}, {1411, 4, 1}, {444, 4, 2},  {443, 4, 1},
    {447, 4, 2},  {446, 2, 1},  {445, 4, 0},  {451, 4, 1},  {452, 4, 2},  {453, 4, 0},  {421, 4, 2},
    {420, 4, 1},  {419, 4, 2},  {1499, 2, 1}, {473, 4, 1},  {466, 4, 1},  {425, 4, 1},  {405, 4, 0},
    {402, 4, 0},  {406, 4, 0},  {1861, 0, 1}, {1864, 0, 1}, {1867, 0, 1}, {1870, 0, 1}, {1409, 4, 2}};

AnimRole Base(int id, AnimFamily f, int length)
{
    AnimRole r{};
    r.id = id;
    r.family = f;
    r.length = length;
    r.playMode = 1;
    r.variant = id % 7;
    return r;
}

AnimRole Stand(int id) { return Base(id, FAM_STAND, 1000); }
AnimRole Idle(int id) { return Base(id, FAM_IDLE, 1600 + 40 * (id % 10)); }

AnimRole Run(int id, float speed /* cm per 100 ms */)
{
    AnimRole r = Base(id, FAM_RUN, 600 + 40 * (id % 4));
    r.forward = speed * (float)r.length / 100.0f;
    r.playMode = 5;
    return r;
}

AnimRole Step(int id, float angle, float reach)
{
    AnimRole r = Base(id, FAM_STEP, 500);
    r.forward = reach * cosf(angle);
    r.side = reach * sinf(angle);
    return r;
}

AnimRole Turn(int id, float turn, float forward, int length)
{
    AnimRole r = Base(id, FAM_TURN, length);
    r.turn = turn;
    r.forward = forward;
    return r;
}

AnimRole Foot(int id, AnimFamily f, int length, int contact, float forward)
{
    AnimRole r = Base(id, f, length);
    r.contact = contact;
    r.forward = forward;
    r.ballX = (id % 2) ? -12.0f : 12.0f; // the kicking foot
    r.ballY = kBallAtFeet;
    r.ballZ = 40.0f;
    r.holds = f == FAM_RECEIVE;
    return r;
}

AnimRole Header(int id)
{
    AnimRole r = Base(id, FAM_HEADER, 1000);
    r.contact = 440;
    r.forward = 40.0f;
    // The ball 1.9 m up at the jump's height: measured from the root, which
    // the jump has lifted at the contact.
    r.ballY = 190.0f - ANIMCAT_ROOT_HEIGHT - ANIMCAT_JUMP_LIFT;
    r.ballZ = 20.0f;
    r.window = 1;
    return r;
}

AnimRole Throw(int id)
{
    AnimRole r = Base(id, FAM_THROWIN, 1200);
    r.contact = 700;
    r.ballY = 215.0f;
    r.ballZ = 15.0f;
    return r;
}

// A standing tackle: a lunge meeting the ball on the ground about a metre
// ahead (so a man close to the holder still reaches it), on the side the
// id's parity gives (the table's mirrored pairs meet it on both sides).
AnimRole Tackle(int id)
{
    AnimRole r = Base(id, FAM_TACKLE, 1100);
    r.contact = 400;
    r.forward = 100.0f + 10.0f * (float)(id % 5);
    r.ballX = (id % 2) ? -15.0f : 15.0f;
    // The ball on the ground: the track is measured from the root, which
    // stands 109 cm up at the contact, and the ball's centre is 11 cm up.
    r.ballY = 11.0f - 109.0f;
    r.ballZ = 50.0f;
    return r;
}

// A shielding animation played for the negative bearing band it serves
// (the positive band plays it mirrored): the challenger steps in toward the
// ball man, is held off or gets round him; the ball man turns his back.
AnimRole Shield(int id)
{
    const int family = AnimCatalogue_ShieldFamily(id);
    int band = 0;
    while (band < 2 && kAnimCatalogueShieldAnims[family][band] != id) band++;
    // Band centres in degrees: the challenger's bands, then the stance's.
    const float contestBands[3] = {-11.25f, -45.0f, -123.75f}, stanceBands[3] = {-173.75f, -145.0f, -61.25f};
    const float b = (family == ANIMSHIELD_STANCE ? stanceBands[band] : contestBands[band]) * kPi / 180.0f;
    AnimRole r = Base(id, FAM_SHIELD, 800);
    switch (family) {
    case ANIMSHIELD_CONTEST: r.length = 700; r.turn = 0.5f * b; r.forward = 25.0f; break;
    case ANIMSHIELD_HELD: r.length = 900; r.turn = 0.25f * b; r.forward = -35.0f; break;
    case ANIMSHIELD_HELD_END: r.length = 600; r.forward = -15.0f; break;
    case ANIMSHIELD_ROUND: r.length = 900; r.turn = b; r.forward = 110.0f; r.side = 50.0f; break;
    case ANIMSHIELD_ROUND_END: r.length = 600; r.forward = 120.0f; break;
    default: r.turn = b + kPi; r.forward = -10.0f; break; // back to the challenger
    }
    return r;
}

// A slide: the man goes down and slides in, meeting the ball on the ground
// halfway through; the slide chain's first contact is about 2.5 m ahead.
AnimRole SlideRole(int id)
{
    AnimRole r = Tackle(id);
    r.length = 1300;
    r.contact = 650;
    r.forward = 350.0f + 5.0f * (float)(id % 5);
    return r;
}

// The recoveries: the get-up and turn after a slide, by the turn's class in
// sixteenths of a circle (positive to the right); the header's landing; the
// get-up after being slid on; the recovery of the kind that goes by the
// animation. They play ids of the 1701..1760 block that no move and no code
// names.
const int kRecoveryTurnClasses[8] = {0, 2, 4, 6, 8, -2, -4, -6}; // ids 1735..1742
constexpr int kRecoveryFirst = 1735, kRecoveryLast = 1746;

AnimRole Recovery(int id)
{
    if (id <= kRecoveryFirst + 7) {
        AnimRole r = Base(id, FAM_GETUP, 1200);
        r.turn = -(float)kRecoveryTurnClasses[id - kRecoveryFirst] * kPi / 8.0f;
        r.forward = 20.0f;
        return r;
    }
    switch (id - kRecoveryFirst) {
    case 8: return Base(id, FAM_GETUP, 1200);             // after being slid on, the other kind
    case 9: { AnimRole r = Base(id, FAM_GETUP, 800); r.forward = 30.0f; return r; } // header landing
    case 10: return Base(id, FAM_GETUP, 1400);            // after being slid on
    default: return Base(id, FAM_GETUP, 1000);            // by the animation
    }
}

AnimRole Fall(int id) { AnimRole r = Base(id, FAM_FALL, 1000); r.forward = 60.0f; return r; }
// Knocked off balance: a short lurch forward that stays on the feet.
AnimRole Stumble(int id) { AnimRole r = Base(id, FAM_FALL, 700); r.forward = 90.0f; return r; }

// The challenge reactions: the reaction table's fall moves play the falls
// of the 1700 block, its stumble moves the block's last odd ids, which are
// given a stumble. None of those animations has another role.
const int kFallAnims[] = {1701, 1705, 1711, 1713, 1715, 1717, 1721, 1723, 1725, 1727, 1731};
const int kStumbleAnims[] = {1747, 1749, 1751, 1753, 1755, 1757, 1759};
const int kFallMoves[] = {536, 537, 540, 541, 542, 543, 544, 545, 546, 547, 548, 549, 550, 551, 552, 553,
                          554, 555, 556, 557, 558, 559, 560, 561, 1268, 1269, 1272, 1273, 1302, 1303, 1304, 1305,
                          1334, 1335, 1336, 1337};
const int kStumbleMoves[] = {563, 564, 565, 566, 567, 568, 569, 1266, 1267, 1270, 1271,
                             1298, 1299, 1300, 1301, 1330, 1331, 1332, 1333};
bool IsStumbleAnim(int id)
{
    for (int a : kStumbleAnims)
        if (a == id) return true;
    return false;
}
AnimRole GetUp(int id) { return Base(id, FAM_GETUP, 1200); }

// A save to a point: `side` -1 right, 0 straight, 1 left; `height` of the
// hands at the contact; `reach` how far the hands get from the root.
AnimRole GkSave(int id, int side, float height, float reach, bool catches)
{
    AnimRole r = Base(id, FAM_GK_SAVE, 1200);
    // The hands meet the ball early: with the save list's speed factors the
    // contact falls within the planner's ten-step look-ahead.
    r.contact = 200 + 10 * (id % 5);
    r.side = side * reach * 0.6f;
    r.forward = side == 0 ? 40.0f : 20.0f;
    // A straight save still reaches a little to one side of the body.
    r.ballX = side != 0 ? side * reach : ((id % 2) ? 25.0f : -25.0f);
    r.ballY = height;
    r.ballZ = side == 0 ? 60.0f : 30.0f;
    r.window = height > 120.0f;
    r.holds = catches;
    // A save cuts in at once: the planner starts it at the tick that brings
    // the hands to the ball, whatever the keeper is playing.
    r.playMode = 1;
    r.side22 = side < 0 ? 2 : (side > 0 ? 1 : 0);
    return r;
}

AnimRole GkMove(int id, float forward, float side, int length)
{
    AnimRole r = Base(id, FAM_GK_MOVE, length);
    r.forward = forward;
    r.side = side;
    return r;
}

// The foot the keeper leads with in each state of his move table (the
// stances of states 3, 5 and 8 lead with one foot, 4 and 7 with the other).
// A stance carries its state's foot at both ends (properties 22 and 23); a
// transition starts on its from-state's foot and ends on its to-state's, so
// a keeper stepping along the table keeps his feet and save execution
// mirrors a move only after one that ends on the other foot.
int StateFoot(int state) { return (state == 4 || state == 7) ? 0 : 1; }

struct KeeperFeet {
    int id, from, to;
};
// The move table's entries of mirroring rule 0, by their states.
const KeeperFeet kRuleZeroMoves[14] = {{989, 4, 8}, {978, 8, 1},  {939, 4, 1}, {977, 7, 1}, {1579, 3, 1},
                                       {965, 3, 4}, {998, 5, 4},  {997, 4, 5}, {932, 8, 4}, {931, 8, 8},
                                       {956, 3, 3}, {959, 7, 7},  {973, 4, 4}, {1604, 5, 5}};
// The entries of other rules that lead into those states end on their foot.
const KeeperFeet kIntoStanceMoves[4] = {{918, 1, 3}, {1539, 1, 4}, {1512, 1, 8}, {976, 1, 7}};

AnimRole WithFeet(AnimRole r)
{
    for (const KeeperFeet &k : kRuleZeroMoves)
        if (k.id == r.id) {
            r.side22 = StateFoot(k.from);
            r.end23 = StateFoot(k.to);
        }
    for (const KeeperFeet &k : kIntoStanceMoves)
        if (k.id == r.id) r.end23 = StateFoot(k.to);
    return r;
}

// The move table's turning variants (mirroring rule 2): each set of four
// turns by the upgrade it stands for (past 22.5, 67.5, 112.5 and 157.5
// degrees off the aim), anticlockwise unmirrored.
constexpr float kKeeperTurns[4] = {45.0f, 90.0f, 135.0f, 170.0f};
const int kTurningMoves[3][4] = {{944, 945, 942, 943}, {1559, 1560, 1561, 1562}, {916, 917, 914, 915}};

float KeeperTurn(int id)
{
    for (const auto &set : kTurningMoves)
        for (int i = 0; i < 4; i++)
            if (set[i] == id) return kKeeperTurns[i] * kPi / 180.0f;
    return 0.0f;
}

// The follow-ups of the keyed saves: a hold starts with the ball gathered
// where the save's track left it and keeps it to its end; a parry has let
// it go and carries no ball.
AnimRole GkFollowUp(int id, bool hold)
{
    AnimRole r = Base(id, FAM_GK_SAVE, 900);
    r.forward = 10.0f;
    r.ballY = 60.0f;
    r.ballZ = 30.0f;
    r.holds = hold;
    r.followUp = hold ? 1 : 2;
    return r;
}

// The keeper's ball-in-hands animations: standing, walking on and the
// restless shift while he waits to release it.
AnimRole GkInHands(int id, float forward, int length)
{
    AnimRole r = GkMove(id, forward, 0.0f, length);
    r.playMode = 4;
    return r;
}

AnimRole GkDistrib(int id)
{
    AnimRole r = Base(id, FAM_GK_DISTRIB, 1400);
    r.contact = 900;
    r.ballY = 120.0f;
    r.ballZ = 25.0f;
    return r;
}

AnimRole React(int id) { return Base(id, FAM_REACT, 1400); }
AnimRole Celebrate(int id)
{
    AnimRole r = Base(id, FAM_CELEBRATE, 2400);
    r.forward = 30.0f * (float)(id % 3);
    return r;
}

const Save *FindSave(int id)
{
    for (const Save &s : kSaves)
        if (s.id == id) return &s;
    return nullptr;
}

AnimRole SaveRole(const Save &s)
{
    int side = s.hierarchyClass == 0 ? 1 : (s.hierarchyClass == 2 ? -1 : 0);
    float height = (s.id % 3 == 0) ? 40.0f : (s.id % 3 == 1 ? 110.0f : 190.0f);
    float reach = 80.0f + 35.0f * (float)s.level;
    // Half the saves catch the ball, half push it away.
    return GkSave(s.id, side, height, reach, s.id % 2 == 0 || s.id == 1487);
}

bool In(int id, int a, int b) { return id >= a && id <= b; }

// Named roles first, then the families of the id blocks.
AnimRole Named(int id, bool *found)
{
    *found = true;
    if (const Save *s = FindSave(id)) return SaveRole(*s);
    for (int i = 0; i < 62; i++)
        if (kAnimCatalogueSaveFollowUps[i] == id) return GkFollowUp(id, i < 31);
    if (AnimCatalogue_ShieldFamily(id) >= 0) return Shield(id);
    if (In(id, kRecoveryFirst, kRecoveryLast)) return Recovery(id);
    if (IsStumbleAnim(id)) return Stumble(id);
    for (int slide : AnimCatalogue_SlideAnims())
        if (slide == id) return SlideRole(id);
    switch (id) {
    // The standing animation every unnamed move plays, and its neighbours.
    case 908: return Stand(id);
    case 416: return GkMove(id, 0.0f, 0.0f, 800);  // keeper set, cut in at once
    case 483: return Stand(id);
    case 920: case 921: return Idle(id);
    case 1541: return GkMove(id, 0.0f, 0.0f, 800);
    case 1653: return GkMove(id, 0.0f, 0.0f, 1000);
    case 956: return GkMove(id, 0.0f, 0.0f, 900);  // keeper ready stance
    // The keeper's rush: a long run forward at the ball.
    case 1848: return GkMove(id, 400.0f, 0.0f, 1100);
    case 1849: return GkMove(id, 120.0f, 0.0f, 700);
    case 1850: return GkMove(id, -60.0f, 0.0f, 700);
    // Shuffles and side steps of the keeper's move table.
    // Unmirrored, each travels along its move-table sector: 1442 ahead,
    // 1443 ahead and to the right, 1444 to the left, 1445 back and to the
    // right, 1446 straight back (bank +x is the keeper's right).
    case 1442: return GkMove(id, 120.0f, 0.0f, 700);
    case 1443: return GkMove(id, 85.0f, 85.0f, 700);
    case 1444: return GkMove(id, 0.0f, -150.0f, 700);
    case 1445: return GkMove(id, -90.0f, 90.0f, 700);
    case 1446: return GkMove(id, -120.0f, 0.0f, 700);
    case 1447: case 1448: return GkMove(id, 0.0f, 40.0f, 300);
    case 1449: case 1450: return GkMove(id, 0.0f, -40.0f, 300);
    case 437: case 417: return GkMove(id, 0.0f, 0.0f, 400);
    // Into and out of the run state: short, so a keeper set on his spot
    // is on his way within a few frames.
    case 939: case 1539: return GkMove(id, 20.0f, 0.0f, 400);
    case 1512: case 989: case 978: case 977: case 918: case 1579: case 965:
    case 998: case 997: case 932: case 976: case 1540: case 931: case 959: case 1604:
        return GkMove(id, 20.0f, 0.0f, 800);
    // The loop that takes the keeper back to a spot a long way off: a jog.
    case 973: return GkMove(id, 150.0f, 0.0f, 600);
    case 914: case 915: case 916: case 917: case 942: case 943: case 944: case 945: {
        AnimRole r = GkMove(id, 30.0f, (id % 2) ? 50.0f : -50.0f, 500);
        r.turn = KeeperTurn(id);
        return r;
    }
    // Turning out of the run state onto his feet.
    case 1559: case 1560: case 1561: case 1562: {
        AnimRole r = GkMove(id, 0.0f, 0.0f, 500);
        r.turn = KeeperTurn(id);
        return r;
    }
    case 1873: return GkInHands(id, 0.0f, 1000);  // standing with the ball
    case 1874: return GkInHands(id, 60.0f, 800);  // walking with it
    case 1875: return GkInHands(id, 0.0f, 1600);  // restless
    // The keeper's get-ups rise from the ground without the ball.
    case 1838: case 1839: case 1840: case 1841: case 1842: case 1843: case 1844:
    case 1851: case 1852: case 1853: return GetUp(id);
    // The recoveries after a keyed save and their quick get-ups.
    case 1845: case 1846: case 1847: case 1854: case 1855: case 1856: return GetUp(id);
    case 1857: case 1858: case 1863: case 1866: case 1869: case 1872: case 1498: case 1807: case 1801:
    case 1486: case 1460: case 1463: case 1466: case 1469: case 1472: case 1475: case 1478: case 1481:
    case 1403: return GetUp(id);
    case 1859: case 1860: return GkSave(id, 0, 15.0f, 90.0f, true); // smothers
    // The receive table's turning runs: each turns by its sector (pi/8 a
    // sector, positive to the right) while running on.
    case 167: return Turn(id, -kPi / 8.0f, 150.0f, 700);
    case 168: return Turn(id, -kPi / 4.0f, 150.0f, 700);
    case 172: return Turn(id, -5.0f * kPi / 8.0f, 150.0f, 700);
    case 1255: return Turn(id, kPi / 8.0f, 150.0f, 700); // plays move 175
    case 176: case 177: return Turn(id, kPi / 4.0f, 150.0f, 700);
    case 180: return Turn(id, 5.0f * kPi / 8.0f, 150.0f, 700);
    // The plain table's turning runs, one per even sector from -6 to 8.
    case 1248: case 1249: case 1250: case 1251: case 1252: case 1253: case 1254: {
        const float sector = id <= 1250 ? -2.0f * (float)(id - 1247) : 2.0f * (float)(id - 1250);
        return Turn(id, sector * kPi / 8.0f, 400.0f, 800);
    }
    // The pass every pass move plays: a forward strike with an early contact.
    case 929: return Foot(id, FAM_KICK, 800, 300, 40.0f);
    // The thrower's walk between the turns of his throw-in run-up: about
    // 1.5 m in 1.2 s, so the walked distance grows with every run-up.
    case 1069: {
        AnimRole r = Base(id, FAM_STEP, 1200);
        r.forward = 150.0f;
        return r;
    }
    // Run animations that have contact variants, and the variants.
    case 1222: case 1223: case 1224: case 1225: case 1226: case 1227: case 1228: case 1229: return Run(id, 45.0f);
    default: break;
    }
    *found = false;
    return AnimRole{};
}

} // namespace

const int kAnimCatalogueProperty4[7] = {416, 483, 908, 920, 921, 1541, 1653};
const int kAnimCatalogueSaves[56] = {
    1487, 1808, 1811, 1814, 1802, 1817, 1805, 1490, 1493, 1820, 1823, 1826, 1496, 1829,
    1832, 1484, 1482, 1835, 1470, 1467, 1464, 1461, 1458, 1479, 1476, 1473, 481,  482,
    1402, 1414, 1413, 1412, 1411, 444,  443,  447,  446,  445,  451,  452,  453,  421,
    420,  419,  1499, 473,  466,  425,  405,  402,  406,  1861, 1864, 1867, 1870, 1409};

const int kAnimCatalogueSaveFollowUps[62] = {
    1465, 1468, 1471, 1474, 1480, 1477, 1483, 1836, 1485, 1488, 1491, 1494, 1497, 1459, 1462, 1800,
    1803, 1806, 1809, 1812, 1815, 1818, 1821, 1824, 1827, 1830, 1833, 1862, 1865, 1868, 1871,
    1466, 1469, 1472, 1475, 1481, 1478, 1858, 1837, 1486, 1489, 1492, 1495, 1498, 1460, 1463, 1801,
    1804, 1807, 1810, 1813, 1816, 1819, 1822, 1825, 1828, 1831, 1834, 1863, 1866, 1869, 1872};
const int kAnimCatalogueSmothers[2] = {1859, 1860};
const int kAnimCatalogueBallInHands[3] = {1873, 1874, 1875};
const int kAnimCatalogueKeeperKeyedMoves[15] = {918, 1540, 931, 1442, 1443, 1444, 1445, 1446,
                                                416, 1848, 1653, 956, 959, 973, 1604};
const int kAnimCatalogueMeetingRuns[3] = {1926, 2030, 2028};

namespace {
// The runs and turning runs the receive and touch tables give a man on the
// ball (and their contact variants): each meets the ball once at the foot,
// early in the stride, so the dribble touch's kick is applied at that
// contact and the first contact traps a ball that has come to him.
bool IsTouchRun(int id)
{
    return In(id, 100, 199) || In(id, 1222, 1229) || In(id, 1248, 1255) || In(id, 1274, 1345);
}

AnimRole WithTouch(AnimRole r)
{
    if (r.family != FAM_RUN && r.family != FAM_TURN) return r;
    if (r.family == FAM_RUN) {
        // A short dribbling stride: the touch's push keeps the ball about
        // level with him until the next touch.
        r.length = 480;
        r.forward = 35.0f * (float)r.length / 100.0f;
    }
    r.touch = 1;
    r.contact = r.length / 4;
    r.ballX = (r.id % 2) ? -12.0f : 12.0f; // the touching foot
    r.ballY = kBallAtFeet;
    r.ballZ = 45.0f;
    return r;
}

// The moving traps and receives the match chooses by the sixteenth-turn
// sector between the man's heading and where he is to go: each turns him
// through its sector (clockwise for positive sectors), so a dribbler who
// is asked to go behind him turns with the ball instead of running on.
constexpr int kNoTouchSectors = 99;
struct TouchSectors {
    int id, sectors;
};
constexpr TouchSectors kMovingTouchSectors[] = {
    // traps on the move, either foot
    {196, 2}, {197, 4}, {198, 6}, {199, 8}, {188, -6}, {187, -4}, {186, -2},
    {189, 2}, {190, 4}, {191, 6}, {192, 8}, {195, -6}, {194, -4}, {193, -2},
    // receives on the move, both classes
    {148, 1}, {149, 2}, {151, 4}, {153, 6}, {166, 8}, {156, 8}, {159, -6}, {158, -4}, {157, -2}, {141, -1},
    {160, 2}, {161, 4}, {162, 6}, {165, 8}, {163, 8}, {146, -6}, {144, -4}, {142, -2},
};

int MovingTouchSectors(int id)
{
    for (const TouchSectors &t : kMovingTouchSectors)
        if (t.id == id) return t.sectors;
    return kNoTouchSectors;
}

bool IsMeetingRun(int id)
{
    for (int k : kAnimCatalogueMeetingRuns)
        if (k == id) return true;
    return false;
}

// A meeting run keeps its stride and length: the player AI measures how
// fast a man covers ground by the running ones. The foot meets the ball after about
// 100 ms and the ball stays at his feet from there to the run's end.
AnimRole WithMeeting(AnimRole r)
{
    r.contact = 100;
    r.ballX = (r.id % 2) ? -12.0f : 12.0f;
    r.ballY = kBallAtFeet;
    r.ballZ = 40.0f;
    r.holds = 1;
    return r;
}

AnimRole Role(int id)
{
    bool found;
    AnimRole r = Named(id, &found);
    if (found) return r;
    // The step, turn and sample animations the named moves play.
    if (In(id, 824, 831)) return Step(id, (float)(id - 824) * kPi / 4.0f, 110.0f);  // long steps
    if (In(id, 832, 838) || id == 840) {
        int k = id == 840 ? 7 : id - 832;
        return Step(id, (float)k * kPi / 4.0f, 55.0f);                               // short steps
    }
    // Turns on the spot are quick: a defender turning to face the holder
    // cannot tackle until the turn is done.
    if (id == 850) return Turn(id, -kPi / 2.0f, 10.0f, 450);
    if (id == 851) return Turn(id, kPi / 2.0f, 10.0f, 450);
    if (id == 852) return Turn(id, kPi / 4.0f, 5.0f, 300);
    if (id == 853) return Turn(id, -kPi / 4.0f, 5.0f, 300);
    if (In(id, 854, 858)) return Turn(id, (id % 2 ? 1.0f : -1.0f) * (0.6f + 0.1f * (float)(id - 854)),
                                      300.0f + 60.0f * (float)(id - 854), 800);
    // Blocks by hundreds.
    if (In(id, 0, 47)) return (id % 6 == 5) ? Idle(id) : Run(id, 20.0f + 5.0f * (float)(id % 8));
    if (const int sectors = MovingTouchSectors(id); sectors != kNoTouchSectors)
        return Turn(id, -(float)sectors * kPi / 8.0f, 30.0f, 700);
    if (In(id, 100, 199)) return (id % 5 == 0) ? Turn(id, (id % 2 ? 1 : -1) * 0.8f, 150.0f, 700)
                                               : Run(id, 30.0f + 3.0f * (float)(id % 6));
    // The on-the-spot step a set-piece taker waits in: he stands, his feet
    // clear of the ball beside him.
    if (id == 221) return Idle(id);
    if (In(id, 200, 258) || In(id, 2018, 2026)) return Tackle(id);
    if (In(id, 259, 299)) return Run(id, 40.0f);
    if (In(id, 300, 319)) return Foot(id, FAM_KICK, 900, 400, 30.0f);
    if (In(id, 400, 499)) return (id % 3 == 0) ? GkDistrib(id) : GkSave(id, (id % 3) == 1 ? 1 : -1, 60.0f, 150.0f, true);
    if (In(id, 500, 508)) return Header(id);
    if (In(id, 510, 537)) return Foot(id, FAM_KICK, 900, 380, 30.0f); // volleys and flicks
    if (In(id, 600, 671)) return Foot(id, FAM_KICK, 1000, 420, 40.0f);
    if (In(id, 700, 724)) return Throw(id);
    if (In(id, 800, 869)) return Foot(id, FAM_RECEIVE, 800, 300, 50.0f);
    if (In(id, 900, 999)) return (id % 4 == 0) ? Idle(id) : GkMove(id, 30.0f, (id % 2) ? 40.0f : -40.0f, 800);
    if (In(id, 1000, 1015)) return GkMove(id, 20.0f, 0.0f, 800);
    if (In(id, 1040, 1060)) return Foot(id, FAM_RECEIVE, 900, 320, 40.0f);
    // The free-kick wall: forming up, standing, the jump at the kick and
    // the step aside (move 1076 plays 1071). All stay reactions, so the
    // property rows served by family fall as before.
    if (id == 1070) return Base(id, FAM_REACT, 1200);
    if (id == 1071) {
        AnimRole r = Base(id, FAM_REACT, 600);
        r.side = 90.0f;
        return r;
    }
    if (id == 1072) return Base(id, FAM_REACT, 1600);
    if (id == 1074) {
        AnimRole r = Base(id, FAM_REACT, 900);
        r.window = 1;
        r.jumpPeak = 400;
        return r;
    }
    if (In(id, 1032, 1074)) return React(id);
    if (In(id, 1100, 1121)) return (id % 2) ? GetUp(id) : Fall(id);
    if (In(id, 1200, 1348)) return Run(id, 35.0f + 2.0f * (float)(id % 10));
    if (In(id, 1400, 1499)) return GkSave(id, (id % 2) ? 1 : -1, (id % 3 == 0) ? 40.0f : 150.0f, 170.0f, id % 4 == 0);
    if (In(id, 1500, 1655)) return (id % 3 == 0) ? GetUp(id) : GkMove(id, 40.0f, 0.0f, 900);
    if (In(id, 1701, 1760)) return (id % 2) ? Fall(id) : Tackle(id);
    if (In(id, 1800, 1879)) return GkSave(id, (id % 2) ? -1 : 1, 100.0f, 190.0f, id % 3 == 0);
    if (In(id, 1923, 1932)) return Run(id, 50.0f);
    if (id == 2030) return Run(id, 75.0f); // the sprint of the ball-meeting moves
    // The standing ball meeting: he meets the ball where he stands, a short
    // step at most, so a man already at the ball's path need not run; brief,
    // so that he is soon free to move on with it.
    if (id == kAnimCatalogueMeetingRuns[2]) {
        AnimRole r = Run(id, 4.0f);
        r.length = 300;
        r.forward = 4.0f * (float)r.length / 100.0f;
        return r;
    }
    if (In(id, 2000, 2036)) return Run(id, 30.0f);
    if (In(id, 2100, 2117)) return Celebrate(id);
    return Stand(id);
}
} // namespace

bool AnimCatalogue_IsRecovery(int id) { return In(id, kRecoveryFirst, kRecoveryLast); }

AnimRole AnimCatalogue_MatchRole(int id)
{
    AnimRole r = WithFeet(Role(id));
    if (IsMeetingRun(id)) return WithMeeting(r);
    return IsTouchRun(id) ? WithTouch(r) : r;
}

AnimRole AnimCatalogue_FrontEndRole(int slot)
{
    int id = 10000 + slot;
    if (slot == 0) return Stand(id);
    if (slot < 12) return Idle(id);
    if (slot < 24) return Celebrate(id);
    if (slot < 34) {
        // The front end places the ball from the root bone itself, which
        // stands on the ground there.
        AnimRole r = Foot(id, FAM_KICK, 1000, 420, 0.0f);
        r.ballY = ANIMCAT_BALL_ON_GROUND;
        return r;
    }
    // The player preview's idles (ids 43, 45 and 46 land on these slots):
    // standing on the spot, so the figure never walks out of its frame.
    if (slot == 38 || slot == 40 || slot == 41) return Idle(id);
    return React(id);
}

namespace {
bool HasSlot(int id)
{
    for (const AnimIdRun &run : kAnimIdRuns)
        if (id >= run.first && id <= run.last) return true;
    return false;
}
} // namespace

std::vector<int> AnimCatalogue_SlideAnims()
{
    // The even ids of the 1702..1760 block are tackles.
    std::vector<int> ids;
    for (int id = 1702; id <= 1760 && ids.size() < 12; id += 2)
        if (HasSlot(id)) ids.push_back(id);
    return ids;
}

std::vector<AnimMove> AnimCatalogue_Moves()
{
    // A move the tables below do not name plays the match animation of its
    // own number (the fixed results of the action handlers name moves such
    // as 404 or 1059), or the standing animation where there is none.
    std::vector<AnimMove> m(1453, AnimMove{908, 0});
    for (const AnimIdRun &r : kAnimIdRuns)
        for (int id = r.first; id <= r.last && id < (int)m.size(); id++) m[id] = {id, 0};
    m[0] = {908, 0};
    m[1] = m[2] = m[3] = {956, 0};
    m[3].mirrored = 1;
    // Long and short steps by 8-sector direction, turns on the spot,
    // turning runs, the class samples of the turn tables.
    const int longSteps[8] = {351, 348, 339, 349, 352, 343, 345, 342};
    const int shortSteps[8] = {335, 332, 323, 333, 336, 327, 329, 326};
    for (int k = 0; k < 8; k++) {
        m[longSteps[k]] = {824 + k, 0};
        m[shortSteps[k]] = {k == 7 ? 840 : 832 + k, 0};
    }
    // Turns on the spot: the wide and the small turn, each also mirrored.
    // The turn on the spot gives the copy its turn before mirroring it, so
    // the moves for a target on the negative side play the mirrored copy.
    m[353] = {850, 1};
    m[354] = {850, 0};
    m[355] = {853, 0};
    m[356] = {853, 1};
    m[169] = {854, 0};
    for (int k = 0; k < 7; k++) m[200 + k] = {1248 + k, 0};
    m[175] = {1255, 0};
    m[82] = {130, 0};  // property 11 class
    m[92] = {135, 0};  // property 12 class
    m[73] = {1, 0};    // plain run
    m[10] = {2, 0};    // property 15 class
    m[24] = {3, 0};    // property 41 class
    // Locomotion: the receive and touch tables' runs and turning runs
    // (moves 100 to 199) play the animations of the same number, as do the
    // runs that have contact variants; the straight runs and walks of the
    // free run and the move choice play the plain run.
    for (int k = 100; k <= 199; k++)
        if (k != 169 && HasSlot(k)) m[k] = {k, 0};
    for (int k = 1222; k <= 1229; k++) m[k] = {k, 0};
    for (int k : {13, 36, 369, 370, 371, 374, 378, 379}) m[k] = {1, 0};
    // The plain man's straight receive step meets the ball: a touch run.
    m[35] = {1222, 0};
    // The settle moves after a run or walk, and the standing man's own step
    // (225), stop him where he stands: the set has no run-outs, and a run
    // would carry its running class on and never let him settle.
    for (int k : {37, 38, 225, 295, 296, 320, 321, 375, 376}) m[k] = {908, 0};

    // Every move of the kick table (867..910, 919..998) and the strike's
    // moves between them play the one strike: as the standing, idle,
    // receive and keeper animations of their numbers they had no contact
    // (or only a trap's), so a shot or pass never left the foot and the
    // next dribble step cut it at once.
    for (int k = 867; k <= 998; k++) m[k] = {929, 0};
    // The restarts' special corner and free kick strike the ball as well.
    m[1077] = m[1079] = {929, 0};
    m[1076] = {1071, 0}; // the wall man's step aside
    // The restarts' own kicks, throws and the keeper's distribution strike
    // the ball with that strike too until they have animations of their
    // own: the kick-off, the goal kick, the short corners and penalties,
    // the throws and the keeper's kicks and throws (his step forward aside).
    for (int k : {1058, 1062, 1063, 1087}) m[k] = {929, 0};
    for (int k = 1081; k <= 1084; k++) m[k] = {929, 0};
    for (int k = 1045; k <= 1053; k++) m[k] = {929, 0};
    // The move choice's side steps and sideways walks (and the moves its
    // distances measure) step to the side: the moves for a positive target
    // angle toward it, the others the other way. The bank's ids of those
    // numbers are tackles.
    const int towardPositive = 838, towardNegative = 834; // short steps across
    for (int k : {250, 252, 255, 256, 265, 267}) m[k] = {towardNegative, 0};
    for (int k : {251, 253, 254, 262, 264, 266}) m[k] = {towardPositive, 0};
    // The scripted runs: the support runs beside the holder, the offside
    // step up from a run and from standing, the overlap run; the side-step
    // class steps up and settles. The bank's ids of those numbers are falls
    // and get-ups.
    for (int k : {1101, 1102, 1103, 1104, 1136, 1137}) m[k] = {1, 0};
    m[1105] = {832, 0};
    m[1130] = {832, 0};
    m[1131] = {908, 0};
    // The plain ball-meeting run and its sprint: the player AI measures how
    // fast a man covers ground by them.
    m[584] = {1926, 0};
    m[574] = {2030, 0};
    // The standing ball meetings (both reception classes) trap the ball at
    // his feet like the runs: as the standing animation they never touched
    // it, so a man who waited for a pass let it roll through him.
    m[580] = m[581] = {kAnimCatalogueMeetingRuns[2], 0};
    // Tackles, challenges and slides: every move of the standing tackle
    // table, the challenge tables and fixed choices and the slide chain
    // plays a tackle (the bank's ids of those numbers are keeper saves,
    // headers and volleys, or have no slot and stood still). They share the
    // tackle animations of the 209..258 block in turn.
    std::vector<int> tackles;
    for (int id = 209; id <= 258; id++)
        if (HasSlot(id) && id != 221) tackles.push_back(id); // 221 is the on-the-spot step
    size_t next = 0;
    auto tackle = [&](int move) {
        m[move] = {tackles[next % tackles.size()], 0};
        next++;
    };
    for (int k = 435; k <= 462; k++)
        if (k != 457 && k != 458) tackle(k);
    for (int k = 463; k <= 490; k++) tackle(k);
    for (int k : {499, 500}) tackle(k);
    for (int k = 501; k <= 508; k++) tackle(k);
    for (int k = 517; k <= 520; k++) tackle(k);
    // The slides play tackles of their own: they alone carry the slide's
    // properties.
    const std::vector<int> slides = AnimCatalogue_SlideAnims();
    for (int k = 521; k <= 532; k++) m[k] = {slides[(size_t)(k - 521)], 0};
    // The shielding duel's families: each band pair plays one animation,
    // mirrored for the positive bearings.
    for (int f = 0; f < ANIMSHIELD_FAMILIES; f++)
        for (int k = 0; k < 6; k++) m[ANIMSHIELD_FIRST_MOVE + 6 * f + k] = {kAnimCatalogueShieldAnims[f][k / 2], k % 2};
    // The recoveries: each turn class plays its animation; the mirrored
    // man's move for a class plays the other sign's mirrored, turning the
    // same way.
    const int turnMoves[8][2] = {{386, 385}, {388, 399}, {390, 397}, {392, 395},
                                 {394, 393}, {400, 387}, {398, 389}, {396, 391}};
    const int opposite[8] = {0, 5, 6, 7, 4, 1, 2, 3};
    for (int c = 0; c < 8; c++) {
        m[turnMoves[c][0]] = {kRecoveryFirst + c, 0};
        m[turnMoves[c][1]] = {kRecoveryFirst + opposite[c], 1};
    }
    m[401] = {kRecoveryFirst + 8, 0};
    m[402] = {kRecoveryFirst + 9, 0};
    m[562] = {kRecoveryFirst + 10, 0};
    m[1147] = {kRecoveryFirst + 11, 0};
    m[1146] = {kRecoveryFirst + 11, 1};
    // The keeper with the ball in his hands at a restart: standing (and
    // the standing pair of his holding moves), walking on, restless.
    m[1021] = {kAnimCatalogueBallInHands[0], 0};
    m[1033] = {kAnimCatalogueBallInHands[1], 0};
    m[1089] = {kAnimCatalogueBallInHands[2], 0};
    m[1452] = {-1, 0};
    // The challenge reactions: a fouled or beaten man goes down or stumbles
    // on, each move of the reaction table with an animation of its own where
    // there are enough.
    size_t k = 0;
    for (int move : kFallMoves) m[(size_t)move] = {kFallAnims[k++ % (sizeof(kFallAnims) / sizeof(int))], 0};
    k = 0;
    for (int move : kStumbleMoves)
        m[(size_t)move] = {kStumbleAnims[k++ % (sizeof(kStumbleAnims) / sizeof(int))], 0};
    return m;
}
