/*
 * Draws two developer marks in the match scene: a text label and a shadowed line. Both first
 * resolve the anchor to a world point; the label projects it through the current camera, while the
 * line stays in world space.
 */
#include "game/devtools/DebugAnnotate.h"

#include "Core/math/MathFunctions.h"
#include "Core/scene/Camera.h"
#include "Core/text/Font.h"
#include "game/ui/TextResource.h"
#include "game/world/environment/BallModel.h"

namespace {

constexpr int kLabelFont = 5;

// The ball's lift is read from the ball model; kinds without a case get 0.
float RaiseFor(int32_t kind)
{
    switch (kind) {
    case DEBUGANCHOR_BALL: {
        float radius = 0.0f;
        BallModel_GetRadius(&radius, 1);
        return radius;
    }
    case DEBUGANCHOR_MAN: return 1.0f;
    case DEBUGANCHOR_GOAL_LEFT:
    case DEBUGANCHOR_GOAL_RIGHT: return 1.25f;
    default: return 0.0f;
    }
}

} // namespace

void DebugAnnotate_AnchorLabel(const DebugAnchor *anchor, const DebugLabel *label)
{
    CameraRecord *camera = Camera_GetCurrent();
    FontRecord *font = TextResource_GetFont(kLabelFont);
    if (!label || !label->text || !camera || !font) return;
    Vector4 world, screen;
    DebugDraw_ResolveAnchor(anchor, &world);
    Camera_ProjectToScreen(camera, &screen, &world);
    Font_Print(font, label->text, screen.x + label->dx, screen.y + label->dy, 0, label->colour);
}

void DebugAnnotate_AnchorPointer(const DebugAnchor *anchor, const DebugPointer *pointer)
{
    if (!pointer) return;
    Vector4 from;
    DebugDraw_ResolveAnchor(anchor, &from);
    if (pointer->raise && anchor) from.y += RaiseFor(anchor->kind);
    // The end is measured from the raised start, so raising shifts the whole line: a man at y 0
    // with offset y 0.5 gives 1.0 to 1.5.
    const Vector4 to = {from.x + pointer->offset[0], from.y + pointer->offset[1], from.z + pointer->offset[2],
                        1.0f};
    DebugDraw_LineWithShadow(&from, &to, &pointer->effect);
}
