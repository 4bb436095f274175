// Front-end text items.
#pragma once

void Text_Init();
void Text_DeInit();
