/*
 * Runs a program as a child process under X11, finds its window, sends it input and measures what
 * it draws. Control goes from Start to WaitForWindow, which sets the window that Grab, Key, Click
 * and Close need; without one they do nothing, and Grab returns an empty picture. Running is the
 * one place that collects the child's exit status during a run, and it clears the window when the
 * child has ended. The picture methods work on the RGB copy that Grab makes: some give the share
 * of a rectangle that has a certain colour, others join pixels into blobs and filter those into
 * figures and balls.
 */
#include "tests/e2e/GameWindow.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Milliseconds on the monotonic clock, so a change of the system time cannot stretch or cut a
// timeout. Only differences between two results mean anything. 12 s and 345678901 ns give 12345.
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
    // An empty picture has no pixel data to point into, so it counts as having no hits.
    if (p.Empty())
        return 0.0f;
    // The corners are fractions of the picture, with the right and bottom edges left out: at width
    // 640, 0.25 to 0.5 covers columns 160 to 319. Nothing is clamped, so callers must stay within
    // 0 to 1.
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
    // A rectangle that rounds to no pixels gives 0 and avoids a division by zero.
    return all ? (float)hits / (float)all : 0.0f;
}

} // namespace

float GamePicture::NotBlack(float x0, float y0, float x1, float y1) const
{
    // The three channels are summed, so near-black still counts as black: (10, 10, 10) adds up to
    // 30 and is not a hit.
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
    // Nearly pure green. Turf such as (60, 120, 50) passes Grass but fails here, because its green
    // is not above 200.
    return Fraction(*this, x0, y0, x1, y1, [](int r, int g, int b) { return g > 200 && r < 80 && b < 80; });
}

float GamePicture::MenuBlue(float x0, float y0, float x1, float y1) const
{
    // The lead over red and green decides, not brightness alone: (20, 30, 70) is a hit, (60, 60,
    // 80) is not.
    return Fraction(*this, x0, y0, x1, y1, [](int r, int g, int b) { return b > 60 && b > r + 30 && b > g + 20; });
}

float GamePicture::ButtonBlue(float x0, float y0, float x1, float y1) const
{
    // A lighter blue than MenuBlue needs, with a fair amount of green in it: (80, 130, 200)
    // passes, while (20, 30, 70) fails on both blue and green.
    return Fraction(*this, x0, y0, x1, y1, [](int r, int g, int b) { return b > 150 && g > 90 && r < 140 && b > r + 40; });
}

// Groups the accepted pixels into connected areas by flood fill, with neighbours to the left,
// right, above and below; pixels that touch only at a corner stay apart. The test must give the
// same answer for the same pixel, since a rejected pixel may be asked about again from several
// sides. Blobs come out in the order in which their first pixel is met, row by row.
std::vector<PictureBlob> GamePicture::Blobs(bool (*test)(const GamePicture &, int x, int y)) const
{
    std::vector<PictureBlob> blobs;
    if (Empty())
        return blobs;
    // Shared by all the fills, so an accepted pixel ends up in exactly one blob.
    std::vector<uint8_t> seen((size_t)width * height, 0);
    std::vector<int> stack;
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) {
            size_t at = (size_t)y * width + x;
            if (seen[at] || !test(*this, x, y))
                continue;
            PictureBlob blob;
            blob.x0 = blob.x1 = x;
            blob.y0 = blob.y1 = y;
            long sum[3] = {0, 0, 0};
            seen[at] = 1;
            // An explicit stack holds the pixels still to visit, so a blob as large as the picture
            // cannot exhaust the call stack.
            stack.assign(1, (int)at);
            while (!stack.empty()) {
                int i = stack.back();
                stack.pop_back();
                // Reverses y * width + x: at width 640, index 1285 is column 5 of row 2.
                int px = i % width, py = i / width;
                const uint8_t *c = At(px, py);
                for (int k = 0; k < 3; k++)
                    sum[k] += c[k];
                blob.pixels++;
                blob.x0 = std::min(blob.x0, px);
                blob.x1 = std::max(blob.x1, px);
                blob.y0 = std::min(blob.y0, py);
                blob.y1 = std::max(blob.y1, py);
                const int next[4][2] = {{px - 1, py}, {px + 1, py}, {px, py - 1}, {px, py + 1}};
                for (const auto &n : next) {
                    if (n[0] < 0 || n[1] < 0 || n[0] >= width || n[1] >= height)
                        continue;
                    size_t j = (size_t)n[1] * width + n[0];
                    if (seen[j] || !test(*this, n[0], n[1]))
                        continue;
                    // Marked when pushed, not when popped. Otherwise a pixel with several visited
                    // neighbours would be pushed and counted more than once.
                    seen[j] = 1;
                    stack.push_back((int)j);
                }
            }
            // Turns the last column and row into exclusive ends: columns 5 to 9 become x0 = 5 and
            // x1 = 10.
            blob.x1++;
            blob.y1++;
            // The mean colour over the blob's own pixels, not over its box. The starting pixel is
            // always counted, so the divisor is at least 1.
            blob.r = (int)(sum[0] / blob.pixels);
            blob.g = (int)(sum[1] / blob.pixels);
            blob.b = (int)(sum[2] / blob.pixels);
            blobs.push_back(blob);
        }
    return blobs;
}

