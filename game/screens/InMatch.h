// Stands in for the in-match options screen until it is built: only the
// header every script-described screen shares (title, hyphen, subtitle).
#pragma once

struct Screen;
struct PanelItem;

// Fills the screen's "Header" panel from its title and subtitle texts;
// nothing for a screen without one.
void InMatch_SetHeaderTitles(Screen *screen);
// The "Header" template's enter handler (panel): the titles, the title
// box's colour, and the logo box unless the panel says "nologo".
void InMatch_HeaderEnter(PanelItem *panel);
