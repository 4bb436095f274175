// Brackets around the creation, locking and freeing of device resources
// (textures, surfaces, shaders) outside the render loop's own frame.
#pragma once

// Nothing has to happen around device access on this device; the calls mark
// where the resources are touched.
void DeviceAccess_Begin();
void DeviceAccess_End();
