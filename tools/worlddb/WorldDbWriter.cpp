/*
 * Builds the world database images in memory from plain specs. The Add and Set helpers fill a spec
 * first; the image builders then size a zeroed buffer from its counts and write the sections back
 * to back behind a header. Offsets and indexes returned by the name helpers are what club and
 * player records store, so names must only be appended once an offset or index has been handed
 * out.
 */
#include "tools/worlddb/WorldDbWriter.h"

#include "platform/os/LittleEndian.h"

namespace {
// Nineteen attributes share 13 slots: 0 to 5 use slots 7 to 12, while 6 to 12 and 13 to 18 both
// start at slot 0. Attributes 6 and 13, for example, are the same byte, so setting one replaces
// the other.
const int kSlots[19] = {7, 8, 9, 10, 11, 12, 0, 1, 2, 3, 4, 5, 6, 0, 1, 2, 3, 4, 5};

void Put32(std::vector<uint8_t> &out, size_t at, int32_t v) { LittleEndian_Put32(out.data() + at, (uint32_t)v); }
void Put16(std::vector<uint8_t> &out, size_t at, int16_t v) { LittleEndian_Put16(out.data() + at, (uint16_t)v); }
} // namespace

int WorldDbWriter_AttributeSlot(int attribute) { return (attribute >= 0 && attribute < 19) ? kSlots[attribute] : -1; }

void WorldDbWriter_SetAttribute(WorldPlayerSpec *player, int attribute, int8_t value)
{
    int slot = WorldDbWriter_AttributeSlot(attribute);
    // An attribute outside 0 to 18 leaves the player unchanged.
    if (slot >= 0) player->slots[slot] = value;
}

int16_t WorldDbWriter_AddFirstName(WorldNamesSpec *names, const std::string &name)
{
    // The offset is taken before appending, so it points at the name's first byte: after "Al" and
    // its zero, the next name gets 3. Equal names are stored again, not merged.
    int16_t at = (int16_t)names->pool.size();
    names->pool += name;
    names->pool.push_back('\0');
    return at;
}

int16_t WorldDbWriter_AddSurname(WorldNamesSpec *names, const std::string &name)
{
    // Fifteen characters leave the last byte of the 16-byte entry as a zero terminator.
    names->surnames.push_back(name.substr(0, 15));
    return (int16_t)(names->surnames.size() - 1);
}

