#include "tools/datagen/world/WorldGen.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <set>

#include "tools/worlddb/EditTablesWriter.h"
#include "tools/worlddb/WorldDbWriter.h"

const int32_t WorldGen_NationalIds[8][21] = {
    {9056, -1},
    {9028, 9029, 9030, 9031, 9032, 9033, 9034, 9035, 9036, 9037, 9038, 9039, 9040, 9041, 9042, 9043, -1},
    {9021, 9047, 9048, 9049, 9023, 9052, 9055, 9054, -1},
    {9058, 9062, 9045, 9059, 9069, -1},
    {9000, 9001, 9002, 9003, 9004, 9005, 9006, 9007, 9008, 9009, 9010, 9011, 9012, 9013, 9014, 9015, -1},
    {9057, 9060, 9061, 9063, 9065, 9066, 9067, 9068, 9070, 9071, -1},
    {9044, -1},
    {9016, 9017, 9018, 9019, 9020, 9022, 9024, 9025, 9026, 9027, -1},
};
const char *const WorldGen_RegionKeys[8] = {"AUSTRALIASIA", "AFRICA", "C_AMERICA", "ASIA",
                                            "EUROPE",       "M_EAST", "N_AMERICA", "S_AMERICA"};
const char *const WorldGen_CountryKeys[8] = {"ENGLAND", "SCOTLAND", "GERMANY", "ITALY",
                                             "SPAIN",   "FRANCE",   "HOLLAND", "PORTUGAL"};

