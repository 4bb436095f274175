/*
 * Owns the single SDL window and a ring of messages for its window procedure. Pump turns SDL
 * events and a quit signal noted by the handler into messages; posted messages join the same ring.
 * The caller takes them with OsWindow_PeekMessage or OsWindow_GetMessage and passes them to
 * OsWindow_DispatchMessage, which calls the procedure. Video starts on the first request for the
 * screen size or a window and stops when the window is destroyed. The ring and window state are
 * static and unlocked, so the calls that change them belong on one thread.
 */
#include "platform/os/OsWindow.h"
#include "platform/os/sdl/OsWindowSdl.h"

#include <SDL.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

struct OsWindow {
    SDL_Window *sdl;
    OsWindowProc proc;
    char caption[128];
};

namespace {

constexpr int QUEUE_CAPACITY = 256;

// One static object serves for every window created, so its address, the handle, is the same after
// a destroy and a new create.
OsWindow s_window;
int s_windowExists;
int s_videoStarted;
OsMessage s_queue[QUEUE_CAPACITY];
// The oldest message is at s_head and the next free slot at s_head + s_count, wrapped: with 250
// and 10 that is 260 % 256 = 4.
int s_head;
int s_count;
volatile sig_atomic_t s_quitSignal;
// A quit signal once taken into the queue: the request outlives the message.
int s_quitTaken;

// Returns 1 when full, with nothing stored, the reverse of Pop's 1 for success.
int Push(const OsMessage &m)
{
    if (s_count >= QUEUE_CAPACITY)
        return 1;
    s_queue[(s_head + s_count) % QUEUE_CAPACITY] = m;
    s_count++;
    return 0;
}

int Pop(OsMessage *out)
{
    if (s_count == 0)
        return 0;
    *out = s_queue[s_head];
    s_head = (s_head + 1) % QUEUE_CAPACITY;
    s_count--;
    return 1;
}

// Only sets a flag, as a signal can interrupt a half-done queue change; Pump does the rest.
void OnQuitSignal(int) { s_quitSignal = 1; }

int StartVideo()
{
    if (s_videoStarted)
        return 1;
    // Must come before SDL starts, or SDL could put its own handlers on SIGINT and SIGTERM.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        fprintf(stderr, "Video could not start: %s\n", SDL_GetError());
        return 0;
    }
    s_videoStarted = 1;
    return 1;
}

// Masking keeps a negative x out of y's half: (-1, 2) gives 0x0002FFFF. 640 by 480 gives
// 0x01E00280.
intptr_t Pack(int x, int y) { return (intptr_t)((uint32_t)(x & 0xFFFF) | ((uint32_t)(y & 0xFFFF) << 16)); }

void Post(int32_t kind, intptr_t w, intptr_t l)
{
    OsMessage m = {s_windowExists ? &s_window : nullptr, kind, w, l};
    Push(m);
}

// Latin-1 characters of a UTF-8 text; others are dropped (SDL's conversion
// skips what the target cannot hold).
void PostText(const char *text)
{
    // The length includes the terminator, so the converted text ends in a zero for the loop below.
    char *latin1 = SDL_iconv_string("ISO-8859-1", "UTF-8", text, SDL_strlen(text) + 1);
    if (!latin1) return;
    for (const unsigned char *p = (const unsigned char *)latin1; *p; p++) Post(OSMSG_CHAR, (intptr_t)*p, 0);
    SDL_free(latin1);
}

void Translate(const SDL_Event &e)
{
    switch (e.type) {
    case SDL_QUIT:
        Post(OSMSG_CLOSE, 0, 0);
        break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE: Post(OSMSG_CLOSE, 0, 0); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: Post(OSMSG_ACTIVATE_APP, 1, 0); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: Post(OSMSG_ACTIVATE_APP, 0, 0); break;
        case SDL_WINDOWEVENT_MINIMIZED: Post(OSMSG_SIZE, OS_SIZE_MINIMIZED, 0); break;
        case SDL_WINDOWEVENT_MAXIMIZED: Post(OSMSG_SIZE, OS_SIZE_MAXIMIZED, 0); break;
        case SDL_WINDOWEVENT_RESTORED: Post(OSMSG_SIZE, OS_SIZE_RESTORED, 0); break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            Post(OSMSG_SIZE, OS_SIZE_RESTORED, Pack(e.window.data1, e.window.data2));
            break;
        case SDL_WINDOWEVENT_MOVED: Post(OSMSG_MOVE, 0, Pack(e.window.data1, e.window.data2)); break;
        case SDL_WINDOWEVENT_EXPOSED: Post(OSMSG_PAINT, 0, 0); break;
        default: break;
        }
        break;
    case SDL_TEXTINPUT:
        PostText(e.text.text);
        break;
    case SDL_KEYDOWN: {
        // Keys that type a control character.
        int c = 0;
        // SDL sends no text event for these keys, so their character codes are posted here.
        switch (e.key.keysym.sym) {
        case SDLK_RETURN: case SDLK_KP_ENTER: c = 13; break;
        case SDLK_BACKSPACE: c = 8; break;
        case SDLK_TAB: c = 9; break;
        case SDLK_ESCAPE: c = 27; break;
        default: break;
        }
        if (c)
            Post(OSMSG_CHAR, c, 0);
        break;
    }
    case SDL_MOUSEMOTION:
        Post(OSMSG_MOUSEMOVE, 0, Pack(e.motion.x, e.motion.y));
        break;
    default:
        break;
    }
}

