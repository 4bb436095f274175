#include "platform/os/OsMessageBox.h"

#include "platform/os/OsWindow.h"

#include <SDL.h>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>

namespace {
OsMessageBoxSink s_sink = nullptr;
int s_headlessAnswer = OSBOX_ANSWER_YES;
int s_answered = 0;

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
    if (SDL_ShowMessageBox(&data, &answer) != 0) {
        std::fprintf(stderr, "(the box could not be shown: %s)\n", SDL_GetError());
        return -1;
    }
    return answer < 0 ? -1 : answer;
}

// The box waits for a click that may never come, and a thread waiting in
// it sees no signal. So it is shown by a child process in a process group
// of its own (the display library may start helpers of its own there too),
// and this thread waits for the child while watching for a quit signal; on
// one the whole group is ended and the box goes with it.
// The answer, -1 when no box could be shown, or kInterrupted.
constexpr int kInterrupted = -2;
constexpr int kNoAnswer = 255;

int ShowInChild(const char *text, const char *title, int style)
{
    const pid_t pid = fork();
    if (pid < 0)
        return -1;
    if (pid == 0) {
        setpgid(0, 0);
        signal(SIGINT, SIG_DFL);
        signal(SIGTERM, SIG_DFL);
        signal(SIGHUP, SIG_DFL);
        const int answer = ShowSdl(text, title, style);
        _exit(answer > 0 && answer < kNoAnswer ? answer : kNoAnswer);
    }
    setpgid(pid, pid); // also here: the group exists before either side goes on
    for (;;) {
        int status = 0;
        const pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid)
            return WIFEXITED(status) && WEXITSTATUS(status) != kNoAnswer ? WEXITSTATUS(status) : -1;
        if (r < 0 && errno != EINTR)
            return -1;
        if (OsWindow_HasQuitSignal()) {
            kill(-pid, SIGKILL);
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
            return kInterrupted;
        }
        usleep(20000);
    }
}
} // namespace

int OsMessageBox_Show(const char *text, const char *title, int style)
{
    if (!text) text = "";
    if (!title) title = "";
    s_answered = 0;
    if (s_sink) {
        s_answered = 1;
        return s_sink(text, title, style);
    }
    std::fprintf(stderr, "[%s] %s\n", title, text);
    std::fflush(stderr);
    // Once the program has been asked to end, nobody is waited for.
    if (HaveDisplay() && !OsWindow_HasQuitSignal()) {
        int answer = ShowInChild(text, title, style);
        if (answer >= 0) {
            s_answered = 1;
            return answer;
        }
    }
    return style == OSBOX_QUESTION_YESNO ? s_headlessAnswer : OSBOX_ANSWER_OK;
}

int OsMessageBox_WasAnswered() { return s_answered; }

void OsMessageBox_SetSink(OsMessageBoxSink sink) { s_sink = sink; }
OsMessageBoxSink OsMessageBox_GetSink() { return s_sink; }
void OsMessageBox_SetHeadlessAnswer(int answer) { s_headlessAnswer = answer; }