namespace {

const char *const kRegionTexts[8] = {"Australasia", "Africa", "Central America", "Asia",
                                     "Europe",      "Middle East", "North America", "South America"};
const char *const kCountryTexts[8] = {"England", "Scotland", "Germany", "Italy", "Spain", "France", "Holland", "Portugal"};

// Small deterministic generator: the data must not change with the C
// library.
struct Rng {
    uint32_t s;
    uint32_t Next()
    {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return s;
    }
    int Range(int lo, int hi) { return lo + (int)(Next() % (uint32_t)(hi - lo + 1)); } // lo..hi
};

// Syllables of the place names, the people and the countries.
const char *const kPlaceStart[] = {"Kor", "Dum", "Bal", "Arv", "Mir", "Tel", "Osk", "Fer", "Brem", "Cal", "Dorn", "Elm",
                                   "Gald", "Hav", "Ister", "Jor", "Kel", "Lun", "Marl", "Nor", "Orv", "Pell", "Quen",
                                   "Rav", "Sel", "Tarn", "Ulm", "Vand", "Wes", "Yar", "Zel", "Ash", "Brin", "Cor", "Dray"};
const char *const kPlaceMid[] = {"", "a", "e", "i", "o", "an", "en", "er", "il", "or", "u", "ar"};
const char *const kPlaceEnd[] = {"ton", "ford", "by", "wick", "mouth", "ham", "stead", "burg", "dale", "mere", "field",
                                 "holm", "vik", "ona", "ano", "ia", "ella", "ac", "ens", "oux", "dam", "ijk", "eiro",
                                 "ada", "inho", "stad", "heim", "au", "ola", "ville"};
const char *const kClubWord[8][4] = {
    {"United", "Town", "City", "Rovers"},     {"Athletic", "Thistle", "City", "Rangers"},
    {"SV", "FC", "Borussen", "Sportfreunde"}, {"AC", "Calcio", "Sportiva", "FC"},
    {"CD", "Real", "Deportivo", "FC"},        {"AS", "Olympique", "FC", "Stade"},
    {"VV", "FC", "Sportclub", "SC"},          {"SC", "Clube", "Desportivo", "FC"},
};
const char *const kFirstStart[] = {"Al", "Ber", "Car", "Dan", "Ed", "Fen", "Gar", "Hal", "Iv", "Jan", "Kas", "Le",
                                   "Mar", "Nil", "Ol", "Pet", "Ro", "Sam", "Tom", "Ul", "Vic", "Wil", "Yan", "Zo"};
const char *const kFirstEnd[] = {"an", "o", "ir", "en", "us", "iel", "ko", "te", "is", "ay", "ton", "im", "ric", "ard"};
const char *const kSurStart[] = {"Ack", "Bar", "Cal", "Dor", "Ell", "Fitz", "Gr", "Hol", "Ibb", "Jess", "Kr", "Lam",
                                 "Mor", "Nash", "Ost", "Pen", "Rad", "Sk", "Tr", "Und", "Vell", "Wh", "Yor", "Zan",
                                 "Bro", "Cr", "Dw", "Fl"};
const char *const kSurMid[] = {"a", "e", "i", "o", "u", "ey", "in", "ar", "el", "ol"};
const char *const kSurEnd[] = {"ley", "son", "ner", "ski", "ez", "ini", "ard", "ens", "ov", "ton", "well", "etti",
                               "ez", "sen", "ier", "ham", "ford", "ic", "al", "ing"};
const char *const kNationStart[] = {"Vest", "Kal", "Or", "Sar", "Tor", "Bel", "Mon", "Ar", "Es", "Nav", "Gol", "Ir",
                                    "Dal", "Lur", "Quel", "Ran"};
const char *const kNationEnd[] = {"mara", "adia", "ovia", "istan", "ania", "oria", "essa", "una", "ivia", "enor", "aly",
                                  "uria", "ambo", "eria"};

template <size_t N> const char *Pick(Rng &r, const char *const (&table)[N]) { return table[r.Next() % N]; }

// A name's parts are drawn one statement at a time, last part first (the
// order the data set has always had): within one expression the order of the
// draws is up to the compiler, and GCC and clang pick differently.
template <size_t A, size_t B>
std::string PickName(Rng &r, const char *const (&first)[A], const char *const (&last)[B])
{
    const char *end = Pick(r, last);
    return std::string(Pick(r, first)) + end;
}
template <size_t A, size_t B, size_t C>
std::string PickName(Rng &r, const char *const (&first)[A], const char *const (&mid)[B], const char *const (&last)[C])
{
    const char *end = Pick(r, last);
    const char *middle = Pick(r, mid);
    return std::string(Pick(r, first)) + middle + end;
}

std::string Upper(const std::string &s)
{
    std::string u;
    for (char c : s) u.push_back((char)std::toupper((unsigned char)c));
    return u;
}

// The key of a name: its letters upper-cased, spaces dropped, at most 12
// characters so that "<key> ABR" stays short.
std::string KeyOf(const std::string &name)
{
    std::string k;
    for (char c : name)
        if (c != ' ') k.push_back((char)std::toupper((unsigned char)c));
    return k.substr(0, 12);
}

std::string PlaceName(Rng &r)
{
    std::string s = PickName(r, kPlaceStart, kPlaceMid, kPlaceEnd);
    return s.substr(0, 10);
}

int Clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

// Outfield skills 0..9 and goalkeeper skills 11..20 as attributes.
const int kOutfieldSkill[10] = {11, 8, 7, 10, 0, 6, 1, 2, 12, 9};
const int kKeeperSkill[10] = {16, 15, 13, 17, 0, 4, 1, 2, 18, 14};

// How a category is made: line of position 0 and 1, flags {l, c, r}, and
// the outfield skills raised above the rest so that the category rule picks
// it.
struct CategoryShape {
    int line, line1;
    int l, c, r;
    int boost[2]; // skill numbers, -1 none
};
const CategoryShape kShapes[21] = {
    {1, 1, 0, 1, 0, {1, -1}}, // 0 sweeper
    {1, 1, 0, 1, 0, {3, -1}}, // 1 stopper
    {1, 1, 1, 1, 1, {4, -1}}, // 2 marker
    {1, 1, 0, 0, 1, {-1, -1}}, // 3 right full back
    {1, 1, 1, 0, 1, {-1, -1}}, // 4 full back
    {1, 1, 1, 0, 0, {-1, -1}}, // 5 left full back
    {2, 2, 0, 1, 0, {0, 6}},   // 6 hatchet
    {2, 2, 0, 1, 0, {0, 7}},   // 7 anchor
    {2, 1, 0, 0, 1, {-1, -1}}, // 8 right wing back
    {2, 1, 1, 0, 1, {-1, -1}}, // 9 wing back
    {2, 1, 1, 0, 0, {-1, -1}}, // 10 left wing back
    {2, 1, 1, 1, 1, {4, 9}},   // 11 utility
    {2, 2, 0, 1, 0, {7, 1}},   // 12 general
    {2, 2, 0, 1, 0, {1, 9}},   // 13 playmaker
    {3, 3, 0, 0, 1, {-1, -1}}, // 14 right winger
    {3, 3, 1, 0, 1, {-1, -1}}, // 15 winger
    {3, 3, 1, 0, 0, {-1, -1}}, // 16 left winger
    {3, 3, 0, 1, 0, {3, 6}},   // 17 target man
    {3, 3, 0, 1, 0, {2, 5}},   // 18 striker
    {3, 3, 0, 1, 0, {4, 2}},   // 19 poacher
    {0, 0, 0, 1, 0, {-1, -1}}, // 20 goalkeeper
};

// Squad entries 0..15: the categories each entry may be made for (the first
// five entries of a row; -1 ends a shorter row). Every club has two
// goalkeepers, five defenders, five midfielders and three forwards (and one
// more of any line).
const int kSquadChoices[16][5] = {
    {20, -1},         {20, -1},         {3, 8, -1},       {5, 10, -1},      {1, 0, 2, -1},   {1, 2, 0, -1},
    {4, 2, 9, -1},    {6, 7, -1},       {13, 12, -1},     {14, 8, 15, -1},  {16, 10, 15, -1}, {11, 9, 12, 7, -1},
    {17, 18, 19, -1}, {18, 19, 17, -1}, {19, 15, 14, 16, -1}, {2, 13, 6, 18, 4},
};

int ChooseCategory(Rng &r, int entry)
{
    int n = 0;
    while (n < 5 && kSquadChoices[entry][n] >= 0) n++;
    return kSquadChoices[entry][r.Next() % (uint32_t)n];
}

void MakeAttributes(Rng &r, WorldPlayerSpec *p, int category, int strength)
{
    const int base = 30 + strength * 55 / 100; // 30..85
    for (int a = 0; a < 19; a++) WorldDbWriter_SetAttribute(p, a, (int8_t)Clamp(base + r.Range(-4, 4), 1, 100));
    if (category == 20) {
        // The goalkeeping attributes share slots with the outfield ones:
        // write them last.
        for (int a = 13; a < 19; a++) WorldDbWriter_SetAttribute(p, a, (int8_t)Clamp(base + r.Range(6, 14), 1, 100));
        return;
    }
    for (int b : kShapes[category].boost)
        if (b >= 0) WorldDbWriter_SetAttribute(p, kOutfieldSkill[b], (int8_t)Clamp(base + 14 + r.Range(0, 6), 1, 100));
}

// The stored shirt that the start-up renumbering ((n + 5) mod 99 + 1) turns
// into `shirt`.
int8_t StoredShirt(int shirt) { return (int8_t)((shirt - 6 + 99) % 99); }

struct Skills {
    int32_t v[22];
};
Skills SkillsOf(const WorldPlayerSpec &p)
{
    Skills s{};
    auto attr = [&](int a) { return (int32_t)p.slots[WorldDbWriter_AttributeSlot(a)]; };
    int32_t out = 0, keep = 0;
    for (int k = 0; k < 10; k++) {
        s.v[k] = attr(kOutfieldSkill[k]);
        s.v[11 + k] = attr(kKeeperSkill[k]);
        out += s.v[k];
        keep += s.v[11 + k];
    }
    s.v[10] = out;
    s.v[21] = keep;
    return s;
}

void Put32(std::vector<uint8_t> &out, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; i++) out[at + i] = (uint8_t)(v >> (8 * i));
}

