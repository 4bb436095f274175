// Writes the three edit-table files of the world database folder:
// PSCTBL.DAT (category ranges), SPUTBL.DAT (custom-team style table) and
// COMPS.DAT (the competitions). Stands alone: no engine, no game.
#pragma once
#include <cstdint>
#include <vector>

struct EditPscSpec {
    // ranges[category 0..20][entry 0..21] = {minimum, maximum}
    int32_t ranges[21][22][2] = {};
};

struct EditSpuSpec {
    int32_t rows[16][6] = {};
    int32_t styles[8][21][3];
    EditSpuSpec()
    {
        for (auto &style : styles)
            for (auto &category : style)
                for (int32_t &row : category) row = -1;
    }
};

// The fields every competition record shares.
struct EditCompSpec {
    int32_t id = -1;
    char name[16] = {};
    int32_t teamCount = 0;
    int32_t a = 0, b = 0; // unlock kind and number, or (career) replaced club and upgrade stars
    int32_t upgradeCode = 0; // career entries only
    int32_t clubs[32] = {};
    int32_t kind = 0, groups = 0, perGroup = 0, qualifiers = 0, legs = 1;
    char regionKey[16] = {}; // head records only
};

struct EditCountrySpec {
    char key[16] = {};
    int32_t clubCount = 0, careerCount = 0;
    EditCompSpec career[5];
    EditCompSpec club[5];
};

struct EditCompsSpec {
    EditCompSpec head[6];
    EditCountrySpec countries[9];
};

std::vector<uint8_t> EditTablesWriter_Psc(const EditPscSpec &spec);
std::vector<uint8_t> EditTablesWriter_Spu(const EditSpuSpec &spec);
std::vector<uint8_t> EditTablesWriter_Comps(const EditCompsSpec &spec);
