// Gadgets made by family name, as panel scripts name them: the framework's
// own families here, any other name through the one hook the front end
// registers at start-up (the game's families). The families not yet built
// are made as the nearest built one: the selectable ones as selectable
// buttons, the plain boxes as plain gadgets.
#pragma once

struct Gadget;

typedef Gadget *(*GadgetFactoryHook)(const char *family);

// A new gadget of that family (names compared exactly, case counts), or null
// for an unknown name or when there is no memory; the caller owns it.
Gadget *Gadget_Create(const char *family);
// The hook asked for names the framework does not know (null: none).
void Gadget_SetFactoryHook(GadgetFactoryHook hook);
GadgetFactoryHook Gadget_GetFactoryHook();
