/*
 * Turns the braced text form of a GUID into its 16-byte record and back, and compares two records
 * field by field.
 */
#include "Core/input/DeviceGuid.h"

#include <cstdio>
#include <cstring>

int DeviceGuid_Parse(const char *text, DeviceGuid *out)
{
    // Cleared before the null test, so failed parses leave an all-zero GUID.
    std::memset(out, 0, sizeof(*out));
    if (!text)
        return 0;
    unsigned int d1 = 0, d2 = 0, d3 = 0, b[8] = {};
    char close = 0;
    // The closing brace is the twelfth conversion, so text that ends just before it yields 11 and
    // is refused.
    int n = std::sscanf(text, "{%8X-%4X-%4X-%2X%2X-%2X%2X%2X%2X%2X%2X%c", &d1, &d2, &d3, &b[0], &b[1], &b[2], &b[3],
                        &b[4], &b[5], &b[6], &b[7], &close);
    if (n != 12 || close != '}')
        return 0;
    out->data1 = d1;
    out->data2 = (uint16_t)d2;
    out->data3 = (uint16_t)d3;
    for (int i = 0; i < 8; i++)
        out->data4[i] = (uint8_t)b[i];
    return 1;
}

void DeviceGuid_Format(const DeviceGuid *g, char out[40])
{
    std::snprintf(out, 40, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", g->data1, g->data2, g->data3,
                  g->data4[0], g->data4[1], g->data4[2], g->data4[3], g->data4[4], g->data4[5], g->data4[6],
                  g->data4[7]);
}

int DeviceGuid_Equals(const DeviceGuid *a, const DeviceGuid *b)
{
    return a->data1 == b->data1 && a->data2 == b->data2 && a->data3 == b->data3 &&
           std::memcmp(a->data4, b->data4, sizeof(a->data4)) == 0;
}
