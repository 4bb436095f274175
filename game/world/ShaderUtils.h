// The fog vertex-shader variants.
#pragma once

void ShaderUtils_Init(int mode);
