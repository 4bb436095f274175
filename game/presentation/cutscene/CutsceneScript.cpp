/*
 * Turns a script's raw bytes into checked nodes in time order, then runs them against a
 * millisecond clock, writing what they ask for into a CutscenePlayback. Crowd clips and depth of
 * field go out through the caller's hooks instead. The calls go in this order:
 * CutsceneScript_Bind, CutsceneScript_ChooseMirror if wanted, CutsceneScript_Begin, then
 * CutsceneScript_Update and CutsceneScript_UpdateTracks as the clock advances. The run flags live
 * in the script's nodes, so one bound script can serve one playback at a time.
 */
#include "game/presentation/cutscene/CutsceneScript.h"

#include "Core/file/LittleEndian.h"
#include "Core/system/FileLog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

bool IsCast(int e) { return e >= CUTELEM_CAST_FIRST && e <= CUTELEM_CAST_LAST; }
bool IsProp(int e) { return e >= CUTELEM_PROP_FIRST && e <= CUTELEM_PROP_LAST; }
bool IsExtra(int e) { return e >= CUTELEM_EXTRA_FIRST && e <= CUTELEM_EXTRA_LAST; }
bool IsMan(int e) { return IsCast(e) || IsExtra(e); }

// The index counts nodes as they stand in the data, including those left out, so it can differ
// from the node's place in the bound script.
void Report(int index, const CutsceneNode &n, const char *why)
{
    // Logged, not shown: a bad node in outside data must not stop a match.
    if (!FileLog_IsInitialised()) return;
    char message[160];
    snprintf(message, sizeof message, "Cutscene script: node %d (element %d, type %d) left out: %s\n", index,
             n.element, n.type, why);
    FileLog_Write(message);
}

// Why a node cannot run, or null.
const char *Fault(const CutsceneNode &n, const CutsceneBindLimits &limits)
{
    if (n.startMs < 0) return "negative time";
    const int e = n.element, t = n.type;
    // Start nodes are settled before the switch because the per-element cases below would refuse
    // their type. Their parameters are not checked here, so RunNode must not rely on them.
    if (t == CUTNODE_START) return CutsceneScript_ActorOf(e) >= 0 || (e >= CUTELEM_SCRIPT && e <= CUTELEM_BALL) ? nullptr : "no such element";
    switch (e) {
    case CUTELEM_SCRIPT: return t == CUTNODE_END ? nullptr : "unknown type";
    case CUTELEM_CAMERA:
        if (t == CUTNODE_FOCUS_PROP)
            return IsProp(n.param) || IsMan(n.param) ? nullptr : "focus element out of range";
        return t == CUTNODE_CAMERA_CUT || t == CUTNODE_CAMERA_MOVE || t == CUTNODE_CAMERA_SHAKE ||
                       t == CUTNODE_DEPTH_OF_FIELD
                   ? nullptr
                   : "unknown type";
    case CUTELEM_CROWD:
        if (t != CUTNODE_CROWD_CLIP) return "unknown type";
        return n.param >= 0 && n.param < CUTSCRIPT_CROWD_ROWS ? nullptr : "crowd row out of range";
    case CUTELEM_BALL:
        if (t != CUTNODE_PLACE) return "unknown type";
        return n.param2 >= 0 && n.param2 < limits.freeTracks ? nullptr : "free ball track out of range";
    default: break;
    }
    if (IsMan(e)) {
        switch (t) {
        // A clip of -1 is accepted and means no clip, the same value CutsceneScript_Begin gives
        // every actor.
        case CUTNODE_PLACE: return n.param == -1 || (n.param >= 0 && n.param < limits.clips) ? nullptr : "clip out of range";
        case CUTNODE_FOCUS: return n.param == -1 || (n.param >= 0 && n.param < CUTSCRIPT_MAX_BONES) ? nullptr : "bone out of range";
        case CUTNODE_MORPH: return n.param >= 0 && n.param < limits.morphs ? nullptr : "morph keys out of range";
        case CUTNODE_LOOK_AT:
        case CUTNODE_LOOK_AT_B: return CutsceneScript_ActorOf(n.param) >= 0 ? nullptr : "look-at element out of range";
        case CUTNODE_VISIBILITY:
        case CUTNODE_FOCUS_END:
        case CUTNODE_LOOK_AT_END:
        case CUTNODE_LOOK_AT_B_END: return nullptr;
        default: return "unknown type";
        }
    }
    if (IsProp(e))
        return t == CUTNODE_SET_POSITION || t == CUTNODE_PROP_MOVE || t == CUTNODE_FOCUS || t == CUTNODE_FOCUS_END
                   ? nullptr
                   : "unknown type";
    return "no such element";
}