void CopyName(char dst[16], const std::string &s) { std::snprintf(dst, 16, "%s", s.c_str()); }

} // namespace

void WorldGen_Build(uint32_t seed, WorldGenOutput *out)
{
    *out = WorldGenOutput();
    Rng r{seed ? seed : 1u};
    WorldAttribSpec attrib;
    WorldNamesSpec names;
    std::set<std::string> usedKeys;
    // Keys the front end already has, and the world's own keys, are never a
    // club's key.
    for (const char *k : WorldGen_CountryKeys) usedKeys.insert(k);
    for (const char *k : WorldGen_RegionKeys) usedKeys.insert(k);

    // First names: one shared pool.
    std::vector<int16_t> firstNames;
    {
        std::set<std::string> seen;
        while (firstNames.size() < 160) {
            std::string f = PickName(r, kFirstStart, kFirstEnd);
            if (seen.insert(f).second) firstNames.push_back(WorldDbWriter_AddFirstName(&names, f));
        }
    }
    auto surname = [&]() {
        std::string s = PickName(r, kSurStart, kSurMid, kSurEnd);
        return WorldDbWriter_AddSurname(&names, s.substr(0, 15));
    };

    // The teams: 20 + 18 clubs in five countries, 20 + 17 in three, then
    // the 67 national teams.
    auto addTeam = [&](int32_t id, const std::string &name, int group, int list, int strength) {
        WorldGenTeam t{};
        t.id = id;
        t.name = name;
        std::string key = KeyOf(name);
        for (int n = 2; usedKeys.count(key); n++) key = KeyOf(name).substr(0, 10) + std::to_string(n);
        usedKeys.insert(key);
        t.key = key;
        // Abbreviation: the first three letters of the longest word.
        std::string word, longest;
        for (size_t i = 0; i <= name.size(); i++) {
            if (i == name.size() || name[i] == ' ') {
                if (word.size() > longest.size()) longest = word;
                word.clear();
            } else {
                word.push_back(name[i]);
            }
        }
        word = longest.size() >= 3 ? longest : KeyOf(name);
        t.abbrev = Upper(word.substr(0, 3));
        t.group = group;
        t.list = list;
        t.strength = strength;
        out->teams.push_back(t);
    };
    std::set<std::string> usedNames;
    for (int g = 0; g < WORLDGEN_COUNTRIES; g++)
        for (int l = 0; l < 2; l++) {
            const int count = l == 0 ? 20 : (g < 5 ? 18 : 17);
            for (int i = 0; i < count; i++) {
                std::string name;
                do {
                    std::string place = PlaceName(r);
                    const char *word = kClubWord[g][r.Next() % 4];
                    // Short words go first ("AC Korvala"), long ones after.
                    name = std::strlen(word) <= 3 && r.Next() % 2 ? std::string(word) + " " + place
                                                                   : place + " " + word;
                    if (name.size() > 15) name = place;
                } while (!usedNames.insert(name).second);
                const int strength = l == 0 ? 85 - i * 30 / count + r.Range(-3, 3) : 58 - i * 25 / count + r.Range(-3, 3);
                addTeam((int32_t)(g * 1000 + l * 100 + i + 1), name, g, l, Clamp(strength, 30, 90));
            }
        }
    for (int region = 0; region < 8; region++)
        for (int i = 0; WorldGen_NationalIds[region][i] >= 0; i++) {
            std::string name;
            do {
                name = PickName(r, kNationStart, kNationEnd);
            } while (!usedNames.insert(name).second);
            addTeam(WorldGen_NationalIds[region][i], name, 8, 0, Clamp(50 + r.Range(0, 38), 30, 90));
        }

    // Edition clubs: the three best of every country's first list in turn,
    // enough for every edition of the program.
    for (int k = 0; k < 21; k++) out->edition.push_back((int32_t)((k % 8) * 1000 + k / 8 + 1));

    // Squads, players and clubs.
    std::vector<std::vector<int32_t>> categoryLists(21); // player ids by category
    for (size_t ti = 0; ti < out->teams.size(); ti++) {
        WorldGenTeam &t = out->teams[ti];
        const bool edition = std::find(out->edition.begin(), out->edition.end(), t.id) != out->edition.end();
        WorldClubSpec club;
        club.id = (int16_t)t.id;
        t.firstPlayer = (int)attrib.players.size();
        int takers[4] = {-1, -1, -1, -1}; // penalties, free kicks, corners, second corners
        for (int e = 0; e < 16; e++) {
            const int category = ChooseCategory(r, e);
            t.category[e] = category;
            const CategoryShape &shape = kShapes[category];
            WorldPlayerSpec p;
            const int id = (int)attrib.players.size();
            p.key = 100000 + id * 3 + 1;
            p.firstName = firstNames[r.Next() % firstNames.size()];
            p.surname = surname();
            p.age = (int8_t)r.Range(17, 38);
            const int shirt = e + 1;
            p.shirt = edition ? (int8_t)shirt : StoredShirt(shirt);
            p.height = (uint8_t)(category == 20 ? r.Range(183, 200) : r.Range(160, 196));
            p.weight = (uint8_t)Clamp(p.height - 105 + r.Range(-6, 8), 55, 105);
            const int foot = (int)(r.Next() % 10) < 7 ? 1 : (r.Next() % 4 == 0 ? 2 : 0);
            // Appearance codes over what the head tables hold: A the skin,
            // C the hair style, D the hair colour; B picks the face layers
            // (1..5), and most faces carry none.
            const int lookLast[4] = {WORLDGEN_LOOK_SKINS - 1, 40, WORLDGEN_LOOK_HAIR_STYLES - 1,
                                     WORLDGEN_LOOK_HAIR_COLOURS - 1};
            uint32_t look = 0;
            for (int k = 0; k < 4; k++) look |= (uint32_t)(r.Range(0, lookLast[k]) & 0x7F) << (7 * k);
            p.look = look | (uint32_t)foot << 28;
            p.position[0][0] = (int8_t)shape.line;
            p.position[0][1] = (int8_t)shape.l;
            p.position[0][2] = (int8_t)shape.c;
            p.position[0][3] = (int8_t)shape.r;
            p.position[1][0] = (int8_t)shape.line1;
            p.position[1][1] = (int8_t)shape.l;
            p.position[1][2] = (int8_t)shape.c;
            p.position[1][3] = (int8_t)shape.r;
            MakeAttributes(r, &p, category, t.strength);
            club.players[e] = id;
            categoryLists[category].push_back(id);
            attrib.players.push_back(p);
        }
        // Preferred players: the captain is the oldest outfield man; the
        // takers are the best at the skill the kick needs.
        int best[4] = {-1, -1, -1, -1}, bestValue[4] = {-1, -1, -1, -1}, captain = -1, captainAge = -1;
        for (int e = 2; e < 16; e++) {
            const int id = club.players[e];
            const WorldPlayerSpec &p = attrib.players[id];
            auto attr = [&](int a) { return (int)p.slots[WorldDbWriter_AttributeSlot(a)]; };
            const int value[4] = {attr(7) + attr(11), attr(9) + attr(12), attr(12) + attr(2), attr(2) + attr(9)};
            for (int k = 0; k < 4; k++)
                if (value[k] > bestValue[k] && (k != 3 || id != best[2])) best[k] = id, bestValue[k] = value[k];
            if (p.age > captainAge) captain = id, captainAge = p.age;
        }
        if (best[3] == best[2]) best[3] = club.players[15] != best[2] ? club.players[15] : club.players[14];
        for (int k = 0; k < 4; k++) takers[k] = best[k];
        club.preferred[0] = (int16_t)captain;
        for (int k = 0; k < 4; k++) club.preferred[1 + k] = (int16_t)takers[k];
        // A few specialities: the penalty, free-kick and corner takers.
        for (int k = 0; k < 3; k++) {
            WorldPlayerSpec &p = attrib.players[takers[k]];
            if (p.speciality[0] == 0) p.speciality[0] = (int8_t)(k + 1);
            else if (p.speciality[1] == 0) p.speciality[1] = (int8_t)(k + 1);
        }
        // Crowd, stadium, manager and colours.
        club.crowd = Clamp(4000 + (t.strength - 30) * 1300 + r.Range(-2500, 2500), 3000, 90000);
        club.stadium = (int16_t)(ti % 36);
        club.managerFirst = firstNames[r.Next() % firstNames.size()];
        club.managerSurname = surname();
        int a = r.Range(0, 35), b;
        do b = r.Range(0, 35);
        while (b == a);
        club.colourA = (int8_t)a;
        club.colourB = (int8_t)b;
        // Kit values: five fixed bytes, then the lettering colours (number
        // 1 and 2, name 1 and 2) of the away, home, keeper away and keeper
        // home strips, each the other colour of its shirt.
        const int8_t fixed[5] = {20, 4, 20, 20, 20};
        for (int k = 0; k < 5; k++) club.kitValues[k] = fixed[k];
        const int8_t letters[4][2] = {{(int8_t)a, 7}, {(int8_t)b, 1}, {7, 1}, {1, 7}};
        for (int k = 0; k < 4; k++)
            for (int j = 0; j < 4; j++) club.kitValues[5 + 4 * k + j] = letters[k][j % 2];
        // Kit blocks: {team id, shirt design, three shirt colours, shorts
        // design, two shorts colours, two sock colours} for home, away and
        // the goalkeeper.
        const int keeper = (a + 9) % 36 == b ? (a + 10) % 36 : (a + 9) % 36;
        const int strips[3][9] = {{r.Range(0, 5), a, b, a, 0, b, b, a, b},
                                  {r.Range(0, 5), b, a, b, 0, a, a, b, a},
                                  {0, keeper, 7, keeper, 0, 7, 7, keeper, 7}};
        for (int k = 0; k < 3; k++) {
            uint8_t *block = club.kits + 40 * k;
            std::vector<uint8_t> tmp(40, 0);
            Put32(tmp, 0, (uint32_t)t.id);
            for (int j = 0; j < 9; j++) Put32(tmp, 4 + 4 * j, (uint32_t)strips[k][j]);
            std::memcpy(block, tmp.data(), 40);
        }
        attrib.clubs.push_back(club);
        attrib.lists[t.group][t.list].push_back(t.id);
        if (edition) {
            // Line-up 0: the keeper, the five defenders, four midfielders and
            // a forward (entries 0, 2..10, 12); line-up 1 with the other
            // keeper and forward.
            WorldLineupSpec line;
            line.club = t.id;
            const int first[11] = {0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12};
            const int second[11] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 13};
            for (int k = 0; k < 11; k++) {
                line.lineup[0][k] = club.players[first[k]];
                line.lineup[1][k] = club.players[second[k]];
            }
            attrib.lineups.push_back(line);
        }
    }
    // The edition line-ups in edition-list order.
    std::vector<WorldLineupSpec> ordered;
    for (int32_t id : out->edition)
        for (const WorldLineupSpec &l : attrib.lineups)
            if (l.club == id) ordered.push_back(l);
    attrib.lineups = ordered;
    attrib.edition = out->edition;
    // Listed players: the edition clubs' captains lend their surnames to
    // their models.
    for (const WorldClubSpec &c : attrib.clubs)
        if (std::find(out->edition.begin(), out->edition.end(), c.id) != out->edition.end()) {
            WorldListedSpec l;
            l.player = c.preferred[0];
            attrib.listed.push_back(l);
        }

    out->attrib = WorldDbWriter_Attrib(attrib);
    out->names = WorldDbWriter_Names(names);
    out->stadiums = WorldDbWriter_Stadiums(36);
    out->position = WorldGen_Positions();

    // Category ranges from the players made: every skill and rating range
    // covers the players of its category, at least 10 wide with a minimum
    // above 0.
    EditPscSpec psc;
    for (int c = 0; c < 21; c++)
        for (int k = 0; k < 22; k++) {
            int lo = 1000, hi = -1;
            for (int32_t id : categoryLists[c]) {
                const int v = SkillsOf(attrib.players[id]).v[k];
                lo = std::min(lo, v);
                hi = std::max(hi, v);
            }
            const bool rating = k == 10 || k == 21;
            const int cap = rating ? 1000 : 100;
            if (hi < 0) lo = rating ? 400 : 40, hi = rating ? 800 : 80;
            lo = std::max(1, lo - 1);
            hi = std::min(cap, hi + 1);
            if (hi - lo < 10) {
                hi = std::min(cap, lo + 10);
                lo = hi - 10;
            }
            psc.ranges[c][k][0] = lo;
            psc.ranges[c][k][1] = hi;
        }
    out->psc = EditTablesWriter_Psc(psc);

    // Custom-team styles: sixteen level rows (skill level in word 0, the
    // switches off), eight styles of two keepers and fourteen outfield men.
    EditSpuSpec spu;
    const int levels[16] = {10, 9, 9, 8, 8, 7, 7, 6, 6, 5, 5, 4, 4, 3, 2, 1};
    for (int row = 0; row < 16; row++) {
        spu.rows[row][0] = levels[row];
        for (int w = 1; w < 6; w++) spu.rows[row][w] = (row + w) % 4 == 0 ? 1 : 0;
    }
    const int styles[8][14] = {
        {3, 5, 1, 2, 4, 6, 12, 13, 14, 16, 17, 18, 19, 11}, {0, 1, 2, 3, 5, 4, 6, 7, 12, 8, 10, 17, 19, 13},
        {3, 5, 1, 2, 13, 14, 16, 15, 12, 17, 18, 19, 19, 9}, {0, 1, 1, 8, 10, 9, 6, 7, 13, 12, 17, 18, 2, 11},
        {3, 5, 2, 2, 4, 7, 7, 13, 14, 16, 18, 18, 19, 15},   {0, 2, 3, 5, 1, 6, 12, 12, 13, 15, 15, 17, 17, 19},
        {1, 2, 3, 5, 8, 10, 11, 6, 13, 14, 16, 18, 19, 4},   {0, 1, 2, 3, 4, 5, 6, 7, 12, 13, 14, 16, 18, 19},
    };
    for (int s = 0; s < 8; s++) {
        int used[21] = {};
        spu.styles[s][20][0] = s % 3;
        spu.styles[s][20][1] = 9 + s % 4;
        for (int i = 0; i < 14; i++) {
            const int c = styles[s][i];
            if (used[c] < 3) spu.styles[s][c][used[c]++] = Clamp(i + s % 3, 0, 15);
        }
    }
    out->spu = EditTablesWriter_Spu(spu);

    // Competitions. Head records: the six international competitions.
    EditCompsSpec comps;
    auto setClubs = [](EditCompSpec &c, const std::vector<int32_t> &ids) {
        c.teamCount = (int32_t)ids.size();
        for (size_t i = 0; i < ids.size() && i < 32; i++) c.clubs[i] = ids[i];
    };
    auto region = [](int k) {
        std::vector<int32_t> ids;
        for (int i = 0; WorldGen_NationalIds[k][i] >= 0; i++) ids.push_back(WorldGen_NationalIds[k][i]);
        return ids;
    };
    auto cup = [](EditCompSpec &c, int groups, int legs) {
        c.kind = 1;
        c.groups = groups;
        c.perGroup = groups > 1 ? c.teamCount / groups : c.teamCount;
        c.qualifiers = groups > 1 ? 2 : 0;
        c.legs = legs;
    };
    auto league = [](EditCompSpec &c, int legs) {
        c.kind = 2;
        c.groups = 1;
        c.perGroup = c.teamCount;
        c.qualifiers = 0;
        c.legs = legs;
    };
    {
        struct Head {
            const char *region, *name;
            int groups;
        };
        const Head heads[6] = {{"S_AMERICA", "Copa Austral", 2},   {"AFRICA", "Savanna Cup", 4},
                               {"C_AMERICA", "Isthmus Cup", 2},    {"ASIA", "Eastern Cup", 4},
                               {"EUROPE", "Continental Cup", 4},   {"EUROPE", "World Trophy", 8}};
        std::vector<int32_t> lists[6];
        lists[0] = region(7);
        lists[0].resize(8);
        lists[1] = region(1);
        lists[2] = region(2);
        lists[3] = region(3);
        for (int32_t id : region(5)) lists[3].push_back(id);
        lists[3].push_back(region(0)[0]);
        lists[4] = region(4);
        {
            std::vector<int32_t> &w = lists[5];
            for (int i = 0; i < 13; i++) w.push_back(region(4)[i]);
            for (int i = 0; i < 5; i++) w.push_back(region(7)[i]);
            for (int i = 0; i < 5; i++) w.push_back(region(1)[i]);
            for (int i = 0; i < 3; i++) w.push_back(region(2)[i]);
            for (int i = 0; i < 2; i++) w.push_back(region(3)[i]);
            for (int i = 0; i < 2; i++) w.push_back(region(5)[i]);
            w.push_back(region(6)[0]);
            w.push_back(region(0)[0]);
        }
        for (int h = 0; h < 6; h++) {
            EditCompSpec &c = comps.head[h];
            CopyName(c.regionKey, heads[h].region);
            c.id = WORLDGEN_HEAD_KEY_FIRST + h;
            CopyName(c.name, heads[h].name);
            setClubs(c, lists[h]);
            cup(c, heads[h].groups, 1);
        }
    }
    // Country records: the continent's club competitions, then the eight
    // countries in the order of their trophies.
    auto listOf = [&](int g, int l) {
        std::vector<int32_t> ids;
        for (const WorldGenTeam &t : out->teams)
            if (t.group == g && t.list == l) ids.push_back(t.id);
        return ids;
    };
    const int countryOrder[9] = {-1, 0, 5, 2, 6, 3, 7, 1, 4};
    for (int k = 0; k < 9; k++) {
        EditCountrySpec &country = comps.countries[k];
        const int g = countryOrder[k];
        if (g < 0) {
            CopyName(country.key, "EUROPE");
            std::vector<int32_t> champions, second, best;
            for (int c = 0; c < 8; c++) {
                std::vector<int32_t> top = listOf(c, 0);
                for (int i = 0; i < 4; i++) champions.push_back(top[i]);
                for (int i = 4; i < 8; i++) second.push_back(top[i]);
                for (int i = 0; i < 2; i++) best.push_back(top[i]);
            }
            // The two prizes of their own keep the keys the end-of-competition
            // screens know them by.
            const char *names5[5] = {"Champions Cup", "Federation Cup", "Plate Trophy", "Turfwise League", "Turfwise Cup"};
            const int32_t keys5[5] = {7, 8, 9, WORLDGEN_KEY_TURFWISE_LEAGUE, WORLDGEN_KEY_TURFWISE_CUP};
            country.clubCount = 5;
            for (int i = 0; i < 5; i++) {
                EditCompSpec &c = country.club[i];
                c.id = keys5[i];
                CopyName(c.name, names5[i]);
            }
            setClubs(country.club[0], champions);
            cup(country.club[0], 8, 1);
            setClubs(country.club[1], second);
            cup(country.club[1], 1, 2);
            setClubs(country.club[2], best);
            cup(country.club[2], 1, 2);
            setClubs(country.club[3], best);
            league(country.club[3], 1);
            setClubs(country.club[4], {best[0], best[2]});
            cup(country.club[4], 1, 1);
            // Career: the custom team joins the best sixteen's cup.
            country.careerCount = 1;
            EditCompSpec &c = country.career[0];
            c.id = 300;
            CopyName(c.name, "Champions Trial");
            std::vector<int32_t> ids(best.begin(), best.begin() + 15);
            setClubs(c, ids);
            cup(c, 1, 1);
            c.a = -1;
            c.b = 3;
            c.upgradeCode = 'A';
            continue;
        }
        CopyName(country.key, WorldGen_CountryKeys[g]);
        const std::vector<int32_t> first = listOf(g, 0), second = listOf(g, 1);
        const std::string nation = kCountryTexts[g];
        const std::string names5[5] = {nation.substr(0, 8) + " League", nation.substr(0, 8) + " Div 2",
                                       nation.substr(0, 8) + " Cup", nation.substr(0, 8) + " L.Cup",
                                       nation.substr(0, 8) + " Shield"};
        country.clubCount = 5;
        for (int i = 0; i < 5; i++) {
            EditCompSpec &c = country.club[i];
            c.id = WORLDGEN_COUNTRY_KEY_FIRST + 5 * (k - 1) + i;
            CopyName(c.name, names5[i]);
        }
        setClubs(country.club[0], first);
        league(country.club[0], 2);
        std::vector<int32_t> division(second.begin(), second.begin() + (second.size() & ~(size_t)1));
        setClubs(country.club[1], division);
        league(country.club[1], 2);
        std::vector<int32_t> all = first;
        for (size_t i = 0; all.size() < 32 && i < second.size(); i++) all.push_back(second[i]);
        setClubs(country.club[2], all);
        cup(country.club[2], 1, 1);
        std::vector<int32_t> sixteen(first.begin(), first.begin() + 16);
        setClubs(country.club[3], sixteen);
        cup(country.club[3], 1, 2);
        setClubs(country.club[4], {first[0], first[1]});
        cup(country.club[4], 1, 1);
        // Career: the custom team takes the place of the weakest club of
        // the second division, then of the first; then it joins the cup.
        country.careerCount = 3;
        for (int i = 0; i < 3; i++) {
            EditCompSpec &c = country.career[i];
            c.id = 310 + 10 * k + i;
            c.b = i + 1;
            c.upgradeCode = 'A' + i;
        }
        CopyName(country.career[0].name, nation.substr(0, 8) + " Div 2");
        setClubs(country.career[0], division);
        league(country.career[0], 2);
        country.career[0].a = division.back();
        CopyName(country.career[1].name, nation.substr(0, 8) + " League");
        setClubs(country.career[1], first);
        league(country.career[1], 2);
        country.career[1].a = first.back();
        CopyName(country.career[2].name, nation.substr(0, 8) + " Cup");
        std::vector<int32_t> cupTeams(all.begin(), all.begin() + 31);
        setClubs(country.career[2], cupTeams);
        cup(country.career[2], 1, 1);
        country.career[2].a = -1;
    }
    // What winning grants: the editors lock their special items behind
    // given competition keys, so those competitions unlock the locked kind;
    // every other one a pitch or a ball, by turns.
    {
        int32_t others = 0;
        auto grant = [&](EditCompSpec &c) {
            WorldGen_UnlockForKey(c.id, &c.a, &c.b, &others);
        };
        for (EditCompSpec &c : comps.head) grant(c);
        for (EditCountrySpec &country : comps.countries)
            for (int i = 0; i < country.clubCount; i++) grant(country.club[i]);
    }
    out->comps = EditTablesWriter_Comps(comps);

    // The club-name table and the strings.
    char line[160];
    for (const WorldGenTeam &t : out->teams) {
        std::snprintf(line, sizeof line, "    {%d, \"%s\", \"\", 0, {}},\n", (int)t.id, t.key.c_str());
        out->tableSource += line;
        out->strings += t.key + "\t" + t.name + "\n";
        out->strings += t.key + " ABR\t" + t.abbrev + "\n";
    }
    for (int g = 0; g < 8; g++) out->strings += std::string(WorldGen_CountryKeys[g]) + "\t" + kCountryTexts[g] + "\n";
    for (int k = 0; k < 8; k++) out->strings += std::string(WorldGen_RegionKeys[k]) + "\t" + kRegionTexts[k] + "\n";
}

