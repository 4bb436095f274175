// Stands in for the fog vertex-shader variants until they are built: none
// is loaded.
#pragma once

// Loads the variants (start-up).
void ShaderUtils_Init(int mode);