namespace {

// The same limits as in GamePicture::Grass; the two should change together, or the pitch measured
// there and the turf looked for around figures will differ.
bool IsTurf(const uint8_t *c) { return c[1] > 40 && c[1] > c[0] + 12 && c[1] > c[2] + 12; }
bool IsLineWhite(const uint8_t *c) { return c[0] > 170 && c[1] > 170 && c[2] > 170; }

// Neither turf nor line, with turf close by on the left or right: a figure
// standing on the pitch, not the stands or an overlay's panel.
bool IsFigure(const GamePicture &p, int x, int y)
{
    // Dark pixels with a sum of 24 or less are left out too. The turf nearby is not looked at here
    // but in Figures, once the whole blob is known.
    const uint8_t *c = p.At(x, y);
    return !IsTurf(c) && !IsLineWhite(c) && c[0] + c[1] + c[2] > 24;
}

bool IsBright(const uint8_t *c)
{
    // White and the grey of its patches, no tint.
    return c[0] > 90 && c[1] > 90 && c[2] > 90 && std::abs(c[0] - c[1]) < 20 && std::abs(c[1] - c[2]) < 20;
}

// A bright pixel in a bright 2 x 2 square: the pitch's lines are a pixel
// thick at this scale, the ball a few.
bool IsBallCore(const GamePicture &p, int x, int y)
{
    // The square reaches one pixel right and down, so the last column and row cannot start one.
    if (x + 1 >= p.width || y + 1 >= p.height)
        return false;
    return IsBright(p.At(x, y)) && IsBright(p.At(x + 1, y)) && IsBright(p.At(x, y + 1)) && IsBright(p.At(x + 1, y + 1));
}

// Turf in the ring just outside the box, as a fraction of the ring.
float TurfAround(const GamePicture &p, const PictureBlob &b, int gap)
{
    // The ring leaves out the box and the pixels directly touching it. With a gap of 3 it is two
    // pixels wide: a box of 10 x 20 gives 16 x 26 less 12 x 22, which is 152 pixels. Line white
    // counts as turf, so a figure standing on a line is not lost.
    int turf = 0, all = 0;
    for (int y = b.y0 - gap; y < b.y1 + gap; y++)
        for (int x = b.x0 - gap; x < b.x1 + gap; x++) {
            if (x >= b.x0 - 1 && x < b.x1 + 1 && y >= b.y0 - 1 && y < b.y1 + 1)
                continue;
            // Near the border only the part of the ring inside the picture is counted, and the
            // fraction is taken of that part.
            if (x < 0 || y < 0 || x >= p.width || y >= p.height)
                continue;
            all++;
            const uint8_t *c = p.At(x, y);
            turf += IsTurf(c) || IsLineWhite(c) ? 1 : 0;
        }
    return all ? (float)turf / (float)all : 0.0f;
}

} // namespace

std::vector<PictureBlob> GamePicture::Figures() const
{
    std::vector<PictureBlob> figures;
    for (const PictureBlob &b : Blobs(IsFigure)) {
        // A man at the picture's scale is 10 to 120 pixels tall and stands
        // upright; a few men together are no wider than three of them.
        if (b.Height() < 10 || b.Height() > 120 || b.pixels < 20 || b.Width() > b.Height() * 3)
            continue;
        // Drops shapes that lie off the pitch or against a panel. For a ring of 152 pixels, at
        // least 92 must be turf or line.
        if (TurfAround(*this, b, 3) < 0.6f)
            continue;
        figures.push_back(b);
    }
    return figures;
}

