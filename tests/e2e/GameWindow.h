// The game program watched as a player sees it: started as its own process
// in a real X server, its window grabbed, keys pressed through the X test
// extension and the window closed as a window manager would.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct _XDisplay;

// A connected group of pixels: its box (x1, y1 exclusive), size and mean
// colour.
struct PictureBlob {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int pixels = 0;
    int r = 0, g = 0, b = 0;

    int Width() const { return x1 - x0; }
    int Height() const { return y1 - y0; }
    float CentreX() const { return (x0 + x1) * 0.5f; }
    float CentreY() const { return (y0 + y1) * 0.5f; }
};

// One grab of the window, 8-bit RGB per pixel.
struct GamePicture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;

    bool Empty() const { return width <= 0 || height <= 0; }
    // Fractions of the pixels in the rectangle (fractions of the picture's
    // size: x0, y0 inclusive, x1, y1 exclusive).
    float NotBlack(float x0 = 0, float y0 = 0, float x1 = 1, float y1 = 1) const;
    float Grass(float x0 = 0, float y0 = 0, float x1 = 1, float y1 = 1) const;
    // Bright green, as a badly sized video texture shows below its frame.
    float BrightGreen(float x0 = 0, float y0 = 0, float x1 = 1, float y1 = 1) const;
    // Blue as the menus' bars and buttons are drawn.
    float MenuBlue(float x0 = 0, float y0 = 0, float x1 = 1, float y1 = 1) const;
    // The bright blue of an unselected menu button.
    float ButtonBlue(float x0 = 0, float y0 = 0, float x1 = 1, float y1 = 1) const;
    // The 4-connected groups of the pixels `test` accepts.
    std::vector<PictureBlob> Blobs(bool (*test)(const GamePicture &, int x, int y)) const;
    // Upright figures on the turf (men, alone or a few together): groups of
    // pixels that are neither turf nor line white, of a man's size.
    std::vector<PictureBlob> Figures() const;
    // The groups of figures whose colours differ by more than a kit's shading:
    // how many hold at least two figures each.
    static int KitColours(const std::vector<PictureBlob> &figures);
    // White, round and ball-sized: thicker than the pitch's lines, so a ball
    // on a line still counts.
    std::vector<PictureBlob> Balls() const;
    const uint8_t *At(int x, int y) const { return rgb.data() + ((size_t)y * width + x) * 3; }
    // Colours told apart at 4 bits per channel.
    int Colours() const;
    // Fraction of pixels that differ by more than a small step from `other`
    // (1 when the sizes differ).
    float DifferenceFrom(const GamePicture &other) const;
    // Written as a binary PPM; true on success.
    bool Save(const std::string &path) const;
};

class GameWindow {
public:
    GameWindow();
    ~GameWindow();
    GameWindow(const GameWindow &) = delete;
    GameWindow &operator=(const GameWindow &) = delete;

    // 1 when an X server answers (DISPLAY set).
    bool HasDisplay() const { return display_ != nullptr; }

    // Starts `program` with `args`, its environment's folders under `home`
    // and its output into `log`. True when the process started.
    bool Start(const std::string &program, const std::vector<std::string> &args, const std::string &home,
               const std::string &log);
    // Waits for the program's top-level window; true once it is mapped.
    bool WaitForWindow(int timeoutMs);
    GamePicture Grab();
    // Presses and releases a key named by its X keysym name ("Return",
    // "Escape", "Down", ...), held down for `holdMs`.
    void Key(const char *name, int holdMs = 80);
    // Moves the pointer to (x, y) inside the window, waits a little for the
    // game to see it there, then clicks the left button (pressed and
    // released at once, as a quick click is).
    void Click(int x, int y);
    // Asks the window to close, as a window manager's close button does.
    void Close();
    void Signal(int signalNumber);
    // Waits for the process to end: its exit code (128 + signal when
    // killed), or -1 when it is still running after `timeoutMs`.
    int WaitForExit(int timeoutMs);
    // Milliseconds since the process started.
    int64_t ElapsedMs() const;
    bool Running();

private:
    _XDisplay *display_ = nullptr;
    unsigned long window_ = 0;
    int pid_ = -1;
    int exitCode_ = -1;
    int64_t startMs_ = 0;
};