// Maps a linear fraction to an eased one, with 0 staying 0 and 1 staying 1 in each mode. A quarter
// of the way through, the quarter sine gives about 0.38, in-out about 0.15 and the default 0.25.
// The clamp holds the value at its end once the time has run out.
float Ease(int mode, float u)
{
    u = std::clamp(u, 0.0f, 1.0f);
    switch (mode) {
    case CUTEASE_QUARTER_SINE: return sinf(u * 1.5707964f);
    case CUTEASE_IN_OUT: return 0.5f - 0.5f * cosf(u * 3.1415927f);
    default: return u;
    }
}

void RunNode(CutsceneNode &n, CutscenePlayback *play, int32_t nowMs, const CutscenePlayerHooks *hooks)
{
    // Set before any early return below, so a node whose effect is skipped, such as a crowd clip
    // while the crowd is inactive, is not tried again on a later frame.
    n.ran = 1;
    const CutsceneStaging &st = play->staging;
    CutsceneCamera &cam = play->camera;
    if (n.element == CUTELEM_CAMERA) {
        switch (n.type) {
        case CUTNODE_CAMERA_CUT:
            // Each cut steps to the next of three easing modes, while a plain move keeps the
            // current one. Begin leaves the mode at 0, so the first cut uses 1, then 2, then 0.
            cam.easing = (cam.easing + 1) % 3;
            [[fallthrough]];
        case CUTNODE_CAMERA_MOVE:
            cam.cuts++;
            CutsceneScript_Place(st, n.pos, cam.target);
            CutsceneScript_Place(st, n.pos2, cam.eye);
            // A field of view of zero or less in the node keeps the one already in use.
            cam.fovDegrees = n.pos2[3] > 0.0f ? n.pos2[3] : cam.fovDegrees;
            cam.startMs = n.startMs;
            // Zero or negative durations become 0, which CutsceneScript_CameraProgress reports as
            // a finished move.
            cam.moveMs = n.word > 0 ? n.word : 0;
            break;
        case CUTNODE_FOCUS_PROP: cam.focusProp = n.param; break;
        case CUTNODE_CAMERA_SHAKE:
            cam.shaking = n.flag72 ? 1 : 0;
            cam.shakeStrength = cam.shaking ? n.pos[0] : 0.0f;
            break;
        case CUTNODE_DEPTH_OF_FIELD:
            cam.depthOfField = n.param > 0 ? 1 : 0;
            if (hooks && hooks->depthOfField) hooks->depthOfField(n);
            break;
        default: break;
        }
        return;
    }
    if (n.element == CUTELEM_CROWD) {
        // A missing crowdActive hook counts as an active crowd; a missing crowdClip hook drops the
        // node.
        if (!hooks || !hooks->crowdClip || (hooks->crowdActive && !hooks->crowdActive())) return;
        const int add = hooks->crowdAdjust ? hooks->crowdAdjust(n.param) : 0;
        const int row = n.param + add;
        // A negative adjustment cancels the clip even if the row would be in range: row 3 with 2
        // added plays row 5, but row 3 with -1 plays nothing.
        if (add >= 0 && row >= 0 && row < CUTSCRIPT_CROWD_ROWS) hooks->crowdClip(row);
        return;
    }
    // The track index is tested again because Begin may have clamped freeTracks below the limit
    // used at binding, and because start nodes arrive with it unchecked.
    if (n.element == CUTELEM_BALL) {
        // One time base: the track's start and its elapsed time are both
        // the clock's milliseconds, so a started track plays from its first key.
        if (n.param2 >= 0 && n.param2 < play->freeTracks) {
            CutsceneFreeTrack &t = play->tracks[n.param2];
            t.playing = 1;
            t.startMs = nowMs;
            t.elapsedMs = 0;
        }
        return;
    }
    const int a = CutsceneScript_ActorOf(n.element);
    if (a < 0) return;
    CutsceneActor &actor = play->actors[a];
    switch (n.type) {
    case CUTNODE_START: break;
    case CUTNODE_PLACE:
        actor.shown = 1;
        actor.hidden = 0;
        CutsceneScript_Place(st, n.pos, actor.pos);
        actor.heading = CutsceneScript_Turn(st, n.pos2[3]);
        actor.clip = n.param;
        actor.clipStartMs = n.startMs;
        // Each mirrored axis toggles its own bit, X bit 0 and Z bit 1. A node flag of 1 under an X
        // mirror gives 0, so two flips on the same axis cancel out.
        actor.flip = (n.flag76 & 3) ^ (st.mirrorX ? 1 : 0) ^ (st.mirrorZ ? 2 : 0);
        break;
    case CUTNODE_VISIBILITY: actor.hidden = n.flag72 ? 0 : 1; break;
    case CUTNODE_FOCUS:
        cam.focusElement = n.element;
        // Props carry no bone, so -1 is stored for them whatever the parameter says.
        cam.focusBone = IsMan(n.element) ? n.param : -1;
        cam.focusHeight = n.pos2[3] > 0.0f ? n.pos2[3] : 1.6f;
        break;
    case CUTNODE_FOCUS_END:
        // An end node for an element that has already lost the focus must not clear the newer one.
        if (cam.focusElement == n.element) cam.focusElement = -1;
        break;
    case CUTNODE_MORPH:
        actor.morph = n.param;
        actor.morphStartMs = n.startMs;
        break;
    case CUTNODE_LOOK_AT: actor.lookAt[0] = n.param; break;
    case CUTNODE_LOOK_AT_END: actor.lookAt[0] = -1; break;
    case CUTNODE_LOOK_AT_B: actor.lookAt[1] = n.param; break;
    case CUTNODE_LOOK_AT_B_END: actor.lookAt[1] = -1; break;
    case CUTNODE_SET_POSITION:
        CutsceneScript_Place(st, n.pos, actor.pos);
        memcpy(actor.from, actor.pos, sizeof actor.from);
        memcpy(actor.to, actor.pos, sizeof actor.to);
        // Zero stops Update from moving the prop, so an earlier move still in progress cannot
        // overwrite this position.
        actor.moveMs = 0;
        break;
    case CUTNODE_PROP_MOVE:
        CutsceneScript_Place(st, n.pos, actor.from);
        CutsceneScript_Place(st, n.pos2, actor.to);
        actor.moveStartMs = n.startMs;
        actor.moveMs = n.word > 0 ? n.word : 0;
        // Places the prop at once. Update skips moves with no duration, so without this call such
        // a prop would not jump to its destination.
        CutsceneScript_PropAt(actor, nowMs, actor.pos);
        break;
    default: break;
    }
}

} // namespace