namespace {
// The editors' lock lists: the competition keys, in list order.
const int32_t kHairLocks[WORLDGEN_HAIR_LOCKS] = {5, 12, 19, 23, 28, 32, 37, 40, 45, 50};
const int32_t kBootsLocks[WORLDGEN_BOOTS_LOCKS] = {7, 14, 20, 26, 29, 38, 42};
const int32_t kShirtLocks[WORLDGEN_SHIRT_LOCKS] = {4, 16, 21, 25, 30, 34, 39, 43, 47};
const int32_t kShortsLocks[WORLDGEN_SHORTS_LOCKS] = {6, 18, 22, 27, 31, 36, 41, 44, 49};
// The shorts' item numbers skip the one the kit editor always offers.
const int32_t kShortsNumbers[WORLDGEN_SHORTS_LOCKS] = {6, 7, 8, 9, 10, 12, 13, 14, 15};

int IndexOf(const int32_t *list, int n, int32_t key)
{
    for (int i = 0; i < n; i++)
        if (list[i] == key) return i;
    return -1;
}
} // namespace

const WorldGenLockList WorldGen_LockLists[WORLDGEN_LOCK_LISTS] = {
    {WORLDGEN_UNLOCK_HAIRSTYLE, kHairLocks, WORLDGEN_HAIR_LOCKS, WORLDGEN_HAIR_FIRST, WORLDGEN_HAIR_LAST},
    {WORLDGEN_UNLOCK_BOOTS, kBootsLocks, WORLDGEN_BOOTS_LOCKS, WORLDGEN_BOOTS_FIRST, WORLDGEN_BOOTS_LAST},
    {WORLDGEN_UNLOCK_SHIRT, kShirtLocks, WORLDGEN_SHIRT_LOCKS, WORLDGEN_SHIRT_FIRST, WORLDGEN_SHIRT_LAST},
    {WORLDGEN_UNLOCK_SHORTS, kShortsLocks, WORLDGEN_SHORTS_LOCKS, WORLDGEN_SHORTS_FIRST, WORLDGEN_SHORTS_LAST},
};

