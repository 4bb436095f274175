/*
 * Paints the background pictures of four launcher pages with cairo. LauncherBitmap_Create looks up
 * the page size, makes an image surface of that size, covers it with Ground and then adds the
 * figures chosen by the page id. The helpers share the one cairo context and change its colour,
 * line width and path, so each sets its own colour and widths and ends by stroking or filling,
 * which leaves an empty path for the next. Figures are placed from the right and, for the most
 * part, the bottom edge, so they follow a change of page size.
 */
#include "launcher/LauncherBitmap.h"

#include <cmath>

namespace {

struct BitmapSize {
    int id;
    int width, height;
};

// The pages' sizes in pixels (their dialog units at the dialog font's
// 1.5 x 1.625 pixels per unit).
const BitmapSize kSizes[] = {
    {LAUNCHERBITMAP_KEYBOARD_PAGE, 483, 440},
    {LAUNCHERBITMAP_JOYSTICK_PAGE, 453, 361},
    {LAUNCHERBITMAP_GRAPHICS_PAGE, 428, 244},
    {LAUNCHERBITMAP_CONTROLLERS_PAGE, 471, 267},
};

constexpr double kPi = 3.14159265358979323846;

// Takes channels from 0 to 255, while alpha already runs from 0 to 1. The low alphas used below
// let the ground shine through the figures.
void Rgb(cairo_t *cr, int r, int g, int b, double alpha = 1.0)
{
    cairo_set_source_rgba(cr, r / 255.0, g / 255.0, b / 255.0, alpha);
}

// Only builds the path; the caller strokes it. cairo joins the four quarter arcs with straight
// edges, and the new sub path stops it from drawing a line from the previous point to the first
// arc. The radius should not exceed half the shorter side.
void RoundedBox(cairo_t *cr, double x, double y, double w, double h, double r)
{
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

// The pages' ground: the page colour fading to a deeper blue, with the
// markings of a pitch seen from above in a lighter blue.
void Ground(cairo_t *cr, int w, int h)
{
    cairo_pattern_t *fade = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(fade, 0, 111 / 255.0, 163 / 255.0, 210 / 255.0);
    cairo_pattern_add_color_stop_rgb(fade, 1, 83 / 255.0, 103 / 255.0, 194 / 255.0);
    cairo_set_source(cr, fade);
    cairo_paint(cr);
    // The context holds its own reference to the pattern, so this one can be dropped right after
    // painting.
    cairo_pattern_destroy(fade);

    Rgb(cr, 255, 255, 255, 0.22);
    cairo_set_line_width(cr, 2);
    // The markings scale with the page inside an 8 pixel margin. On the 483 x 440 page the field
    // is 467 x 424, so the centre circle has a radius of 84.8.
    double m = 8, pw = w - 2 * m, ph = h - 2 * m;
    cairo_rectangle(cr, m, m, pw, ph);
    cairo_move_to(cr, w / 2.0, m);
    cairo_line_to(cr, w / 2.0, h - m);
    // Stroking also clears the path; otherwise the circle's arc would be joined to the end of the
    // halfway line.
    cairo_stroke(cr);
    cairo_arc(cr, w / 2.0, h / 2.0, ph / 5, 0, 2 * kPi);
    cairo_stroke(cr);
    cairo_rectangle(cr, m, h / 2.0 - ph / 4, pw / 8, ph / 2);
    cairo_rectangle(cr, w - m - pw / 8, h / 2.0 - ph / 4, pw / 8, ph / 2);
    cairo_stroke(cr);
    cairo_arc(cr, w / 2.0, h / 2.0, 3, 0, 2 * kPi);
    cairo_fill(cr);
}

// A game pad's outline: body, grips, cross, two sticks and four buttons.
void Pad(cairo_t *cr, double cx, double cy, double size)
{
    // All measures below are for a pad 100 units wide. Size 64 gives s = 0.64, so the body is 64
    // by 25.6 pixels and the lines are 1.92 wide.
    double s = size / 100.0;
    Rgb(cr, 255, 255, 255, 0.30);
    cairo_set_line_width(cr, 3 * s);
    RoundedBox(cr, cx - 50 * s, cy - 22 * s, 100 * s, 40 * s, 16 * s);
    cairo_stroke(cr);
    cairo_arc(cr, cx - 36 * s, cy + 22 * s, 14 * s, 0, 2 * kPi);
    cairo_stroke(cr);
    cairo_arc(cr, cx + 36 * s, cy + 22 * s, 14 * s, 0, 2 * kPi);
    cairo_stroke(cr);
    // The cross.
    cairo_rectangle(cr, cx - 38 * s, cy - 6 * s, 16 * s, 5 * s);
    // Both bars are centred on (-30, -3.5). They are filled in one call, so the translucent white
    // is laid down once where they overlap and the middle is not brighter.
    cairo_rectangle(cr, cx - 32.5 * s, cy - 11.5 * s, 5 * s, 16 * s);
    cairo_fill(cr);
    // The sticks.
    cairo_arc(cr, cx - 12 * s, cy + 8 * s, 6 * s, 0, 2 * kPi);
    cairo_stroke(cr);
    cairo_arc(cr, cx + 12 * s, cy + 8 * s, 6 * s, 0, 2 * kPi);
    cairo_stroke(cr);
    // The four buttons.
    const double buttons[4][2] = {{30, -11}, {38, -3}, {22, -3}, {30, 5}};
    // Four dots at a distance of 8 units around (30, -3), which mirrors the cross on the other
    // side.
    for (const auto &b : buttons) {
        cairo_arc(cr, cx + b[0] * s, cy + b[1] * s, 3.5 * s, 0, 2 * kPi);
        cairo_fill(cr);
    }
}

// A block of key caps with the four arrows below it.
void Keys(cairo_t *cr, double x, double y, double cap)
{
    Rgb(cr, 255, 255, 255, 0.28);
    cairo_set_line_width(cr, 2);
    double step = cap * 1.2;
    // Each row moves right by 0.3 of a cap, like the stagger of a real keyboard. For a cap of 18
    // the step is 21.6, the stagger 5.4 and the block 115.2 wide.
    for (int row = 0; row < 3; row++) {
        for (int col = 0; col < 5; col++) {
            RoundedBox(cr, x + col * step + row * cap * 0.3, y + row * step, cap, cap, cap * 0.15);
            cairo_stroke(cr);
        }
    }
    // Leaves a gap of 0.4 cap under the rows. With cap 18 the upper arrow key starts at y + 72 and
    // the lower three at y + 93.6, ending at y + 111.6, which fits the 150 pixels the keyboard
    // page gives.
    double ay = y + 3 * step + cap * 0.4, ax = x + step;
    RoundedBox(cr, ax + step, ay, cap, cap, cap * 0.15);
    for (int col = 0; col < 3; col++)
        RoundedBox(cr, ax + col * step, ay + step, cap, cap, cap * 0.15);
    cairo_stroke(cr);
    // The arrow marks.
    double mx = ax + step + cap / 2, my = ay + cap / 2;
    // A triangle pointing up, drawn only in the upper key; the other three stay blank.
    cairo_move_to(cr, mx, my - cap * 0.25);
    cairo_line_to(cr, mx + cap * 0.2, my + cap * 0.15);
    cairo_line_to(cr, mx - cap * 0.2, my + cap * 0.15);
    cairo_close_path(cr);
    cairo_fill(cr);
}

// A ball: a circle with the pentagon in its middle.
void Ball(cairo_t *cr, double cx, double cy, double r)
{
    Rgb(cr, 255, 255, 255, 0.30);
    cairo_set_line_width(cr, 2);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    cairo_stroke(cr);
    for (int i = 0; i < 5; i++) {
        // Starts at -90 degrees, the top since y grows downwards, and goes on in steps of 72. The
        // corners lie at 0.4 of the radius, 8.8 pixels for a ball of 22.
        double a = -kPi / 2 + i * 2 * kPi / 5;
        double px = cx + std::cos(a) * r * 0.4, py = cy + std::sin(a) * r * 0.4;
        if (i == 0)
            cairo_move_to(cr, px, py);
        else
            cairo_line_to(cr, px, py);
    }
    cairo_close_path(cr);
    cairo_fill(cr);
}

// A monitor on its stand, a pitch on its screen.
void Screen(cairo_t *cr, double cx, double cy, double width)
{
    // Only the height follows the width: 76 gives 47.12. The 10 pixel frame and the stand are
    // fixed, so a width near 32 or less would leave no room for the pitch.
    double h = width * 0.62;
    Rgb(cr, 255, 255, 255, 0.30);
    cairo_set_line_width(cr, 3);
    RoundedBox(cr, cx - width / 2, cy - h / 2, width, h, 6);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 1.5);
    double m = 10, iw = width - 2 * m, ih = h - 2 * m;
    cairo_rectangle(cr, cx - iw / 2, cy - ih / 2, iw, ih);
    cairo_move_to(cr, cx, cy - ih / 2);
    cairo_line_to(cr, cx, cy + ih / 2);
    cairo_stroke(cr);
    cairo_arc(cr, cx, cy, ih / 5, 0, 2 * kPi);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 3);
    cairo_move_to(cr, cx, cy + h / 2);
    cairo_line_to(cr, cx, cy + h / 2 + 10);
    cairo_move_to(cr, cx - 22, cy + h / 2 + 10);
    cairo_line_to(cr, cx + 22, cy + h / 2 + 10);
    cairo_stroke(cr);
}

} // namespace

