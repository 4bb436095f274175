/*
 * Draws a labelled picture of a pad, with callouts for its controls, and answers where those
 * callouts lie. Load fills the callouts from the pad's own pictures or, when it offers none, from
 * its plain counts, which are then laid out as a grid of names and texts. Layout and scaling wait
 * until something needs them: EnsureLayout renews a stale grid, and PrepareView builds and caches
 * a view's scaled picture. Setters drop or mark stale what they affect, and DrawView paints the
 * current view for both the context and the texture output.
 */
#include "launcher/DeviceImage.h"

#include "Core/graphics/Graphics.h"
#include "Core/graphics/Texture.h"
#include "platform/gpu/GpuDevice.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Left and top inset of the first grid cell; LayoutGrid also takes it off the width before it
// counts columns.
constexpr int kGridMargin = 20;
constexpr int kCutChars = 15;            // grid texts longer than this are cut ...
constexpr int kWidestChars = 20;         // ... and no column is wider than this many average characters
constexpr int kDefaultWidth = 400, kDefaultHeight = 300;
constexpr int32_t kMaxViews = 64;        // a pad's description is outside data
// Bounds both the entry list and the sum of axes, buttons and hats, and so the memory that Load
// reserves.
constexpr int32_t kMaxEntries = 4096;
constexpr int32_t kMaxPicture = 1024;    // pictures load into a 1024 x 1024 surface

// Indexed by the axis slot the pad reports, not by the running number of the axis, so a pad with
// few axes still gets the right names.
const char *const kAxisNames[INPUT_PAD_MAX_AXES] = {"X Axis",     "Y Axis",     "Z Axis", "X Rotation",
                                                    "Y Rotation", "Z Rotation", "Slider", "Slider"};

// Copies at most keep characters and at most size - 1, whichever is less, and always terminates. A
// null text gives an empty string. size must be at least 1, or size - 1 wraps around.
void CopyText(char *out, size_t size, const char *text, size_t keep)
{
    size_t n = text ? strnlen(text, keep) : 0;
    if (n >= size)
        n = size - 1;
    std::memcpy(out, text ? text : "", n);
    out[n] = '\0';
}

// Linear search in insertion order; null when the id is unknown. The pointer refers into the
// callouts vector and stays good only while that vector does not reallocate.
DeviceImageCallout *Find(DeviceImage *image, uint32_t id)
{
    for (DeviceImageCallout &c : image->callouts) {
        if (c.id == id)
            return &c;
    }
    return nullptr;
}

// Shares the search above; the cast is harmless because Find changes nothing and the result is
// const again.
const DeviceImageCallout *Find(const DeviceImage *image, uint32_t id)
{
    return Find(const_cast<DeviceImage *>(image), id);
}

// Refusing to grow past calloutCapacity keeps the vector inside the storage Load reserved, so
// pointers from Find survive later additions. viewCount must be set before the call, since each
// callout gets one view record per view.
DeviceImageCallout *AddCallout(DeviceImage *image, uint32_t id, const char *name)
{
    if (image->callouts.size() >= image->calloutCapacity)
        return nullptr;
    image->callouts.emplace_back();
    DeviceImageCallout &c = image->callouts.back();
    c.id = id;
    // Placeholder text shown until SetCalloutText gives the control a meaning.
    CopyText(c.text, sizeof(c.text), "_ _ _", DEVICEIMAGE_TEXT_KEPT);
    CopyText(c.name, sizeof(c.name), name, DEVICEIMAGE_TEXT_KEPT);
    c.colour = DEVICEIMAGE_COLOUR;
    c.highlightColour = DEVICEIMAGE_HIGHLIGHT;
    c.state = 0;
    c.views.assign((size_t)std::max(image->viewCount, 1), DeviceImageCalloutView{});
    return &c;
}

// Releases the cached pictures but keeps the slots, now null. A null slot is what tells
// PrepareView to build the view again, so this is how the setters force a rescale.
void FreeBitmaps(DeviceImage *image)
{
    for (cairo_surface_t *&s : image->viewBitmaps) {
        if (s)
            cairo_surface_destroy(s);
        s = nullptr;
    }
    for (DeviceImageCallout &c : image->callouts) {
        for (DeviceImageCalloutView &v : c.views) {
            if (v.overlayBitmap)
                cairo_surface_destroy(v.overlayBitmap);
            v.overlayBitmap = nullptr;
        }
    }
}

// Works in 64 bits because the edges come from the pad's description and their differences or
// product may not fit in 32. An empty or inverted box gives 0, which callers read as "no box"; a
// huge one is capped at INT32_MAX.
int32_t Area(const DeviceImageRect &r)
{
    int64_t w = (int64_t)r.right - r.left, h = (int64_t)r.bottom - r.top;
    return w > 0 && h > 0 ? (int32_t)std::min<int64_t>(w * h, INT32_MAX) : 0;
}