std::vector<uint8_t> WorldDbWriter_Attrib(const WorldAttribSpec &spec)
{
    size_t listBytes = 0;
    for (const auto &g : spec.lists)
        listBytes += 4 * (g[0].size() + g[1].size());
    // This sum must cover the same sections as the loops below, since they write without growing
    // the buffer.
    size_t size = WORLDDB_ATTRIB_HEADER + listBytes + 4 * spec.edition.size() + WORLDDB_CLUB_BYTES * spec.clubs.size() +
                  WORLDDB_PLAYER_BYTES * spec.players.size() + WORLDDB_LINEUP_BYTES * spec.lineups.size() +
                  WORLDDB_LISTED_BYTES * spec.listed.size();
    std::vector<uint8_t> out(size, 0);
    Put32(out, 16, (int32_t)spec.clubs.size());
    for (int g = 0; g < WORLDDB_GROUPS; g++) {
        // Each group has two counts side by side, so group 9 uses 92 and 96 and the table ends at
        // 100, where the player count begins.
        Put32(out, 20 + 8 * g, (int32_t)spec.lists[g][0].size());
        Put32(out, 24 + 8 * g, (int32_t)spec.lists[g][1].size());
    }
    Put32(out, 100, (int32_t)spec.players.size());
    Put32(out, 104, (int32_t)spec.edition.size());
    Put32(out, 108, (int32_t)spec.listed.size());
    size_t at = WORLDDB_ATTRIB_HEADER;
    // Lists carry no separators; their boundaries come only from the header counts, so the nesting
    // must match the count order: group 0's two lists, then group 1's.
    for (const auto &g : spec.lists)
        for (const auto &list : g)
            for (int32_t id : list) {
                Put32(out, at, id);
                at += 4;
            }
    for (int32_t id : spec.edition) {
        Put32(out, at, id);
        at += 4;
    }
    for (const WorldClubSpec &c : spec.clubs) {
        Put16(out, at, c.id);
        Put16(out, at + 2, c.stadium);
        Put32(out, at + 4, c.crowd);
        Put16(out, at + 8, c.managerFirst);
        Put16(out, at + 10, c.managerSurname);
        out[at + 12] = (uint8_t)c.style[0];
        out[at + 13] = (uint8_t)c.style[1];
        // Sixteen ids fill 16 to 79, directly before the preferred entries at 80. Unset places
        // keep the spec's -1.
        for (int i = 0; i < WORLDDB_SQUAD; i++) Put32(out, at + 16 + 4 * i, c.players[i]);
        for (int i = 0; i < 5; i++) Put16(out, at + 80 + 2 * i, c.preferred[i]);
        for (int i = 0; i < 120; i++) out[at + 92 + i] = c.kits[i];
        for (int i = 0; i < 21; i++) out[at + 212 + i] = (uint8_t)c.kitValues[i];
        out[at + 233] = (uint8_t)c.colourA;
        out[at + 234] = (uint8_t)c.colourB;
        at += WORLDDB_CLUB_BYTES;
    }
    for (const WorldPlayerSpec &p : spec.players) {
        Put32(out, at, p.key);
        // Bytes 8 to 11 are not written and stay zero, as does byte 43 behind the slots.
        Put16(out, at + 4, p.firstName);
        Put16(out, at + 6, p.surname);
        out[at + 12] = (uint8_t)p.age;
        out[at + 13] = (uint8_t)p.shirt;
        out[at + 14] = p.height;
        out[at + 15] = p.weight;
        Put32(out, at + 16, (int32_t)p.look);
        for (int k = 0; k < 2; k++)
            for (int j = 0; j < 4; j++) out[at + 20 + 4 * k + j] = (uint8_t)p.position[k][j];
        out[at + 28] = (uint8_t)p.speciality[0];
        out[at + 29] = (uint8_t)p.speciality[1];
        // Slots are copied as stored; the attribute mapping was already applied when they were
        // set.
        for (int s = 0; s < 13; s++) out[at + 30 + s] = (uint8_t)p.slots[s];
        at += WORLDDB_PLAYER_BYTES;
    }
    for (const WorldLineupSpec &l : spec.lineups) {
        Put32(out, at, l.club);
        // Each lineup takes 11 * 4 = 44 bytes. The last id of the second sits at 4 + 44 + 40 = 88
        // and ends the 92-byte record.
        for (int k = 0; k < 2; k++)
            for (int i = 0; i < 11; i++) Put32(out, at + 4 + 44 * k + 4 * i, l.lineup[k][i]);
        at += WORLDDB_LINEUP_BYTES;
    }
    for (const WorldListedSpec &l : spec.listed) {
        Put16(out, at, l.player);
        out[at + 2] = (uint8_t)l.a;
        out[at + 3] = (uint8_t)l.b;
        for (int i = 0; i < 4; i++) Put16(out, at + 4 + 2 * i, l.c[i]);
        Put16(out, at + 12, l.d);
        at += WORLDDB_LISTED_BYTES;
    }
    return out;
}

std::vector<uint8_t> WorldDbWriter_Names(const WorldNamesSpec &spec)
{
    // Short entries take 14 zero bytes each at the end of the image; the further count adds no
    // bytes.
    size_t size = WORLDDB_NAMES_HEADER + spec.pool.size() + 16 * spec.surnames.size() + 14 * (size_t)spec.shortEntries;
    std::vector<uint8_t> out(size, 0);
    Put32(out, 16, (int32_t)spec.pool.size());
    Put32(out, 20, (int32_t)spec.surnames.size());
    Put32(out, 24, spec.shortEntries);
    Put32(out, 28, spec.further);
    size_t at = WORLDDB_NAMES_HEADER;
    for (char c : spec.pool) out[at++] = (uint8_t)c;
    for (const std::string &s : spec.surnames) {
        // The limit is applied again because surnames can be put in the spec directly, without the
        // helper that cuts them.
        for (size_t i = 0; i < s.size() && i < 15; i++) out[at + i] = (uint8_t)s[i];
        at += 16;
    }
    return out;
}

std::vector<uint8_t> WorldDbWriter_Stadiums(int32_t count)
{
    // A count of 3 gives 20 + 96 = 116 bytes; zero gives the header alone.
    std::vector<uint8_t> out(20 + 32 * (size_t)(count > 0 ? count : 0), 0);
    Put32(out, 16, count);
    return out;
}