void Pump()
{
    if (s_quitSignal) {
        // Cleared before posting, so a signal that arrives from here on is noted for the next
        // Pump.
        s_quitSignal = 0;
        s_quitTaken = 1;
        OsWindow_PostQuitMessage(0);
    }
    if (!s_videoStarted)
        return;
    SDL_Event e;
    // Stops polling at 248 queued messages; later events wait in SDL until the caller has taken
    // some.
    while (s_count < QUEUE_CAPACITY - 8 && SDL_PollEvent(&e))
        Translate(e);
}

} // namespace

// Must run before video starts, since SDL reads the variable then. Variables that are set but
// empty count as missing, which is why setenv overwrites.
int OsWindow_ChooseVideoDriver()
{
    const char *x = getenv("DISPLAY");
    const char *w = getenv("WAYLAND_DISPLAY");
    const char *driver = getenv("SDL_VIDEODRIVER");
    if ((x && *x) || (w && *w) || (driver && *driver))
        return 0;
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    return 1;
}

int OsWindow_GetScreenSize(int *outWidth, int *outHeight)
{
    int w = 0, h = 0;
    SDL_DisplayMode mode;
    if (StartVideo() && SDL_GetDesktopDisplayMode(0, &mode) == 0) {
        w = mode.w;
        h = mode.h;
    }
    if (outWidth)
        *outWidth = w;
    if (outHeight)
        *outHeight = h;
    return w > 0 && h > 0;
}

int OsWindow_Create(OsWindow **outWindow, const char *caption, int left, int top, int width, int height,
                    OsWindowProc proc)
{
    if (outWindow)
        *outWindow = nullptr;
    if (s_windowExists || !StartVideo())
        return 0;
    SDL_Window *sdl = SDL_CreateWindow(caption ? caption : "", left, top, width, height,
                                       SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    if (!sdl) {
        fprintf(stderr, "The window could not be made: %s\n", SDL_GetError());
        return 0;
    }
    memset(&s_window, 0, sizeof(s_window));
    s_window.sdl = sdl;
    s_window.proc = proc;
    // The copy is cut to 127 bytes and a terminator; SDL got the whole caption.
    snprintf(s_window.caption, sizeof(s_window.caption), "%s", caption ? caption : "");
    s_windowExists = 1;
    SDL_RaiseWindow(sdl);
    if (outWindow)
        *outWindow = &s_window;
    return 1;
}

void OsWindow_Destroy(OsWindow *window)
{
    if (!window || !s_windowExists || window != &s_window)
        return;
    // Called while the window still exists, so the procedure can still use the handle.
    if (window->proc)
        window->proc(window, OSMSG_DESTROY, 0, 0);
    SDL_DestroyWindow(window->sdl);
    window->sdl = nullptr;
    s_windowExists = 0;
    // The window was the reason for video: give it back with the window.
    if (s_videoStarted) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        s_videoStarted = 0;
    }
    // Messages still queued for the window now belong to nobody.
    for (int i = 0; i < s_count; i++)
        if (s_queue[(s_head + i) % QUEUE_CAPACITY].window == window)
            s_queue[(s_head + i) % QUEUE_CAPACITY].window = nullptr;
}

OsWindow *OsWindow_Get() { return s_windowExists ? &s_window : nullptr; }
SDL_Window *OsWindow_GetSdlWindow(OsWindow *window) { return window ? window->sdl : nullptr; }
const char *OsWindow_GetCaption(OsWindow *window) { return window ? window->caption : ""; }

int OsWindow_GetBorders(OsWindow *window, int *top, int *left, int *bottom, int *right)
{
    int t = 0, l = 0, b = 0, r = 0;
    int known = window && window->sdl;
    if (known)
        SDL_GetWindowBordersSize(window->sdl, &t, &l, &b, &r);
    if (top)
        *top = t;
    if (left)
        *left = l;
    if (bottom)
        *bottom = b;
    if (right)
        *right = r;
    return known;
}

void OsWindow_SetBordered(OsWindow *window, int bordered)
{
    if (window && window->sdl)
        SDL_SetWindowBordered(window->sdl, bordered ? SDL_TRUE : SDL_FALSE);
}

