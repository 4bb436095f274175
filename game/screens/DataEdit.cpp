/*
 * Both functions ignore the record they get and change nothing.
 */
#include "game/screens/DataEdit.h"

void DataEdit_LoadFromDatabase(uint8_t *) {}
void DataEdit_ApplyToDatabase(uint8_t *) {}