// The outputs are written only for a known id; for others they keep what the caller put in. Both
// pointers must be valid.
int LauncherBitmap_GetSize(int id, int *width, int *height)
{
    for (const BitmapSize &s : kSizes) {
        if (s.id == id) {
            *width = s.width;
            *height = s.height;
            return 1;
        }
    }
    return 0;
}

cairo_surface_t *LauncherBitmap_Create(int id)
{
    int w = 0, h = 0;
    if (!LauncherBitmap_GetSize(id, &w, &h))
        return nullptr;
    cairo_surface_t *surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    // cairo reports a failure through an error surface and not through null, so the status has to
    // be tested; destroying such a surface is allowed.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    cairo_t *cr = cairo_create(surface);
    // Comes first because it paints the whole surface; drawn later it would cover the figures.
    Ground(cr, w, h);
    switch (id) {
    case LAUNCHERBITMAP_CONTROLLERS_PAGE:
        // A pad and a ball in the corner below the lists.
        Pad(cr, w - 60, h - 34, 64);
        Ball(cr, w - 130, h - 30, 14);
        break;
    case LAUNCHERBITMAP_KEYBOARD_PAGE: Keys(cr, w - 150, h - 150, 18); break;
    case LAUNCHERBITMAP_JOYSTICK_PAGE:
        Pad(cr, w - 90, h - 80, 120);
        Ball(cr, w - 60, 48, 22);
        break;
    case LAUNCHERBITMAP_GRAPHICS_PAGE: Screen(cr, w - 70, 118, 76); break;
    default: break;
    }
    // Destroying the context gives up only its own reference to the surface. The flush then
    // completes pending drawing, so the caller may read the pixels directly.
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    return surface;
}