// Gives the index into CutscenePlayback::actors, or -1 for an element without an actor. Cast
// members come first, then props and extras in one run, which relies on the extras' element
// numbers following the props'.
int CutsceneScript_ActorOf(int element)
{
    if (IsCast(element)) return element - CUTELEM_CAST_FIRST;
    if (element >= CUTELEM_PROP_FIRST && element <= CUTELEM_EXTRA_LAST)
        return CUTSCRIPT_CAST_MEMBERS + element - CUTELEM_PROP_FIRST;
    return -1;
}

int CutsceneScript_NodeIsValid(const CutsceneNode &node, const CutsceneBindLimits &limits)
{
    return Fault(node, limits) ? 0 : 1;
}

// Decodes the nodes and keeps those that pass Fault, closing the gaps left by the others. A script
// with some bad nodes still binds, with skipped counting them; one with no usable node returns
// CUTBIND_EMPTY. The size checks come first, so the fixed arrays cannot be overrun.
int CutsceneScript_Bind(const uint8_t *data, uint32_t size, const CutsceneBindLimits &limits, CutsceneScript *out)
{
    if (!out) return CUTBIND_EMPTY;
    out->count = 0;
    out->skipped = 0;
    out->endMs = -1;
    if (!data || size == 0 || size % CUTSCRIPT_NODE_BYTES != 0) return CUTBIND_EMPTY;
    const uint32_t total = size / CUTSCRIPT_NODE_BYTES;
    if (total > (uint32_t)CUTSCRIPT_MAX_NODES) return CUTBIND_TOO_LARGE;
    for (uint32_t i = 0; i < total; i++) {
        const uint8_t *p = data + (size_t)i * CUTSCRIPT_NODE_BYTES;
        CutsceneNode n{};
        n.element = LittleEndian_S32(p + CUTNODE_AT_ELEMENT);
        n.type = LittleEndian_S32(p + CUTNODE_AT_TYPE);
        n.startMs = LittleEndian_S32(p + CUTNODE_AT_START_MS);
        for (int k = 0; k < 3; k++) n.pos[k] = LittleEndian_F32(p + CUTNODE_AT_POS + 4 * k);
        // The fourth float depends on the node: field of view for the camera, heading for a placed
        // man, height for a focus.
        for (int k = 0; k < 4; k++) n.pos2[k] = LittleEndian_F32(p + CUTNODE_AT_POS2 + 4 * k);
        n.word = LittleEndian_S32(p + CUTNODE_AT_WORD);
        n.param = LittleEndian_S32(p + CUTNODE_AT_PARAM);
        n.param2 = LittleEndian_S32(p + CUTNODE_AT_PARAM2);
        n.flag72 = LittleEndian_S32(p + CUTNODE_AT_FLAG72);
        n.flag76 = LittleEndian_S32(p + CUTNODE_AT_FLAG76);
        if (const char *why = Fault(n, limits)) {
            Report((int)i, n, why);
            out->skipped++;
            continue;
        }
        // The links join kept nodes in data order, separately from the time order below. The first
        // node's prev is -1, and next stays -1 until another node is kept.
        n.prev = out->count - 1;
        n.next = -1;
        if (out->count > 0) out->nodes[out->count - 1].next = out->count;
        // With several end nodes the earliest time wins, as that is where playback first stops.
        if (n.element == CUTELEM_SCRIPT && n.type == CUTNODE_END && (out->endMs < 0 || n.startMs < out->endMs))
            out->endMs = n.startMs;
        out->order[out->count] = (int16_t)out->count;
        out->nodes[out->count++] = n;
    }
    if (out->count == 0) return CUTBIND_EMPTY;
    // Update stops at the first node that is not yet due, so it needs this order. The sort is
    // stable so that nodes with equal times run in the order the script lists them.
    std::stable_sort(out->order, out->order + out->count,
                     [out](int16_t a, int16_t b) { return out->nodes[a].startMs < out->nodes[b].startMs; });
    return CUTBIND_OK;
}

