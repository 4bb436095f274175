/*
 * Makes a texture the size of a video stream's frame and copies decoded pictures into it. The
 * decoder writes straight into the locked texture, so no picture is staged in between.
 */
#include "Core/graphics/VideoTexture.h"

#include "Core/graphics/Graphics.h"
#include "Core/graphics/Texture.h"

TextureRecord *VideoTexture_Create(const char *name, const VideoStream *stream)
{
    uint32_t width = 0, height = 0;
    VideoDecoder_GetSize(stream, &width, &height);
    // A stream that reports a zero width or height gets no texture.
    if (!width || !height) return nullptr;
    return Texture_Create(name, width, height, GPU_FMT_X8R8G8B8, 1, TEXTURE_DYNAMIC);
}

int VideoTexture_CopyFrame(VideoStream *stream, TextureRecord *texture)
{
    uint32_t width = 0, height = 0;
    VideoDecoder_GetSize(stream, &width, &height);
    GpuDevice *device = Graphics_GetDevice();
    GpuTexture *target = texture ? Texture_GetDeviceTexture(texture) : nullptr;
    // A texture larger than the frame is accepted.
    if (!device || !target || Texture_GetWidth(texture) < width || Texture_GetHeight(texture) < height ||
        Texture_GetFormat(texture) != GPU_FMT_X8R8G8B8)
        return VIDEO_ERR_INVALID;
    GpuLockedBox box{};
    if (device->LockTexture(target, 0, 0, nullptr, &box, GPU_LOCK_DISCARD) != GPU_OK || !box.bits)
        return VIDEO_ERR_INVALID;
    // The result is kept until after the unlock, so a failed copy does not leave the texture
    // locked.
    const int r = VideoDecoder_CopyFrame(stream, box.bits, box.rowPitch, Texture_GetHeight(texture));
    device->UnlockTexture(target, 0, 0);
    return r;
}
