// Videos on textures: the engine's side of the video device. A stream's
// decoded picture is copied into level 0 of a dynamic X8R8G8B8 texture,
// locked with the device's own row pitch.
#pragma once
#include "platform/video/VideoDecoder.h"

#include <cstdint>

struct TextureRecord;

// A one-level dynamic X8R8G8B8 texture of the stream's frame size; null on
// any refusal of Texture_Create (or without a stream).
TextureRecord *VideoTexture_Create(const char *name, const VideoStream *stream);
// Copies the stream's current picture into the texture: 0, VIDEO_ERR_INVALID
// when the texture is missing, smaller than the frame or cannot be locked,
// or the decoder's result.
int VideoTexture_CopyFrame(VideoStream *stream, TextureRecord *texture);