void OsWindow_SetPosition(OsWindow *window, int x, int y)
{
    if (window && window->sdl)
        SDL_SetWindowPosition(window->sdl, x, y);
}

void OsWindow_Show(OsWindow *window)
{
    if (window && window->sdl)
        SDL_ShowWindow(window->sdl);
}

void OsWindow_ShowPointer(int show)
{
    if (SDL_WasInit(SDL_INIT_VIDEO))
        SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

int OsWindow_GetRect(OsWindow *window, int *left, int *top, int *right, int *bottom)
{
    if (!window || !window->sdl)
        return 0;
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(window->sdl, &x, &y);
    SDL_GetWindowSize(window->sdl, &w, &h);
    if (left) *left = x;
    if (top) *top = y;
    // right and bottom lie just outside: x 100 and width 640 give 740, one past the last column.
    if (right) *right = x + w;
    if (bottom) *bottom = y + h;
    return 1;
}

int OsWindow_PeekMessage(OsMessage *out)
{
    // An event that has just arrived can be taken in the same call, after older messages.
    Pump();
    OsMessage m;
    if (!Pop(&m))
        return 0;
    if (out)
        *out = m;
    return 1;
}

int OsWindow_GetMessage(OsMessage *out)
{
    OsMessage m;
    for (;;) {
        // Queued messages are handed out first, even with no window left; only an empty queue
        // leads to the quit answer or the wait.
        Pump();
        if (Pop(&m))
            break;
        if (!s_windowExists) {
            // Nothing can arrive any more: answer as for a quit.
            m = {nullptr, OSMSG_QUIT, 0, 0};
            break;
        }
        // Short waits, so a quit signal is seen promptly.
        SDL_Event e;
        // The event is queued, not returned: the next round pops it, and one that Translate
        // ignores just leads to another wait.
        if (SDL_WaitEventTimeout(&e, 50))
            Translate(e);
    }
    if (out)
        *out = m;
    return m.kind == OSMSG_QUIT ? 0 : 1;
}

intptr_t OsWindow_DispatchMessage(const OsMessage *message)
{
    if (!message)
        return 0;
    OsWindow *w = message->window;
    // A message taken out before the window was destroyed still holds the handle, so
    // s_windowExists is checked too.
    if (w && w == &s_window && s_windowExists && w->proc)
        return w->proc(w, message->kind, message->wParam, message->lParam);
    return 0;
}

int OsWindow_PostMessage(OsWindow *window, int32_t kind, intptr_t wParam, intptr_t lParam)
{
    OsMessage m = {window, kind, wParam, lParam};
    return Push(m);
}

void OsWindow_PostQuitMessage(int code)
{
    OsMessage m = {nullptr, OSMSG_QUIT, code, 0};
    if (Push(m) != 0) {
        // A full queue must still let the program end: the quit replaces
        // the newest message.
        s_queue[(s_head + s_count - 1) % QUEUE_CAPACITY] = m;
    }
}

intptr_t OsWindow_DefaultProc(OsWindow *window, int32_t kind, intptr_t, intptr_t)
{
    // Closing by default destroys the window, which posts the quit.
    if (kind == OSMSG_CLOSE)
        OsWindow_Destroy(window);
    return 0;
}

// Also forgets a quit signal, taken or not, so OsWindow_IsQuitPending starts again from 0.
void OsWindow_ClearMessages()
{
    s_head = 0;
    s_count = 0;
    s_quitSignal = 0;
    s_quitTaken = 0;
}

int OsWindow_IsQuitPending()
{
    Pump();
    // The signal's quit message may have been taken already, but the request still stands.
    if (s_quitTaken) return 1;
    // Looks without removing, so a later OsWindow_PeekMessage or OsWindow_GetMessage still
    // receives the message.
    for (int i = 0; i < s_count; i++) {
        const int32_t kind = s_queue[(s_head + i) % QUEUE_CAPACITY].kind;
        if (kind == OSMSG_QUIT || kind == OSMSG_CLOSE) return 1;
    }
    return 0;
}

// Covers both stages: s_quitSignal until Pump has run, s_quitTaken after it.
int OsWindow_HasQuitSignal() { return s_quitSignal || s_quitTaken ? 1 : 0; }

void OsWindow_InstallQuitSignals()
{
    struct sigaction sa;
    // Zeroed flags mean no SA_RESTART, so a blocking system call interrupted by one of these
    // signals can fail with EINTR.
    memset(&sa, 0, sizeof(sa));
    sa.sa_handler = OnQuitSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
    // Closing the terminal quits in order too; a closed pipe or socket is an
    // error result of the write, not the end of the game.
    sigaction(SIGHUP, &sa, nullptr);
    signal(SIGPIPE, SIG_IGN);
}
