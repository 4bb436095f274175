#include "tests/e2e/GameWindow.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

int64_t NowMs()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (int64_t)t.tv_sec * 1000 + t.tv_nsec / 1000000;
}

// Counts the pixels of the rectangle that `test` accepts, as a fraction.
template <typename Test>
float Fraction(const GamePicture &p, float x0, float y0, float x1, float y1, Test test)
{
    if (p.Empty())
        return 0.0f;
    int ax = (int)(x0 * p.width), bx = (int)(x1 * p.width);
    int ay = (int)(y0 * p.height), by = (int)(y1 * p.height);
    long hits = 0, all = 0;
    for (int y = ay; y < by; y++) {
        const uint8_t *row = p.rgb.data() + (size_t)y * p.width * 3;
        for (int x = ax; x < bx; x++) {
            const uint8_t *c = row + x * 3;
            hits += test(c[0], c[1], c[2]) ? 1 : 0;
            all++;
        }
    }
    return all ? (float)hits / (float)all : 0.0f;
}

} // namespace

float GamePicture::NotBlack(float x0, float y0, float x1, float y1) const
{
    return Fraction(*this, x0, y0, x1, y1, [](int r, int g, int b) { return r + g + b > 30; });
}

float GamePicture::Grass(float x0, float y0, float x1, float y1) const
{
    // Any shade of turf, lit or in shadow: green leads both other channels.
    return Fraction(*this, x0, y0, x1, y1,
                    [](int r, int g, int b) { return g > 40 && g > r + 12 && g > b + 12; });
}

float GamePicture::BrightGreen(float x0, float y0, float x1, float y1) const
{
    return Fraction(*this, x0, y0, x1, y1, [](int r, int g, int b) { return g > 200 && r < 80 && b < 80; });
}

float GamePicture::MenuBlue(float x0, float y0, float x1, float y1) const
{
    return Fraction(*this, x0, y0, x1, y1, [](int r, int g, int b) { return b > 60 && b > r + 30 && b > g + 20; });
}

float GamePicture::ButtonBlue(float x0, float y0, float x1, float y1) const
{
    return Fraction(*this, x0, y0, x1, y1, [](int r, int g, int b) { return b > 150 && g > 90 && r < 140 && b > r + 40; });
}

int GamePicture::Colours() const
{
    std::vector<uint8_t> seen(4096, 0);
    int n = 0;
    for (size_t i = 0; i + 2 < rgb.size(); i += 3) {
        int key = (rgb[i] >> 4) << 8 | (rgb[i + 1] >> 4) << 4 | (rgb[i + 2] >> 4);
        if (!seen[key]) {
            seen[key] = 1;
            n++;
        }
    }
    return n;
}

float GamePicture::DifferenceFrom(const GamePicture &other) const
{
    if (other.width != width || other.height != height || Empty())
        return 1.0f;
    long differ = 0;
    for (size_t i = 0; i + 2 < rgb.size(); i += 3) {
        int d = std::abs(rgb[i] - other.rgb[i]) + std::abs(rgb[i + 1] - other.rgb[i + 1]) +
                std::abs(rgb[i + 2] - other.rgb[i + 2]);
        differ += d > 24 ? 1 : 0;
    }
    return (float)differ / (float)(rgb.size() / 3);
}

bool GamePicture::Save(const std::string &path) const
{
    FILE *f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    std::fprintf(f, "P6\n%d %d\n255\n", width, height);
    bool ok = std::fwrite(rgb.data(), 1, rgb.size(), f) == rgb.size();
    return std::fclose(f) == 0 && ok;
}

GameWindow::GameWindow()
{
    display_ = XOpenDisplay(nullptr);
    startMs_ = NowMs();
}

