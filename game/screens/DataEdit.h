// Stands in for the data editor until it is built: its working record (the
// editable club and player names) is neither filled from the database nor
// written back.
#pragma once
#include <cstdint>

void DataEdit_LoadFromDatabase(uint8_t *record);
void DataEdit_ApplyToDatabase(uint8_t *record);
