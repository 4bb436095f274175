// The game's gadget families, made by name for the gadget factory: star
// rows, team boxes, edit boxes, the setting buttons with two pictures or a
// colour, and progress bars. Until these families are built each is made as
// the nearest built one: the selectable ones as selectable buttons, star rows
// and progress bars as plain gadgets.
#pragma once

struct Gadget;

// A new gadget of that game family, or null for any other name.
Gadget *GameGadget_Create(const char *family);
