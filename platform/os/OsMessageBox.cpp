#include "platform/os/OsMessageBox.h"

#include <SDL.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
OsMessageBoxSink s_sink = nullptr;
int s_headlessAnswer = OSBOX_ANSWER_YES;

bool HaveDisplay()
{
    const char *driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0))
        return false;
    const char *x = std::getenv("DISPLAY");
    const char *w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

int ShowSdl(const char *text, const char *title, int style)
{
    SDL_MessageBoxButtonData buttons[2];
    int count = 0;
    Uint32 flags = SDL_MESSAGEBOX_INFORMATION;
    if (style == OSBOX_QUESTION_YESNO) {
        buttons[0] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, OSBOX_ANSWER_YES, "Yes"};
        buttons[1] = {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, OSBOX_ANSWER_NO, "No"};
        count = 2;
        flags = SDL_MESSAGEBOX_WARNING;
    } else {
        buttons[0] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT,
                      OSBOX_ANSWER_OK, "OK"};
        count = 1;
        if (style == OSBOX_WARNING_OK) flags = SDL_MESSAGEBOX_WARNING;
        if (style == OSBOX_ERROR_OK) flags = SDL_MESSAGEBOX_ERROR;
    }
    SDL_MessageBoxData data{};
    data.flags = flags;
    data.title = title;
    data.message = text;
    data.numbuttons = count;
    data.buttons = buttons;
    int answer = -1;
    if (SDL_ShowMessageBox(&data, &answer) != 0 || answer < 0)
        return -1;
    return answer;
}
} // namespace

int OsMessageBox_Show(const char *text, const char *title, int style)
{
    if (!text) text = "";
    if (!title) title = "";
    if (s_sink)
        return s_sink(text, title, style);
    std::fprintf(stderr, "[%s] %s\n", title, text);
    std::fflush(stderr);
    if (HaveDisplay()) {
        int answer = ShowSdl(text, title, style);
        if (answer >= 0)
            return answer;
    }
    return style == OSBOX_QUESTION_YESNO ? s_headlessAnswer : OSBOX_ANSWER_OK;
}

void OsMessageBox_SetSink(OsMessageBoxSink sink) { s_sink = sink; }
OsMessageBoxSink OsMessageBox_GetSink() { return s_sink; }
void OsMessageBox_SetHeadlessAnswer(int answer) { s_headlessAnswer = answer; }