// Counts the colours shared by at least two figures. The first figure without a group starts one
// and takes in later figures close to its own mean colour. The comparison is with that first
// figure and not with a group average, so the result can depend on the order of the list.
int GamePicture::KitColours(const std::vector<PictureBlob> &figures)
{
    std::vector<int> group(figures.size(), -1);
    int groups = 0, counted = 0;
    for (size_t i = 0; i < figures.size(); i++) {
        if (group[i] >= 0)
            continue;
        group[i] = groups;
        int members = 1;
        for (size_t j = i + 1; j < figures.size(); j++) {
            if (group[j] >= 0)
                continue;
            int d = std::abs(figures[i].r - figures[j].r) + std::abs(figures[i].g - figures[j].g) +
                    std::abs(figures[i].b - figures[j].b);
            // The channel differences are added up: (200, 30, 30) and (180, 40, 40) are 40 apart
            // and join, while a difference of exactly 45 does not.
            if (d < 45) {
                group[j] = groups;
                members++;
            }
        }
        groups++;
        // A colour seen on a single figure is not counted, so one odd blob does not add a kit.
        counted += members >= 2 ? 1 : 0;
    }
    return counted;
}

std::vector<PictureBlob> GamePicture::Balls() const
{
    std::vector<PictureBlob> balls;
    for (const PictureBlob &b : Blobs(IsBallCore)) {
        // The margin of 4 keeps both the ring of TurfAround and the extra row and column read
        // below inside the picture. The last two conditions drop thin strips such as pieces of
        // line: 2 wide and 7 tall fails because 6 is less than 7.
        if (b.pixels < 3 || b.x0 < 4 || b.y0 < 4 || b.x1 + 4 > width || b.y1 + 4 > height || b.Width() > 8 ||
            b.Height() > 8 || b.Width() * 3 < b.Height() || b.Height() * 3 < b.Width())
            continue;
        // A ball shows white where the light falls on it; a grey kit does not.
        int white = 0;
        // The ends are included on purpose: a core pixel is the top left of its 2 x 2 square, so
        // the bright area reaches one pixel beyond the blob's exclusive box.
        for (int y = b.y0; y <= b.y1; y++)
            for (int x = b.x0; x <= b.x1; x++) {
                const uint8_t *c = At(x, y);
                white += c[0] > 215 && c[1] > 215 && c[2] > 215 ? 1 : 0;
            }
        if (white >= 3 && TurfAround(*this, b, 3) > 0.6f)
            balls.push_back(b);
    }
    return balls;
}

// Counts distinct colours after cutting each channel to its top 4 bits, so small shading
// differences mostly fall together. That leaves 4096 keys: (18, 52, 86) is 0x12, 0x34, 0x56 and
// gives 0x135.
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
    // Pictures of different size, or empty ones, count as wholly different, which also keeps the
    // loop from reading past the other picture's data.
    if (other.width != width || other.height != height || Empty())
        return 1.0f;
    long differ = 0;
    for (size_t i = 0; i + 2 < rgb.size(); i += 3) {
        int d = std::abs(rgb[i] - other.rgb[i]) + std::abs(rgb[i + 1] - other.rgb[i + 1]) +
                std::abs(rgb[i + 2] - other.rgb[i + 2]);
        // Small changes are ignored: 8 in each channel adds up to 24 and does not count, 9 in each
        // does.
        differ += d > 24 ? 1 : 0;
    }
    return (float)differ / (float)(rgb.size() / 3);
}

// Writes a binary PPM: a short text header, then the raw RGB rows.
bool GamePicture::Save(const std::string &path) const
{
    FILE *f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    std::fprintf(f, "P6\n%d %d\n255\n", width, height);
    bool ok = std::fwrite(rgb.data(), 1, rgb.size(), f) == rgb.size();
    // fclose comes first so that the file is closed even after a short write. Its result matters
    // because buffered data may fail to reach the disk only then.
    return std::fclose(f) == 0 && ok;
}

// The display may fail to open and stay null; the methods that use it check for that. The time set
// here lets ElapsedMs work before Start, which sets it again.
GameWindow::GameWindow()
{
    display_ = XOpenDisplay(nullptr);
    startMs_ = NowMs();
}