void WorldGen_UnlockForKey(int32_t key, int32_t *kind, int32_t *number, int32_t *others)
{
    int at = IndexOf(kHairLocks, WORLDGEN_HAIR_LOCKS, key);
    if (at >= 0) {
        *kind = WORLDGEN_UNLOCK_HAIRSTYLE, *number = WORLDGEN_HAIR_FIRST + at;
        return;
    }
    if ((at = IndexOf(kBootsLocks, WORLDGEN_BOOTS_LOCKS, key)) >= 0) {
        *kind = WORLDGEN_UNLOCK_BOOTS, *number = WORLDGEN_BOOTS_FIRST + at;
        return;
    }
    if ((at = IndexOf(kShirtLocks, WORLDGEN_SHIRT_LOCKS, key)) >= 0) {
        *kind = WORLDGEN_UNLOCK_SHIRT, *number = WORLDGEN_SHIRT_FIRST + at;
        return;
    }
    if ((at = IndexOf(kShortsLocks, WORLDGEN_SHORTS_LOCKS, key)) >= 0) {
        *kind = WORLDGEN_UNLOCK_SHORTS, *number = kShortsNumbers[at];
        return;
    }
    const int32_t n = (*others)++;
    *kind = n % 2 == 0 ? WORLDGEN_UNLOCK_PITCH : WORLDGEN_UNLOCK_BALL;
    *number = 1 + n / 2;
}