// Left and top edges belong to the box, right and bottom do not, so boxes that touch never both
// claim a point.
bool Contains(const DeviceImageRect &r, int32_t x, int32_t y)
{
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

// Red sits in the lowest byte here: 0x0000FF is pure red. Callout colours use this order while the
// background uses the ARGB order of SetArgb, so the two setters must not be swapped.
void SetColourRef(cairo_t *cr, uint32_t colour)
{
    cairo_set_source_rgb(cr, (colour & 0xFF) / 255.0, ((colour >> 8) & 0xFF) / 255.0, ((colour >> 16) & 0xFF) / 255.0);
}

// Alpha is the top byte and red comes next, so 0x80FF0000 is half-transparent red.
void SetArgb(cairo_t *cr, uint32_t argb)
{
    cairo_set_source_rgba(cr, ((argb >> 16) & 0xFF) / 255.0, ((argb >> 8) & 0xFF) / 255.0, (argb & 0xFF) / 255.0,
                          ((argb >> 24) & 0xFF) / 255.0);
}

// A layout of the text in the image's font (or the full-text box's font).
PangoLayout *MakeLayout(cairo_t *cr, const PangoFontDescription *font, const char *latin1)
{
    PangoLayout *layout = pango_cairo_create_layout(cr);
    pango_layout_set_font_description(layout, font);
    // Pango takes UTF-8 while the stored texts are treated as Latin-1, so a byte such as 0xE9
    // becomes two bytes here. A failed conversion yields an empty layout. The caller must unref
    // the returned layout.
    gchar *utf8 = g_convert(latin1, -1, "UTF-8", "ISO-8859-1", nullptr, nullptr, nullptr);
    pango_layout_set_text(layout, utf8 ? utf8 : "", -1);
    g_free(utf8);
    return layout;
}

void TextSize(cairo_t *cr, const PangoFontDescription *font, const char *latin1, int *w, int *h)
{
    PangoLayout *layout = MakeLayout(cr, font, latin1);
    pango_layout_get_pixel_size(layout, w, h);
    g_object_unref(layout);
}

// A text cut to 15 characters and "..." when longer (grid measuring).
void Cut(const char *text, char *out, size_t size)
{
    // A 16-character text becomes 15 characters and three dots, 18 in all. Capping what is
    // measured keeps one long text from widening its whole column; the drawing later fits the full
    // text to the box by itself.
    size_t n = std::strlen(text);
    if (n <= (size_t)kCutChars)
        std::snprintf(out, size, "%s", text);
    else
        std::snprintf(out, size, "%.*s...", kCutChars, text);
}

// A scratch context for measuring text.
struct Measure {
    // The surface is declared before the context because members are initialised in order and the
    // context is created on it.
    cairo_surface_t *surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t *cr = cairo_create(surface);
    ~Measure()
    {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
};

// Both derived modes assume a 4:3 grid: a width of 640 gives a height of 480, and a height of 300
// gives a width of 400. The floor of 1 keeps zero or negative sizes away from surface creation.
void GridSize(const DeviceImage *image, int32_t *w, int32_t *h)
{
    switch (image->sizeMode) {
    case DEVICEIMAGE_SIZE_EXACT: *w = image->outputWidth; *h = image->outputHeight; break;
    case DEVICEIMAGE_SIZE_WIDTH: *w = image->outputWidth; *h = (int32_t)(image->outputWidth * 0.75); break;
    case DEVICEIMAGE_SIZE_HEIGHT: *h = image->outputHeight; *w = image->outputHeight * 4 / 3; break;
    default: *w = kDefaultWidth; *h = kDefaultHeight; break;
    }
    *w = std::max(*w, 1);
    *h = std::max(*h, 1);
}

// Measures the visible callouts, derives one cell size for all of them, then fills the views
// column by column. It rewrites viewCount, each callout's view records and possibly currentView,
// so it has to run before any of these is read; EnsureLayout sees to that.
void LayoutGrid(DeviceImage *image)
{
    Measure m;
    int nameW = 0, textW = 0, lineH = 0;
    int visible = 0;
    for (const DeviceImageCallout &c : image->callouts) {
        if (c.state & DEVICEIMAGE_HIDDEN)
            continue;
        visible++;
        char cut[DEVICEIMAGE_TEXT + 4];
        int w = 0, h = 0;
        Cut(c.name, cut, sizeof(cut));
        TextSize(m.cr, image->font, cut, &w, &h);
        nameW = std::max(nameW, w);
        lineH = std::max(lineH, h);
        Cut(c.text, cut, sizeof(cut));
        TextSize(m.cr, image->font, cut, &w, &h);
        textW = std::max(textW, w);
        lineH = std::max(lineH, h);
    }
    PangoContext *context = pango_cairo_create_context(m.cr);
    PangoFontMetrics *metrics = pango_context_get_metrics(context, image->font, nullptr);
    int average = PANGO_PIXELS(pango_font_metrics_get_approximate_char_width(metrics));
    pango_font_metrics_unref(metrics);
    g_object_unref(context);
    // The measured widths are capped by the font's average character width, so a run of wide
    // letters cannot stretch the columns without limit.
    nameW = std::min(nameW, kWidestChars * average);
    textW = std::min(textW, kWidestChars * average);

    int32_t width, height;
    GridSize(image, &width, &height);
    // The 30 is 10 between name and text plus 20 before the next column. It also keeps the cell
    // above zero when nothing is visible. With a name width of 80 and a text width of 60 the cell
    // is 170, and a 400-wide grid holds (400 - 20) / 170 = 2 columns.
    int cell = nameW + textW + 30;
    int columns = std::max((width - kGridMargin) / cell, 1);
    // With a line height of 18 each row takes 28, so a height of 300 gives 260 / 28 = 9 rows. At
    // least one row and one column are kept however small the output is, which also keeps the
    // divisions below away from zero.
    int rows = std::max((height - 40) / (lineH + 10), 1);
    image->viewCount = std::max(visible / (columns * rows), 1);
    // Overwriting the slots loses no surface: PrepareView, which fills them, is called only for
    // picture layouts.
    image->viewBitmaps.assign((size_t)image->viewCount, nullptr);
    // A new text or size can leave fewer views than before, so the current view must be brought
    // back into range.
    if (image->currentView >= image->viewCount)
        image->currentView = 0;

    int index = 0;
    for (DeviceImageCallout &c : image->callouts) {
        // Hidden callouts get fresh records too, before they are skipped, so that indexing any
        // callout by the current view stays within its vector.
        c.views.assign((size_t)image->viewCount, DeviceImageCalloutView{});
        if (c.state & DEVICEIMAGE_HIDDEN)
            continue;
        int view = index / (columns * rows);
        int at = index % (columns * rows);
        index++;
        // Callouts past the last full view get no box.
        if (view >= image->viewCount)
            continue;
        // Cells run down a column first. With 9 rows, a cell width of 170 and a line height of 18,
        // position 10 falls in column 1, row 1, at x = 20 + 170 = 190 and y = 20 + 28 = 48.
        int x = kGridMargin + (at / rows) * cell;
        int y = kGridMargin + (at % rows) * (lineH + 10);
        DeviceImageCalloutView &v = c.views[(size_t)view];
        v.nameRect = {x, y, x + nameW, y + lineH};
        v.calloutRect = {x + nameW + 10, y, x + nameW + 10 + textW, y + lineH};
        // Grid boxes are computed at output size already, so the scaled box equals the plain one
        // and hit tests can read the same field in both layouts.
        v.scaledCalloutRect = v.calloutRect;
        v.textAlign = INPUT_IMAGE_ALIGN_BOTTOM;
    }
    image->layoutDirty = 0;
}

// Every reader of viewCount, currentView or grid boxes calls this first. Picture layouts pass
// straight through, whatever layoutDirty says, because their boxes come from the pad.
void EnsureLayout(DeviceImage *image)
{
    if (image->customLayout && image->layoutDirty)
        LayoutGrid(image);
}

// The view's picture at its own size: null when it cannot be read.
cairo_surface_t *LoadPicture(const char *path)
{
    if (!path || !path[0])
        return nullptr;
    // Cairo hands back an error surface rather than null when the read fails, so the status must
    // be checked and the surface destroyed on that path as well. The status test comes first, so
    // the size is only asked of a good surface.
    cairo_surface_t *s = cairo_image_surface_create_from_png(path);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS || cairo_image_surface_get_width(s) > kMaxPicture ||
        cairo_image_surface_get_height(s) > kMaxPicture) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    return s;
}

int32_t Round(double v) { return (int32_t)std::lround(v); }

// Scales the four edges rather than a corner and a size, so boxes that share an edge still share
// it after rounding.
DeviceImageRect Scale(const DeviceImageRect &r, double sx, double sy)
{
    return {Round(r.left * sx), Round(r.top * sy), Round(r.right * sx), Round(r.bottom * sy)};
}

// The view's base size: its picture, enlarged to cover every callout box.
void BaseSize(DeviceImage *image, int view, cairo_surface_t *picture, int32_t *w, int32_t *h)
{
    *w = picture ? cairo_image_surface_get_width(picture) : 0;
    *h = picture ? cairo_image_surface_get_height(picture) : 0;
    // A callout may lie beyond the picture or have no picture behind it; growing the base size
    // keeps such boxes inside the output. The floor of 1 afterwards protects the divisions by the
    // base size in PictureSize and PrepareView.
    for (const DeviceImageCallout &c : image->callouts) {
        const DeviceImageRect &r = c.views[(size_t)view].calloutRect;
        *w = std::max(*w, r.right);
        *h = std::max(*h, r.bottom);
    }
    *w = std::max(*w, 1);
    *h = std::max(*h, 1);
}

// In the width and height modes the other side follows the view's own proportions: a 640 x 480
// base at width 320 gives 320 * 480 / 640 = 240. Exact mode may distort the picture, since both
// sides are taken as given. The result is held between 1 and 4096 per side.
void PictureSize(const DeviceImage *image, int32_t baseW, int32_t baseH, int32_t *w, int32_t *h)
{
    switch (image->sizeMode) {
    case DEVICEIMAGE_SIZE_EXACT: *w = image->outputWidth; *h = image->outputHeight; break;
    case DEVICEIMAGE_SIZE_WIDTH: *w = image->outputWidth; *h = Round((double)image->outputWidth * baseH / baseW); break;
    case DEVICEIMAGE_SIZE_HEIGHT: *h = image->outputHeight; *w = Round((double)image->outputHeight * baseW / baseH); break;
    default: *w = baseW; *h = baseH; break;
    }
    *w = std::clamp(*w, 1, 4 * kMaxPicture);
    *h = std::clamp(*h, 1, 4 * kMaxPicture);
}

// Scales a picture (or none) onto a new surface over the background colour.
cairo_surface_t *Resample(cairo_surface_t *picture, int32_t w, int32_t h, uint32_t background, bool fill)
{
    cairo_surface_t *out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t *cr = cairo_create(out);
    // The SOURCE operator replaces pixels instead of blending, so the background's own alpha
    // reaches the surface. Without fill the new surface stays transparent, which overlays need to
    // show the picture beneath them. The caller owns the result.
    if (fill) {
        SetArgb(cr, background);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_paint(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    }
    if (picture) {
        cairo_scale(cr, (double)w / cairo_image_surface_get_width(picture),
                    (double)h / cairo_image_surface_get_height(picture));
        cairo_set_source_surface(cr, picture, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_paint(cr);
    }
    cairo_destroy(cr);
    return out;
}

// First use of a view: its picture and overlays at the output size, the
// callouts' boxes and lines scaled to it.
cairo_surface_t *PrepareView(DeviceImage *image, int view)
{
    // The cached bitmap stands for the whole preparation: while it exists, the scaled boxes and
    // lines are current as well. Whatever changes the size or the background must call
    // FreeBitmaps. The image owns the returned surface, so callers must not destroy it.
    if (image->viewBitmaps[(size_t)view])
        return image->viewBitmaps[(size_t)view];
    // Only picture layouts fill viewPicturePaths, so this function must not be reached for a grid.
    const std::vector<char> &path = image->viewPicturePaths[(size_t)view];
    cairo_surface_t *picture = LoadPicture(path.empty() ? nullptr : path.data());
    int32_t baseW, baseH, w, h;
    BaseSize(image, view, picture, &baseW, &baseH);
    PictureSize(image, baseW, baseH, &w, &h);
    // Taken from the size after clamping, so boxes and lines match the bitmap really made. A base
    // of 800 x 600 drawn at 400 x 300 gives 0.5 for both, and a box edge at 101 lands on 51.
    double sx = (double)w / baseW, sy = (double)h / baseH;
    for (DeviceImageCallout &c : image->callouts) {
        DeviceImageCalloutView &v = c.views[(size_t)view];
        // The scaled values are always derived from the unscaled ones, never from earlier scaled
        // ones, so repeated size changes do not pile up rounding errors.
        v.scaledCalloutRect = Scale(v.calloutRect, sx, sy);
        v.scaledOverlayRect = Scale(v.overlayRect, sx, sy);
        for (uint32_t p = 0; p < v.pointCount; p++) {
            v.scaledLinePoints[p][0] = Round(v.linePoints[p][0] * sx);
            v.scaledLinePoints[p][1] = Round(v.linePoints[p][1] * sy);
        }
        if (v.overlayBitmap) {
            cairo_surface_destroy(v.overlayBitmap);
            v.overlayBitmap = nullptr;
        }
        int32_t ow = v.scaledOverlayRect.right - v.scaledOverlayRect.left;
        int32_t oh = v.scaledOverlayRect.bottom - v.scaledOverlayRect.top;
        // Overlay boxes come from the pad's description, so empty and oversized ones are turned
        // away before a surface is made. An overlay that cannot be loaded stays null, and DrawView
        // then leaves out the highlight picture.
        if (v.overlayPath[0] && ow > 0 && oh > 0 && ow <= 4 * kMaxPicture && oh <= 4 * kMaxPicture) {
            if (cairo_surface_t *overlay = LoadPicture(v.overlayPath)) {
                v.overlayBitmap = Resample(overlay, ow, oh, 0, false);
                cairo_surface_destroy(overlay);
            }
        }
    }
    // Without a picture the view is still made, as plain background large enough for the callouts.
    cairo_surface_t *bitmap = Resample(picture, w, h, image->backgroundColour, true);
    if (picture)
        cairo_surface_destroy(picture);
    image->viewBitmaps[(size_t)view] = bitmap;
    return bitmap;
}

// The callout's text fitted in its box with an end ellipsis.
PangoLayout *FittedText(cairo_t *cr, const PangoFontDescription *font, const char *text, const DeviceImageRect &box,
                        uint32_t align)
{
    PangoLayout *layout = MakeLayout(cr, font, text);
    // Pango measures in units of 1/PANGO_SCALE pixel and treats a negative width as no limit,
    // hence the floor of one pixel: an inverted box must not switch the ellipsis off.
    pango_layout_set_width(layout, std::max(box.right - box.left, 1) * PANGO_SCALE);
    pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
    // The alignment acts within the width set above, so right-aligned text is shifted by Pango
    // itself and TextOrigin can return the left edge in both cases.
    pango_layout_set_alignment(layout, align & INPUT_IMAGE_ALIGN_RIGHT ? PANGO_ALIGN_RIGHT : PANGO_ALIGN_LEFT);
    return layout;
}

// Moves to where the fitted text starts inside its box.
void TextOrigin(PangoLayout *layout, const DeviceImageRect &box, uint32_t align, double *x, double *y)
{
    // Only the vertical place depends on the alignment: a text 18 high in a box from 40 to 70
    // starts at 52 when bottom-aligned, else at 40.
    int w = 0, h = 0;
    pango_layout_get_pixel_size(layout, &w, &h);
    *x = box.left;
    *y = align & INPUT_IMAGE_ALIGN_BOTTOM ? box.bottom - h : box.top;
}

// Unlike the overload above, this one only asks whether the whole text is wider than the box, that
// is, whether FittedText had to shorten it.
bool Cut(cairo_t *cr, const PangoFontDescription *font, const char *text, const DeviceImageRect &box)
{
    int w = 0, h = 0;
    TextSize(cr, font, text, &w, &h);
    return w > box.right - box.left;
}

// The whole text in a small box above the callout box, kept inside the picture.
void FullTextBox(cairo_t *cr, const DeviceImageCallout &c, const DeviceImageRect &box, uint32_t background,
                 int32_t width, int32_t height, bool mask)
{
    PangoFontDescription *small = pango_font_description_from_string("Sans");
    pango_font_description_set_absolute_size(small, 8 * PANGO_SCALE);
    PangoLayout *layout = MakeLayout(cr, small, c.text);
    int w = 0, h = 0;
    pango_layout_get_pixel_size(layout, &w, &h);
    // Two pixels of padding on each side; the text is placed at the same offset below.
    int bw = w + 4, bh = h + 4;
    int x = box.left, y = box.top - bh;
    // Without room above, the box goes below the callout, but no lower than the picture's bottom
    // edge allows. A callout top of 10 with a box height of 14 gives -4, so the bottom edge is
    // used instead.
    if (y < 0)
        y = std::min(box.bottom, height - bh);
    if (x + bw > width)
        x = width - bw;
    // These come last on purpose: a text too large for the picture then starts at its left or top
    // edge and loses its end, not its beginning.
    x = std::max(x, 0);
    y = std::max(y, 0);
    // The half-pixel offset centres the one-pixel outline on whole pixels; the size is one less so
    // that the outline stays within bw by bh.
    cairo_rectangle(cr, x + 0.5, y + 0.5, bw - 1, bh - 1);
    if (mask)
        cairo_set_source_rgb(cr, 1, 1, 1);
    else
        SetColourRef(cr, c.colour);
    // The path is kept for the outline. On the mask fill, outline and text are all white, which
    // marks the whole small box as covered.
    cairo_fill_preserve(cr);
    if (!mask)
        SetColourRef(cr, c.highlightColour);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // Text in the background colour over a fill in the callout colour gives the inverse look.
    // Alpha is forced on, because a transparent background would make the text invisible.
    if (mask)
        cairo_set_source_rgb(cr, 1, 1, 1);
    else
        SetArgb(cr, background | 0xFF000000u);
    cairo_move_to(cr, x + 2, y + 2);
    pango_cairo_show_layout(cr, layout);
    g_object_unref(layout);
    pango_font_description_free(small);
}

// The callouts' lines and texts (in white on the mask).
void DrawCallouts(DeviceImage *image, cairo_t *cr, int view, int32_t width, int32_t height, bool mask)
{
    // Outlines must cover what lies beneath them, so the background's alpha is replaced by full
    // opacity for strokes.
    const uint32_t bg = image->backgroundColour | 0xFF000000u;
    // Picks the colour for every stroke of this function. On the mask everything is white,
    // outlines included, so the coverage matches the pixels the normal drawing touches.
    auto pen = [&](uint32_t colourRef, bool background) {
        if (mask)
            cairo_set_source_rgb(cr, 1, 1, 1);
        else if (background)
            SetArgb(cr, bg);
        else
            SetColourRef(cr, colourRef);
    };
    // The lines of all callouts are drawn before any text, so that no line crosses a neighbour's
    // label. The grid has no lines.
    if (!image->customLayout) {
        for (const DeviceImageCallout &c : image->callouts) {
            if (c.state & DEVICEIMAGE_HIDDEN)
                continue;
            const DeviceImageCalloutView &v = c.views[(size_t)view];
            if (v.pointCount < 1)
                continue;
            uint32_t colour = c.state & DEVICEIMAGE_HIGHLIGHTED ? c.highlightColour : c.colour;
            // A 3-wide stroke in the background colour goes first and a 1-wide one in the callout
            // colour on top, which leaves a border that separates the line from the picture.
            for (int pass = 0; pass < 2; pass++) {
                cairo_set_line_width(cr, pass == 0 ? 3 : 1);
                pen(colour, pass == 0);
                cairo_move_to(cr, v.scaledLinePoints[0][0] + 0.5, v.scaledLinePoints[0][1] + 0.5);
                for (uint32_t p = 1; p < v.pointCount; p++)
                    cairo_line_to(cr, v.scaledLinePoints[p][0] + 0.5, v.scaledLinePoints[p][1] + 0.5);
                cairo_stroke(cr);
            }
            if (v.pointCount >= 2) {
                const int32_t *a = v.scaledLinePoints[v.pointCount - 2];
                const int32_t *b = v.scaledLinePoints[v.pointCount - 1];
                // A mark across the end of a straight last segment.
                if (a[1] == b[1] || a[0] == b[0]) {
                    cairo_set_line_width(cr, 2);
                    pen(colour, false);
                    // The mark stands at right angles to the segment: a horizontal end at y = 50
                    // gets a vertical stroke from 47 to 54. A slanted last segment gets none.
                    if (a[1] == b[1]) {
                        cairo_move_to(cr, b[0], b[1] - 3);
                        cairo_line_to(cr, b[0], b[1] + 4);
                    } else {
                        cairo_move_to(cr, b[0] - 3, b[1]);
                        cairo_line_to(cr, b[0] + 4, b[1]);
                    }
                    cairo_stroke(cr);
                }
            }
        }
    }
    for (const DeviceImageCallout &c : image->callouts) {
        if (c.state & DEVICEIMAGE_HIDDEN)
            continue;
        const DeviceImageCalloutView &v = c.views[(size_t)view];
        const DeviceImageRect &box = v.scaledCalloutRect;
        // Also passes over grid callouts that belong to another view, as they have a box only in
        // their own.
        if (Area(box) == 0)
            continue;
        uint32_t colour = c.state & DEVICEIMAGE_HIGHLIGHTED ? c.highlightColour : c.colour;
        if (image->customLayout) {
            // Names are right-aligned so that they end next to their texts. They keep the plain
            // colour even when highlighted; only the text changes.
            PangoLayout *name = FittedText(cr, image->font, c.name, v.nameRect, INPUT_IMAGE_ALIGN_RIGHT);
            pen(c.colour, false);
            cairo_move_to(cr, v.nameRect.left, v.nameRect.top);
            pango_cairo_show_layout(cr, name);
            g_object_unref(name);
            PangoLayout *text = FittedText(cr, image->font, c.text, box, v.textAlign);
            double x, y;
            TextOrigin(text, box, v.textAlign, &x, &y);
            pen(colour, false);
            cairo_move_to(cr, x, y);
            pango_cairo_show_layout(cr, text);
            g_object_unref(text);
        } else {
            PangoLayout *text = FittedText(cr, image->font, c.text, box, v.textAlign);
            double x, y;
            TextOrigin(text, box, v.textAlign, &x, &y);
            // An outline in the background colour, then the text.
            for (int dy = -1; dy <= 1; dy++) {
                for (int dx = -1; dx <= 1; dx++) {
                    pen(colour, true);
                    cairo_move_to(cr, x + dx, y + dy);
                    pango_cairo_show_layout(cr, text);
                }
            }
            pen(colour, false);
            cairo_move_to(cr, x, y);
            pango_cairo_show_layout(cr, text);
            g_object_unref(text);
        }
        // The flag asks for the box, but it appears only when the text does not fit, as otherwise
        // the label already shows everything.
        if ((c.state & DEVICEIMAGE_FULL_TEXT_BOX) && Cut(cr, image->font, c.text, box))
            FullTextBox(cr, c, box, image->backgroundColour, width, height, mask);
    }
}

} // namespace

// ---- loading -------------------------------------------------------------------

void DeviceImage_Free(DeviceImage *image)
{
    // Must come before the clears below: the surfaces are plain pointers held in the callouts and
    // view slots, and would be lost with them.
    FreeBitmaps(image);
    image->callouts.clear();
    image->callouts.shrink_to_fit();
    image->calloutCapacity = 0;
    image->viewPicturePaths.clear();
    image->viewBitmaps.clear();
    if (image->font)
        pango_font_description_free(image->font);
    // Cleared pointers and emptied vectors make a second call harmless, which matters because
    // Load, its failure paths and the destructor all call this.
    image->font = nullptr;
    image->loaded = 0;
    image->customLayout = 0;
    // Starts stale, so the first reader of a grid runs the layout.
    image->layoutDirty = 1;
    image->currentView = 0;
    image->viewCount = 0;
    image->backgroundColour = DEVICEIMAGE_BACKGROUND;
    image->outputWidth = image->outputHeight = 0;
    image->sizeMode = DEVICEIMAGE_SIZE_DEFAULT;
}

DeviceImage::~DeviceImage() { DeviceImage_Free(this); }

int32_t DeviceImage_Load(DeviceImage *image, InputPad *device)
{
    // The old content goes first, so the image ends up empty and not loaded whenever this function
    // fails. The output size, view and background also fall back to their defaults and have to be
    // set again after a load.
    DeviceImage_Free(image);
    if (!device)
        return DEVICEIMAGE_INVALID_ARG;
    InputPadImageHeader header = {};
    // The first call passes no buffer and asks only for the counts; the second, below, fills
    // entries of that size. If either fails, the pad is shown as a grid instead.
    bool pictures = InputDevice_PadGetImageInfo(device, &header, nullptr, 0) == INPUT_OK;
    if (pictures) {
        // The counts size the allocations and the view index, so they are checked before use.
        // Figures out of range fail the load outright rather than falling back to the grid.
        if (header.viewCount <= 0 || header.viewCount > kMaxViews || header.entryCount < 0 ||
            header.entryCount > kMaxEntries || header.axes < 0 || header.buttons < 0 || header.hats < 0 ||
            header.axes + header.buttons + header.hats > kMaxEntries)
            return DEVICEIMAGE_FAIL;
        std::vector<InputPadImageEntry> entries((size_t)header.entryCount);
        InputPadImageHeader filled = {};
        if (InputDevice_PadGetImageInfo(device, &filled, entries.data(), header.entryCount) != INPUT_OK)
            pictures = false;
        if (pictures) {
            // The second call may report a different count from the first; the smaller one keeps
            // the loop inside the buffer and inside what was filled.
            int32_t used = std::min(filled.entryCount, header.entryCount);
            image->calloutCapacity = (size_t)(header.axes + header.buttons + header.hats);
            image->callouts.reserve(image->calloutCapacity);
            // Has to be set before the first AddCallout, which sizes each callout's view records
            // by it.
            image->viewCount = header.viewCount;
            image->viewPicturePaths.assign((size_t)header.viewCount, std::vector<char>());
            image->viewBitmaps.assign((size_t)header.viewCount, nullptr);
            for (int32_t i = 0; i < used; i++) {
                const InputPadImageEntry &e = entries[(size_t)i];
                // Applies to every entry, whatever its flags, because the view id indexes vectors
                // below. One bad id gives up the whole image, callouts read so far included.
                if (e.viewId < 0 || e.viewId >= image->viewCount) {
                    DeviceImage_Free(image);
                    return DEVICEIMAGE_FAIL;
                }
                size_t view = (size_t)e.viewId;
                if (e.flags & INPUT_IMAGE_VIEW) {
                    // The length is bounded by the field in case its text is not terminated; the
                    // added zero lets PrepareView pass the bytes on as a C string.
                    size_t n = strnlen(e.path, sizeof(e.path) - 1);
                    image->viewPicturePaths[view].assign(e.path, e.path + n);
                    image->viewPicturePaths[view].push_back('\0');
                }
                uint32_t types = INPUT_OBJECT_RELATIVE_AXIS | INPUT_OBJECT_ABSOLUTE_AXIS | INPUT_OBJECT_BUTTON;
                if (!(e.flags & INPUT_IMAGE_OVERLAY) || !(e.objectId & types))
                    continue;
                // Drops the top byte, so the id compares equal to what callers pass only when they
                // leave that byte out too. Entries with the same id in different views share one
                // callout.
                uint32_t id = e.objectId & 0xFFFFFF;
                DeviceImageCallout *c = Find(image, id);
                if (!c)
                    c = AddCallout(image, id, "");
                // The callout list is full, so the entry is dropped and the load goes on.
                if (!c)
                    continue;
                DeviceImageCalloutView &v = c->views[view];
                if (e.path[0]) {
                    CopyText(v.overlayPath, sizeof(v.overlayPath), e.path, sizeof(e.path) - 1);
                    v.overlayRect = {e.overlayRect.left, e.overlayRect.top, e.overlayRect.right, e.overlayRect.bottom};
                    v.scaledOverlayRect = v.overlayRect;
                }
                // Cut to the size of the point arrays. The scaled copies start equal to the
                // originals and are replaced when PrepareView runs.
                v.pointCount = std::min<uint32_t>(e.lineCount, INPUT_IMAGE_LINE_POINTS);
                for (uint32_t p = 0; p < v.pointCount; p++) {
                    v.linePoints[p][0] = v.scaledLinePoints[p][0] = e.line[p][0];
                    v.linePoints[p][1] = v.scaledLinePoints[p][1] = e.line[p][1];
                }
                v.calloutRect = {e.calloutRect.left, e.calloutRect.top, e.calloutRect.right, e.calloutRect.bottom};
                v.scaledCalloutRect = v.calloutRect;
                v.textAlign = e.textAlign;
            }
        }
    }
    if (!pictures) {
        InputPadInfo info;
        if (InputDevice_PadGetInfo(device, &info) != INPUT_OK) {
            DeviceImage_Free(image);
            return DEVICEIMAGE_FAIL;
        }
        // From here on customLayout picks the grid branch in all later calls. Such an image has no
        // picture paths and its view count is only known after LayoutGrid.
        image->customLayout = 1;
        int32_t axes = std::clamp(info.axisCount, 0, INPUT_PAD_MAX_AXES);
        int32_t buttons = std::clamp(info.buttonCount, 0, INPUT_PAD_MAX_BUTTONS);
        int32_t hats = std::clamp(info.hatCount, 0, INPUT_PAD_MAX_HATS);
        // Taken from the clamped counts, so each AddCallout below finds room.
        image->calloutCapacity = (size_t)(axes + buttons + hats);
        image->callouts.reserve(image->calloutCapacity);
        image->viewCount = 1;
        char name[32];
        for (int32_t a = 0; a < axes; a++) {
            // Clamped because it indexes kAxisNames, while the object id keeps the running axis
            // number.
            int32_t slot = std::clamp(info.axisSlot[a], 0, INPUT_PAD_MAX_AXES - 1);
            AddCallout(image, InputDevice_ObjectId(INPUT_OBJECT_ABSOLUTE_AXIS, (uint32_t)a), kAxisNames[slot]);
        }
        for (int32_t b = 0; b < buttons; b++) {
            std::snprintf(name, sizeof(name), "Button %d", b);
            AddCallout(image, InputDevice_ObjectId(INPUT_OBJECT_BUTTON, (uint32_t)b), name);
        }
        for (int32_t h = 0; h < hats; h++) {
            std::snprintf(name, sizeof(name), "Hat Switch %d", h);
            AddCallout(image, InputDevice_ObjectId(INPUT_OBJECT_HAT, (uint32_t)h), name);
        }
        image->viewBitmaps.assign(1, nullptr);
        image->layoutDirty = 1;
    }
    // The font is made only once the load can no longer fail. Sizes are absolute, 14 pixels, so
    // the layout does not depend on the screen's resolution setting.
    image->font = pango_font_description_from_string("Sans Bold");
    pango_font_description_set_absolute_size(image->font, 14 * PANGO_SCALE);
    image->loaded = 1;
    // Both codes mean success; the grid one tells the caller that the pad came without pictures.
    return image->customLayout ? DEVICEIMAGE_GRID_LAYOUT : DEVICEIMAGE_OK;
}

// ---- state -----------------------------------------------------------------------

int32_t DeviceImage_SetOutputSize(DeviceImage *image, int32_t width, int32_t height, int32_t mode)
{
    if (!image->loaded)
        return DEVICEIMAGE_NOT_READY;
    image->outputWidth = width;
    image->outputHeight = height;
    image->sizeMode = mode;
    // Cached views were scaled to the old size, so they are dropped even when the new size is the
    // same. Sizes are not checked here; GridSize and PictureSize bound them when used.
    FreeBitmaps(image);
    if (image->customLayout)
        image->layoutDirty = 1;
    return DEVICEIMAGE_OK;
}

int32_t DeviceImage_SetView(DeviceImage *image, int32_t view)
{
    if (!image->loaded)
        return DEVICEIMAGE_NOT_READY;
    // The number of grid views depends on the layout, so a pending one must run before the range
    // check.
    EnsureLayout(image);
    if (view < 0 || view >= image->viewCount)
        return DEVICEIMAGE_INVALID_ARG;
    image->currentView = view;
    return DEVICEIMAGE_OK;
}

int32_t DeviceImage_GetView(const DeviceImage *image, int32_t *view, int32_t *count)
{
    if (!image->loaded)
        return DEVICEIMAGE_NOT_READY;
    // The layout is delayed work, not a visible change, which is why a const query may trigger it.
    // It can also bring currentView back to 0, so it precedes both reads.
    EnsureLayout(const_cast<DeviceImage *>(image));
    if (view)
        *view = image->currentView;
    if (count)
        *count = image->viewCount;
    return DEVICEIMAGE_OK;
}

int32_t DeviceImage_GetBestView(const DeviceImage *image, uint32_t id, int32_t *view)
{
    if (!image->loaded)
        return DEVICEIMAGE_NOT_READY;
    EnsureLayout(const_cast<DeviceImage *>(image));
    const DeviceImageCallout *c = Find(image, id);
    if (!c)
        return DEVICEIMAGE_NOT_FOUND;
    // Picks the view that shows the control largest, by unscaled overlay area. Ties go to the
    // lower index: areas of 0, 1200 and 1200 choose view 1.
    int32_t best = 0, bestArea = 0;
    for (size_t v = 0; v < c->views.size(); v++) {
        int32_t area = Area(c->views[v].overlayRect);
        if (area > bestArea) {
            bestArea = area;
            best = (int32_t)v;
        }
    }
    // No overlay in any view, as in a grid: the largest callout box decides instead, and view 0
    // stands when there is none.
    if (bestArea == 0) {
        for (size_t v = 0; v < c->views.size(); v++) {
            int32_t area = Area(c->views[v].calloutRect);
            if (area > bestArea) {
                bestArea = area;
                best = (int32_t)v;
            }
        }
    }
    if (view)
        *view = best;
    return DEVICEIMAGE_OK;
}

int32_t DeviceImage_SetCalloutState(DeviceImage *image, uint32_t id, uint32_t state)
{
    if (!image->loaded)
        return DEVICEIMAGE_NOT_READY;
    DeviceImageCallout *c = Find(image, id);
    if (!c)
        return DEVICEIMAGE_NOT_FOUND;
    // Only a change of the hidden flag moves other grid cells, so highlighting a control costs no
    // new layout. The XOR finds the changed bits: it must be taken before the state is
    // overwritten.
    if (image->customLayout && ((c->state ^ state) & DEVICEIMAGE_HIDDEN))
        image->layoutDirty = 1;
    // Replaces all flags at once; a caller that wants to keep others has to read the state and
    // combine them.
    c->state = state;
    return DEVICEIMAGE_OK;
}

int32_t DeviceImage_GetCalloutState(const DeviceImage *image, uint32_t id, uint32_t *state)
{
    if (!image->loaded)
        return DEVICEIMAGE_NOT_READY;
    const DeviceImageCallout *c = Find(image, id);
    if (!c)
        return DEVICEIMAGE_NOT_FOUND;
    if (state)
        *state = c->state;
    return DEVICEIMAGE_OK;
}

int32_t DeviceImage_SetCalloutText(DeviceImage *image, uint32_t id, const char *text)
{
    if (!image->loaded)
        return DEVICEIMAGE_NOT_READY;
    DeviceImageCallout *c = Find(image, id);
    if (!c)
        return DEVICEIMAGE_NOT_FOUND;
    // Longer texts are cut to DEVICEIMAGE_TEXT_KEPT characters, and a null text clears the label.
    CopyText(c->text, sizeof(c->text), text, DEVICEIMAGE_TEXT_KEPT);
    // Column widths follow the longest text, so the grid must be measured again. In a picture
    // layout the box is fixed and the text is drawn afresh on each render, so the cached views
    // stay valid.
    if (image->customLayout)
        image->layoutDirty = 1;
    return DEVICEIMAGE_OK;
}

int32_t DeviceImage_GetCalloutText(const DeviceImage *image, uint32_t id, char *out, int32_t outSize)
{
    if (!image->loaded)
        return DEVICEIMAGE_NOT_READY;
    const DeviceImageCallout *c = Find(image, id);
    if (!c)
        return DEVICEIMAGE_NOT_FOUND;
    if (!out || outSize <= 0)
        return DEVICEIMAGE_INVALID_ARG;
    // Cuts to outSize - 1 characters without reporting it, and always terminates.
    CopyText(out, (size_t)outSize, c->text, DEVICEIMAGE_TEXT_KEPT);
    return DEVICEIMAGE_OK;
}

int32_t DeviceImage_SetCalloutColours(DeviceImage *image, uint32_t id, uint32_t colour, uint32_t highlight)
{
    if (!image->loaded)
        return DEVICEIMAGE_NOT_READY;
    DeviceImageCallout *c = Find(image, id);
    if (!c)
        return DEVICEIMAGE_NOT_FOUND;
    // Colours are read while drawing and are not part of the cached bitmaps, so nothing needs to
    // be dropped.
    c->colour = colour;
    c->highlightColour = highlight;
    return DEVICEIMAGE_OK;
}

int32_t DeviceImage_GetCalloutColours(const DeviceImage *image, uint32_t id, uint32_t *colour, uint32_t *highlight)
{
    if (!image->loaded)
        return DEVICEIMAGE_NOT_READY;
    const DeviceImageCallout *c = Find(image, id);
    if (!c)
        return DEVICEIMAGE_NOT_FOUND;
    if (colour)
        *colour = c->colour;
    if (highlight)
        *highlight = c->highlightColour;
    return DEVICEIMAGE_OK;
}

int32_t DeviceImage_SetColours(DeviceImage *image, uint32_t background, uint32_t colour, uint32_t highlight)
{
    if (!image->loaded)
        return DEVICEIMAGE_NOT_READY;
    // The background is painted into the cached view bitmaps, so a change has to rebuild them; an
    // equal value spares the reload of the pictures.
    if (background != image->backgroundColour) {
        image->backgroundColour = background;
        FreeBitmaps(image);
    }
    // Overwrites colours set for single callouts, so SetCalloutColours has to come after this call
    // to have effect.
    for (DeviceImageCallout &c : image->callouts) {
        c.colour = colour;
        c.highlightColour = highlight;
    }
    return DEVICEIMAGE_OK;
}

int32_t DeviceImage_GetCalloutRect(DeviceImage *image, uint32_t id, DeviceImageRect *out)
{
    if (!image->loaded)
        return DEVICEIMAGE_NOT_READY;
    EnsureLayout(image);
    DeviceImageCallout *c = Find(image, id);
    if (!c)
        return DEVICEIMAGE_NOT_FOUND;
    // The scaled boxes of a picture layout are only right once its view is prepared, so asking for
    // a box may load pictures from disk the first time.
    if (!image->customLayout)
        PrepareView(image, image->currentView);
    if (out)
        *out = c->views[(size_t)image->currentView].scaledCalloutRect;
    return DEVICEIMAGE_OK;
}

int32_t DeviceImage_HasCallout(const DeviceImage *image, uint32_t id, int32_t *has)
{
    if (!image->loaded)
        return DEVICEIMAGE_NOT_READY;
    if (has)
        *has = Find(image, id) ? 1 : 0;
    return DEVICEIMAGE_OK;
}

int32_t DeviceImage_HitTest(DeviceImage *image, int32_t x, int32_t y, uint32_t *id)
{
    if (!image->loaded)
        return DEVICEIMAGE_NOT_READY;
    EnsureLayout(image);
    if (!image->customLayout)
        PrepareView(image, image->currentView);
    // The first match in list order wins where boxes overlap. Coordinates are in output pixels of
    // the current view, and id is left untouched when nothing is hit.
    for (const DeviceImageCallout &c : image->callouts) {
        if (Contains(c.views[(size_t)image->currentView].scaledCalloutRect, x, y)) {
            if (id)
                *id = c.id;
            return DEVICEIMAGE_OK;
        }
    }
    return DEVICEIMAGE_NOTHING_HIT;
}

int32_t DeviceImage_GetOutputSize(DeviceImage *image, int32_t *width, int32_t *height)
{
    if (!image->loaded)
        return DEVICEIMAGE_NOT_READY;
    EnsureLayout(image);
    int32_t w, h;
    // A grid takes its size from the mode alone, while a picture layout reports the bitmap, whose
    // size also depends on the view's proportions.
    if (image->customLayout) {
        GridSize(image, &w, &h);
    } else {
        cairo_surface_t *bitmap = PrepareView(image, image->currentView);
        w = cairo_image_surface_get_width(bitmap);
        h = cairo_image_surface_get_height(bitmap);
    }
    if (width)
        *width = w;
    if (height)
        *height = h;
    return DEVICEIMAGE_OK;
}

// ---- drawing ------------------------------------------------------------------------

namespace {

// The view drawn (mask = false) or its strokes' coverage in white on black.
cairo_surface_t *DrawView(DeviceImage *image, bool mask)
{
    // Expects a current layout, as the callers ensure, because currentView indexes every callout's
    // view records. The caller owns the returned surface.
    int view = image->currentView;
    int32_t w, h;
    cairo_surface_t *out;
    if (image->customLayout) {
        GridSize(image, &w, &h);
        out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    } else {
        cairo_surface_t *bitmap = PrepareView(image, view);
        w = cairo_image_surface_get_width(bitmap);
        h = cairo_image_surface_get_height(bitmap);
        out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        if (!mask) {
            // Drawn on a copy: the view's picture stays as it was.
            cairo_t *cr = cairo_create(out);
            cairo_set_source_surface(cr, bitmap, 0, 0);
            cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
            cairo_paint(cr);
            cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
            // Overlays of highlighted controls go over the picture but under the lines and labels,
            // which are drawn later.
            for (const DeviceImageCallout &c : image->callouts) {
                const DeviceImageCalloutView &v = c.views[(size_t)view];
                if ((c.state & DEVICEIMAGE_HIGHLIGHTED) && v.overlayBitmap) {
                    cairo_set_source_surface(cr, v.overlayBitmap, v.scaledOverlayRect.left, v.scaledOverlayRect.top);
                    cairo_paint(cr);
                }
            }
            cairo_destroy(cr);
        }
    }
    cairo_t *cr = cairo_create(out);
    // Here the grid gets its background, which a picture view already has in its bitmap. The mask
    // starts black, so whatever DrawCallouts leaves alone counts as uncovered.
    if (mask || image->customLayout) {
        if (mask)
            cairo_set_source_rgb(cr, 0, 0, 0);
        else
            SetArgb(cr, image->backgroundColour);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_paint(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    }
    DrawCallouts(image, cr, view, w, h, mask);
    cairo_destroy(cr);
    // Finishes pending drawing, since DrawToTexture reads the pixels directly.
    cairo_surface_flush(out);
    return out;
}

} // namespace

// Every call draws a new surface that the caller must destroy; only the scaled pictures are
// reused. A null return comes with the reason in result.
cairo_surface_t *DeviceImage_Render(DeviceImage *image, int32_t *result)
{
    if (!image->loaded) {
        if (result)
            *result = DEVICEIMAGE_NOT_READY;
        return nullptr;
    }
    EnsureLayout(image);
    if (result)
        *result = DEVICEIMAGE_OK;
    return DrawView(image, false);
}

int32_t DeviceImage_DrawToDC(DeviceImage *image, cairo_t *context)
{
    if (!context)
        return DEVICEIMAGE_INVALID_ARG;
    int32_t result = DEVICEIMAGE_OK;
    cairo_surface_t *s = DeviceImage_Render(image, &result);
    if (!s)
        return result;
    // Save and restore keep the context's own source intact. The picture lands at the origin of
    // its current transformation.
    cairo_save(context);
    cairo_set_source_surface(context, s, 0, 0);
    cairo_paint(context);
    cairo_restore(context);
    cairo_surface_destroy(s);
    return DEVICEIMAGE_OK;
}

int32_t DeviceImage_DrawToTexture(DeviceImage *image, TextureRecord *texture)
{
    if (!image->loaded)
        return DEVICEIMAGE_NOT_READY;
    GpuDevice *device = Graphics_GetDevice();
    GpuTexture *target = texture ? Texture_GetDeviceTexture(texture) : nullptr;
    // The copy below writes 32-bit ARGB pixels, so any other texture format is refused before
    // anything is drawn.
    if (!device || !target || Texture_GetFormat(texture) != GPU_FMT_A8R8G8B8)
        return DEVICEIMAGE_INVALID_ARG;
    int32_t result = DEVICEIMAGE_OK;
    cairo_surface_t *picture = DeviceImage_Render(image, &result);
    if (!picture)
        return result;
    bool opaque = (image->backgroundColour >> 24) == 0xFF;
    // Must follow Render, which has settled the layout, so both surfaces show the same view at the
    // same size. An opaque background needs no mask, as every pixel gets full alpha.
    cairo_surface_t *mask = opaque ? nullptr : DrawView(image, true);
    GpuLockedBox box = {};
    // Both surfaces are already made by now, so the failure path has to release them too.
    if (device->LockTexture(target, 0, 0, nullptr, &box, 0) != 0 || !box.bits) {
        cairo_surface_destroy(picture);
        if (mask)
            cairo_surface_destroy(mask);
        return DEVICEIMAGE_FAIL;
    }
    // Copies only the area picture and texture share. Nothing is scaled, and texture pixels beyond
    // the picture are not written.
    int32_t w = std::min<int32_t>(cairo_image_surface_get_width(picture), (int32_t)Texture_GetWidth(texture));
    int32_t h = std::min<int32_t>(cairo_image_surface_get_height(picture), (int32_t)Texture_GetHeight(texture));
    const uint8_t *src = cairo_image_surface_get_data(picture);
    int stride = cairo_image_surface_get_stride(picture);
    const uint8_t *maskBits = mask ? cairo_image_surface_get_data(mask) : nullptr;
    for (int32_t y = 0; y < h; y++) {
        const uint32_t *in = reinterpret_cast<const uint32_t *>(src + (size_t)y * stride);
        // The picture's stride serves the mask as well, because both have the same format and
        // width. The texture has its own row pitch, which may be larger than its width needs.
        const uint32_t *m = maskBits ? reinterpret_cast<const uint32_t *>(maskBits + (size_t)y * stride) : nullptr;
        uint32_t *out = reinterpret_cast<uint32_t *>(static_cast<uint8_t *>(box.bits) + (size_t)y * box.rowPitch);
        for (int32_t x = 0; x < w; x++) {
            // The mask's coverage (its red channel) is the alpha unless the
            // background is opaque.
            uint32_t alpha = opaque ? 0xFF : (m[x] >> 16) & 0xFF;
            // Colour comes from the picture and alpha from the mask: 0xFF204060 with a coverage of
            // 0x80 is written as 0x80204060.
            out[x] = (in[x] & 0x00FFFFFFu) | alpha << 24;
        }
    }
    device->UnlockTexture(target, 0, 0);
    cairo_surface_destroy(picture);
    if (mask)
        cairo_surface_destroy(mask);
    return DEVICEIMAGE_OK;
}
