// The game program watched as a player sees it: started as its own process
// in a real X server, its window grabbed, keys pressed through the X test
// extension and the window closed as a window manager would.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct _XDisplay;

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
    // "Escape", "Down", ...).
    void Key(const char *name);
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