GameWindow::~GameWindow()
{
    // A child whose exit has not been recorded is killed and then waited for, so that neither a
    // running program nor a zombie is left behind.
    if (pid_ > 0 && exitCode_ < 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (display_)
        XCloseDisplay(display_);
}

// Returns true once the fork has succeeded, which does not yet mean that the program runs.
// Failures in the child show up later as its exit code: 92 if the log cannot be opened, 91 if
// execv returns.
bool GameWindow::Start(const std::string &program, const std::vector<std::string> &args, const std::string &home,
                       const std::string &log)
{
    pid_t pid = fork();
    if (pid < 0)
        return false;
    if (pid == 0) {
        int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // _exit skips the exit handlers and stdio buffers that the child copied from the test
        // process.
        if (fd < 0)
            _exit(92);
        dup2(fd, 1);
        dup2(fd, 2);
        // Set after the fork, so only the child sees these values and the test process keeps its
        // own environment.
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
        // Appended after any options already set, separated by a colon, so those are kept: "a=1"
        // becomes "a=1:detect_leaks=0".
        setenv("ASAN_OPTIONS", (asan.empty() ? asan : asan + ":").append("detect_leaks=0").c_str(), 1);
        std::vector<char *> argv;
        argv.push_back(const_cast<char *>(program.c_str()));
        for (const std::string &a : args)
            argv.push_back(const_cast<char *>(a.c_str()));
        // execv needs a null pointer at the end of the list. The pointers refer to the caller's
        // strings, which stay alive until the program image is replaced.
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

// Polls about ten times a second until the child owns a visible window, and gives up at the
// timeout or when the child ends. Only direct children of the root window are searched, so a
// window manager that puts windows inside frames of its own would hide the game from it.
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
                // Xlib hands back 32-bit properties as an array of long, hence the cast to
                // unsigned long even where long has 64 bits.
                long owner = items ? (long)*(unsigned long *)data : -1;
                XFree(data);
                XWindowAttributes a;
                if (owner != pid_ || !XGetWindowAttributes(display_, children[i], &a) ||
                    a.map_state != IsViewable)
                    continue;
                // If the process has several visible windows, the largest one is taken.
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
    // The window is checked again at each grab because it may have been unmapped since it was
    // found; XGetImage raises an X error for a window that is not viewable.
    if (!XGetWindowAttributes(display_, window_, &a) || a.map_state != IsViewable)
        return p;
    XImage *image = XGetImage(display_, window_, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
    if (!image)
        return p;
    p.width = a.width;
    p.height = a.height;
    p.rgb.resize((size_t)p.width * p.height * 3);
    // Moves a channel down to bit 0 and scales it to 0 to 255, whatever the pixel layout of the
    // display. With mask 0xF800 the shift is 11 and the mask becomes 31, so a value of 16 gives 16
    // * 255 / 31 = 131. A zero mask returns early, as the loop would otherwise not end.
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

void GameWindow::Key(const char *name, int holdMs)
{
    if (!display_ || !window_)
        return;
    // The name is an X keysym name such as Return. An unknown name, or a key missing from the
    // keyboard map, yields code 0 and nothing is sent.
    KeyCode code = XKeysymToKeycode(display_, XStringToKeysym(name));
    if (!code)
        return;
    // No window manager hands out the focus here: give it to the game.
    XSetInputFocus(display_, window_, RevertToPointerRoot, CurrentTime);
    XTestFakeKeyEvent(display_, code, True, 0);
    // Sends the press before the sleep. Left in the buffer, it would go out together with the
    // release and the hold time would be lost.
    XFlush(display_);
    usleep((useconds_t)holdMs * 1000);
    XTestFakeKeyEvent(display_, code, False, 0);
    XFlush(display_);
    usleep(80 * 1000);
}

void GameWindow::Click(int x, int y)
{
    if (!display_ || !window_)
        return;
    int rootX = 0, rootY = 0;
    Window child = 0;
    // The coordinates are relative to the window, but the fake motion below needs root
    // coordinates.
    XTranslateCoordinates(display_, window_, DefaultRootWindow(display_), x, y, &rootX, &rootY, &child);
    XTestFakeMotionEvent(display_, -1, rootX, rootY, CurrentTime);
    XFlush(display_);
    // The pointer rests at its new place before the button goes down, which gives the game time to
    // take in the move.
    usleep(400 * 1000);
    XTestFakeButtonEvent(display_, 1, True, CurrentTime);
    XTestFakeButtonEvent(display_, 1, False, CurrentTime);
    XFlush(display_);
    usleep(80 * 1000);
}

// Asks the window to close as a window manager would, through WM_DELETE_WINDOW, so the game can
// shut down by itself. It returns at once; WaitForExit tells how the game ended.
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
    // Once the exit is recorded the child has been reaped and its number may belong to another
    // process, so nothing is sent any more.
    if (pid_ > 0 && exitCode_ < 0)
        kill(pid_, signalNumber);
}

// Returns the exit code, or -1 at the timeout with the child left running. The state is checked
// before the clock, so a timeout of 0 still notices a child that has already ended.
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
    // WNOHANG makes waitpid return 0 at once while the child is still running.
    if (waitpid(pid_, &status, WNOHANG) != pid_)
        return true;
    // The status can be collected only once, so it is kept. Death by a signal becomes 128 plus its
    // number, as in a shell: SIGKILL, 9, gives 137.
    exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    window_ = 0;
    return false;
}
