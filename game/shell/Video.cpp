#include "game/shell/Video.h"

#include <cmath>

namespace {
constexpr float kLayoutWidth = 640.0f;
constexpr int32_t kTallHeight = 512, kShortHeight = 480, kShortDrop = 16;
int s_playing;
VideoQuad s_quad;
int32_t s_videoWidth, s_videoHeight;
VideoFullScreenPlayer s_fullScreenPlayer;
} // namespace

int Video_IsPlaying() { return s_playing; }
void Video_Reset() { s_playing = 0; }

void Video_PlayFullScreen(int fileId, int skippable)
{
    if (s_fullScreenPlayer) s_fullScreenPlayer(fileId, skippable);
}

void Video_Release() { s_playing = 0; }
void Video_SetFullScreenPlayer(VideoFullScreenPlayer player) { s_fullScreenPlayer = player; }

void Video_FitQuad(int32_t width, int32_t height, int tallLayout, VideoQuad *out)
{
    if (!out) return;
    const int32_t m = tallLayout ? kTallHeight : kShortHeight;
    if (width <= 0 || height <= 0) {
        *out = VideoQuad{0.0f, kLayoutWidth, 0.0f, static_cast<float>(m)};
    } else {
        const float d = kLayoutWidth / static_cast<float>(width);
        const int32_t w = static_cast<int32_t>(std::ceil(static_cast<float>(width) * d));
        const int32_t h = static_cast<int32_t>(std::ceil(static_cast<float>(height) * d));
        const int32_t left = w > 640 ? 0 : (640 - w) / 2;
        const int32_t right = w > 640 ? 640 : left + w;
        const int32_t top = h > m ? 0 : (m - h) / 2;
        const int32_t bottom = h > m ? m : top + h;
        *out = VideoQuad{static_cast<float>(left), static_cast<float>(right), static_cast<float>(top),
                         static_cast<float>(bottom)};
    }
    if (!tallLayout) {
        out->top += kShortDrop;
        out->bottom += kShortDrop;
    }
}

void Video_CentredRect(int32_t width, int32_t height, VideoQuad *out)
{
    if (!out) return;
    const int32_t left = (640 - width) / 2, top = (kTallHeight - height) / 2;
    *out = VideoQuad{static_cast<float>(left), static_cast<float>(left + width), static_cast<float>(top),
                     static_cast<float>(top + height)};
}

void Video_SetRect(const VideoQuad *rect)
{
    if (rect) s_quad = *rect;
    else Video_CentredRect(s_videoWidth, s_videoHeight, &s_quad);
}

void Video_SetPosition(float x, float y)
{
    const float w = s_quad.right - s_quad.left, h = s_quad.bottom - s_quad.top;
    s_quad = VideoQuad{x, x + w, y, y + h};
}

void Video_GetPosition(float *outX, float *outY)
{
    if (outX) *outX = s_quad.left;
    if (outY) *outY = s_quad.top;
}

const VideoQuad *Video_GetQuad() { return &s_quad; }