// Mirrors about the origin first and adds the offset afterwards, so the offset itself is not
// mirrored: x 10 with an X mirror and offset 5 becomes -5. Height is left alone.
void CutsceneScript_Place(const CutsceneStaging &staging, const float in[3], float out[3])
{
    out[0] = (staging.mirrorX ? -in[0] : in[0]) + staging.offsetX;
    out[1] = in[1];
    out[2] = (staging.mirrorZ ? -in[2] : in[2]) + staging.offsetZ;
}

// Turns a heading to match the mirrored positions. With 30 degrees, an X mirror gives 150, a Z
// mirror 330, and both give 210, a half turn. The result is not wrapped to a fixed range.
float CutsceneScript_Turn(const CutsceneStaging &staging, float degrees)
{
    if (staging.mirrorX) degrees = 180.0f - degrees;
    if (staging.mirrorZ) degrees = 360.0f - degrees;
    return degrees;
}

void CutsceneScript_LimitOffset(CutsceneStaging *staging)
{
    if (!staging) return;
    staging->offsetX = std::clamp(staging->offsetX, -CUTSCRIPT_OFFSET_MAX_X, CUTSCRIPT_OFFSET_MAX_X);
    staging->offsetZ = std::clamp(staging->offsetZ, -CUTSCRIPT_OFFSET_MAX_Z, CUTSCRIPT_OFFSET_MAX_Z);
}

// Uses the first camera prop focus in the script and the first node that positions that element.
// If the place falls off the pitch, both mirrors are flipped together, and the flip is kept only
// if it brings the place onto the pitch. For example, x 20 with offset 40 lands at 60, but at 20
// once mirrored. Begin copies the staging, so this must run before it.
void CutsceneScript_ChooseMirror(const CutsceneScript &script, CutsceneStaging *staging)
{
    if (!staging) return;
    int prop = -1;
    for (int i = 0; i < script.count && prop < 0; i++)
        if (script.nodes[i].element == CUTELEM_CAMERA && script.nodes[i].type == CUTNODE_FOCUS_PROP) prop = script.nodes[i].param;
    if (prop < 0) return;
    const CutsceneNode *where = nullptr;
    for (int i = 0; i < script.count && !where; i++) {
        const CutsceneNode &n = script.nodes[i];
        if (n.element == prop && (n.type == CUTNODE_SET_POSITION || n.type == CUTNODE_PLACE || n.type == CUTNODE_PROP_MOVE))
            where = &n;
    }
    if (!where) return;
    auto onPitch = [&](const CutsceneStaging &st) {
        float p[3];
        CutsceneScript_Place(st, where->pos, p);
        return std::fabs(p[0]) <= CUTSCRIPT_PITCH_HALF_X && std::fabs(p[2]) <= CUTSCRIPT_PITCH_HALF_Z;
    };
    if (onPitch(*staging)) return;
    CutsceneStaging flipped = *staging;
    flipped.mirrorX = !flipped.mirrorX;
    flipped.mirrorZ = !flipped.mirrorZ;
    if (onPitch(flipped)) *staging = flipped;
}

