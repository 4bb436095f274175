// A replay payload loaded from a save: a valid payload of 57 stored frames
// (five blocks and seven raw frames) is damaged by the input, taken through
// the load check and every frame index is read. A refused payload must come
// back empty; an accepted one must read every frame within its buffer.
//
// The input is a list of 6-byte patches: a 16-bit word position (over the
// ring words and the first 64 KiB of the ring, where the block headers lie)
// and the 32-bit value written there; a tail shorter than a patch is copied
// over the first compressed block's bytes.
#include "game/presentation/replay/ReplayStore.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

const std::vector<uint8_t> &GoodPayload()
{
    static std::vector<uint8_t> payload;
    if (!payload.empty()) return payload;
    payload.assign(REPLAY_PAYLOAD_BYTES, 0);
    ReplayStore_EmptyPayload(payload.data());
    ReplayStore_UseLoadedPayload(payload.data());
    ReplayCapture c;
    std::memset((void *)&c, 0, sizeof c);
    for (int n = 0; n < 57; n++) {
        c.marker = n;
        for (int i = 0; i < REPLAY_MEN; i++) {
            c.players[i].anim.animId = (int16_t)(n * 31 + i);
            c.players[i].anim.time = (float)(n * 7 % 300);
        }
        ReplayStore_StoreFrame(&c);
    }
    return payload;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::vector<uint8_t> payload = GoodPayload();
    constexpr uint32_t kRingWords = 5, kHeaderWords = 65536 / 4;
    size_t at = 0;
    for (; at + 6 <= size; at += 6) {
        const uint32_t w = (uint32_t)(data[at] | (data[at + 1] << 8)) % (kRingWords + kHeaderWords);
        const uint32_t offset = w < kRingWords ? REPLAYPAY_NEWEST + 4 * w : REPLAYPAY_RING + 4 * (w - kRingWords);
        std::memcpy(payload.data() + offset, data + at + 2, 4);
    }
    if (at < size) std::memcpy(payload.data() + REPLAYPAY_RING + 16, data + at, size - at);

    const int result = ReplayStore_UseLoadedPayload(payload.data());
    const int total = ReplayStore_GetFrameCount();
    if (result != REPLAYPAY_OK && total != 0) std::abort();
    ReplayCapture out;
    for (int i = -1; i <= total; i++) {
        ReplayStore_UnpackFrame(i, &out);
        int32_t tag, marker;
        ReplayStore_ReadTag(i, &tag, &marker, nullptr);
    }
    ReplayStore_DeInit();
    return 0;
}