GameWindow::~GameWindow()
{
    if (pid_ > 0 && exitCode_ < 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (display_)
        XCloseDisplay(display_);
}

bool GameWindow::Start(const std::string &program, const std::vector<std::string> &args, const std::string &home,
                       const std::string &log)
{
    pid_t pid = fork();
    if (pid < 0)
        return false;
    if (pid == 0) {
        int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0)
            _exit(92);
        dup2(fd, 1);
        dup2(fd, 2);
        setenv("HOME", home.c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (home + "/run").c_str(), 1);
        setenv("XDG_CACHE_HOME", (home + "/cache").c_str(), 1);
        setenv("TW_DOCUMENTS_DIR", (home + "/docs").c_str(), 1);
        setenv("TW_CONFIG_DIR", (home + "/cfg").c_str(), 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("TW_DEBUG_OUTPUT", "1", 1);
        unsetenv("SDL_VIDEODRIVER");
        // The leak check belongs to the in-process tests; the window
        // system's libraries keep blocks this run does not judge.
        std::string asan = getenv("ASAN_OPTIONS") ? getenv("ASAN_OPTIONS") : "";
        setenv("ASAN_OPTIONS", (asan.empty() ? asan : asan + ":").append("detect_leaks=0").c_str(), 1);
        std::vector<char *> argv;
        argv.push_back(const_cast<char *>(program.c_str()));
        for (const std::string &a : args)
            argv.push_back(const_cast<char *>(a.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(91);
    }
    pid_ = pid;
    exitCode_ = -1;
    window_ = 0;
    startMs_ = NowMs();
    return true;
}

bool GameWindow::WaitForWindow(int timeoutMs)
{
    if (!display_ || pid_ <= 0)
        return false;
    Atom pidAtom = XInternAtom(display_, "_NET_WM_PID", False);
    int64_t until = NowMs() + timeoutMs;
    while (NowMs() < until && Running()) {
        Window root = DefaultRootWindow(display_), parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (XQueryTree(display_, root, &root, &parent, &children, &count)) {
            long bestArea = 0;
            for (unsigned int i = 0; i < count; i++) {
                Atom type;
                int format;
                unsigned long items, after;
                unsigned char *data = nullptr;
                if (XGetWindowProperty(display_, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format,
                                       &items, &after, &data) != Success || !data)
                    continue;
                long owner = items ? (long)*(unsigned long *)data : -1;
                XFree(data);
                XWindowAttributes a;
                if (owner != pid_ || !XGetWindowAttributes(display_, children[i], &a) ||
                    a.map_state != IsViewable)
                    continue;
                if ((long)a.width * a.height > bestArea) {
                    bestArea = (long)a.width * a.height;
                    window_ = children[i];
                }
            }
            if (children)
                XFree(children);
        }
        if (window_)
            return true;
        usleep(100 * 1000);
    }
    return false;
}

GamePicture GameWindow::Grab()
{
    GamePicture p;
    if (!display_ || !window_)
        return p;
    XWindowAttributes a;
    if (!XGetWindowAttributes(display_, window_, &a) || a.map_state != IsViewable)
        return p;
    XImage *image = XGetImage(display_, window_, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
    if (!image)
        return p;
    p.width = a.width;
    p.height = a.height;
    p.rgb.resize((size_t)p.width * p.height * 3);
    auto channel = [](unsigned long pixel, unsigned long mask) {
        if (!mask)
            return 0;
        int shift = 0;
        while (!(mask & 1)) {
            mask >>= 1;
            shift++;
        }
        return (int)(((pixel >> shift) & mask) * 255 / mask);
    };
    for (int y = 0; y < p.height; y++)
        for (int x = 0; x < p.width; x++) {
            unsigned long pixel = XGetPixel(image, x, y);
            uint8_t *c = &p.rgb[((size_t)y * p.width + x) * 3];
            c[0] = (uint8_t)channel(pixel, image->red_mask);
            c[1] = (uint8_t)channel(pixel, image->green_mask);
            c[2] = (uint8_t)channel(pixel, image->blue_mask);
        }
    XDestroyImage(image);
    return p;
}

void GameWindow::Key(const char *name)
{
    if (!display_ || !window_)
        return;
    KeyCode code = XKeysymToKeycode(display_, XStringToKeysym(name));
    if (!code)
        return;
    // No window manager hands out the focus here: give it to the game.
    XSetInputFocus(display_, window_, RevertToPointerRoot, CurrentTime);
    XTestFakeKeyEvent(display_, code, True, 0);
    XFlush(display_);
    usleep(80 * 1000);
    XTestFakeKeyEvent(display_, code, False, 0);
    XFlush(display_);
    usleep(80 * 1000);
}

void GameWindow::Close()
{
    if (!display_ || !window_)
        return;
    XEvent e = {};
    e.xclient.type = ClientMessage;
    e.xclient.window = window_;
    e.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = (long)XInternAtom(display_, "WM_DELETE_WINDOW", False);
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(display_, window_, False, NoEventMask, &e);
    XFlush(display_);
}

void GameWindow::Signal(int signalNumber)
{
    if (pid_ > 0 && exitCode_ < 0)
        kill(pid_, signalNumber);
}

int GameWindow::WaitForExit(int timeoutMs)
{
    int64_t until = NowMs() + timeoutMs;
    while (Running()) {
        if (NowMs() >= until)
            return -1;
        usleep(10 * 1000);
    }
    return exitCode_;
}

int64_t GameWindow::ElapsedMs() const { return NowMs() - startMs_; }

bool GameWindow::Running()
{
    if (pid_ <= 0 || exitCode_ >= 0)
        return false;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) != pid_)
        return true;
    exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    window_ = 0;
    return false;
}