void CutsceneScript_Begin(CutsceneScript *script, CutscenePlayback *play, const CutsceneStaging &staging, int loop,
                          int freeTracks)
{
    if (!script || !play) return;
    // Flags left from an earlier playback would make Update skip those nodes.
    for (int i = 0; i < script->count; i++) script->nodes[i].ran = 0;
    *play = CutscenePlayback{};
    play->staging = staging;
    CutsceneScript_LimitOffset(&play->staging);
    play->loop = loop ? 1 : 0;
    play->freeTracks = std::clamp(freeTracks, 0, (int)(sizeof play->tracks / sizeof play->tracks[0]));
    // Zero is a valid clip, morph and bone index, so "none" has to be set as -1 after the record
    // is cleared.
    for (CutsceneActor &a : play->actors) {
        a.clip = -1;
        a.morph = -1;
        a.lookAt[0] = a.lookAt[1] = -1;
    }
    play->camera.focusElement = -1;
    play->camera.focusBone = -1;
    play->camera.focusProp = -1;
    play->camera.fovDegrees = 45.0f;
}

// Returns 1 while playing, 0 once ended, and 2 when a looping script reaches its end node. The
// clock is expected to move forward, since the cursor does not go back and nodes already run are
// not undone.
int CutsceneScript_Update(CutsceneScript *script, CutscenePlayback *play, int32_t nowMs, const CutscenePlayerHooks *hooks)
{
    if (!script || !play || play->ended) return 0;
    if (!play->started) {
        play->started = 1;
        // Start nodes all run on the first call, whatever their time; their ran flag makes the
        // cursor pass over them later.
        for (int i = 0; i < script->count; i++)
            if (script->nodes[i].type == CUTNODE_START) RunNode(script->nodes[i], play, nowMs, hooks);
    }
    // Nodes in time order from the cursor: each frame touches only the nodes
    // whose time has come.
    while (play->cursor < script->count) {
        CutsceneNode &n = script->nodes[script->order[play->cursor]];
        if (n.startMs > nowMs) break;
        play->cursor++;
        if (n.ran) continue;
        if (n.element == CUTELEM_SCRIPT && n.type == CUTNODE_END) {
            n.ran = 1;
            if (!play->loop) {
                play->ended = 1;
                return 0;
            }
            // Nothing is rewound here: to play the script again from the top, the caller has to go
            // through CutsceneScript_Begin.
            return 2;
        }
        RunNode(n, play, nowMs, hooks);
    }
    // Cast members come first in the array and have no moves, so the loop starts after them.
    for (int a = CUTSCRIPT_CAST_MEMBERS; a < CUTSCRIPT_ACTORS; a++)
        if (play->actors[a].moveMs > 0) CutsceneScript_PropAt(play->actors[a], nowMs, play->actors[a].pos);
    return 1;
}

// Elapsed time is taken from the start each call rather than added up, so uneven frames cause no
// drift. A track is not stopped here when its keys run out.
void CutsceneScript_UpdateTracks(CutscenePlayback *play, int32_t nowMs)
{
    if (!play) return;
    for (int k = 0; k < play->freeTracks; k++)
        if (play->tracks[k].playing) play->tracks[k].elapsedMs = nowMs - play->tracks[k].startMs;
}

// Reads only from, to and the move's times, so out may be the actor's own pos. A move of 400 ms
// started at 1000 is a quarter done at 1100, and it stays at its destination after 1400. The early
// return also avoids dividing by zero.
void CutsceneScript_PropAt(const CutsceneActor &actor, int32_t nowMs, float out[3])
{
    if (actor.moveMs <= 0) {
        for (int k = 0; k < 3; k++) out[k] = actor.to[k];
        return;
    }
    const float u = std::clamp((float)(nowMs - actor.moveStartMs) / (float)actor.moveMs, 0.0f, 1.0f);
    for (int k = 0; k < 3; k++) out[k] = actor.from[k] + (actor.to[k] - actor.from[k]) * u;
}

// Gives how far the camera has gone towards its current target and eye, from 0 to 1; Ease does the
// clamping.
float CutsceneScript_CameraProgress(const CutsceneCamera &camera, int32_t nowMs)
{
    if (camera.moveMs <= 0) return 1.0f;
    return Ease(camera.easing, (float)(nowMs - camera.startMs) / (float)camera.moveMs);
}
