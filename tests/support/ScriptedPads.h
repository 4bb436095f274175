// Scripted controller ports for tests: a device reader installed into the
// controller ports (PadMap_SetDeviceReader) that reports the ports a test
// connects and the actions it presses or releases on them. Pressed and
// released actions stay so until the test clears them; the ports' action
// records take them at the next PadMap_Update.
#pragma once

// Installs the reader with every port disconnected and idle.
void ScriptedPads_Install();
// Removes the reader: every port unbound again.
void ScriptedPads_Remove();
void ScriptedPads_Connect(int port, int connected);
void ScriptedPads_Press(int port, int action);
void ScriptedPads_Release(int port, int action);
// Every action of every port idle (connections stay).
void ScriptedPads_ClearActions();
// Presses on a port the stick direction (of 8) whose world direction, as
// the current camera turns the stick, lies nearest (dx, dz).
void ScriptedPads_Steer(int port, float dx, float dz);
// While the port's side takes a restart with the port's pad, presses the
// pass button (the kick-off pass, a short pass or throw, the keeper's
// throw) so that play goes on; call it each frame after clearing.
void ScriptedPads_PassAtRestarts(int port);
// Sets a port's 20 device actions whole.
void ScriptedPads_SetDevice(int port, const struct PadActionRecord *actions);
