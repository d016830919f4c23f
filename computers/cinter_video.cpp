/*
 * Plays a Smacker video in a fixed rectangle of the screen, one frame per due call of
 * cinter_video_step. Opening allocates a frame buffer and, for an overlay, two more: the screen
 * saved from under the video, and a composite in which colour 0 lets that background through.
 * Whoever redraws the screen beneath an overlay sets recapture, so that the next step saves the
 * new background before it draws. Closing releases everything and leaves an empty player that can
 * be opened again.
 */
#include "computers/cinter_video.h"

#include <cstdlib>
#include <cstring>

#include "computers/cinter_bitmap.h"
#include "computers/cinter_palette.h"
#include "core/debuglog.h"
#include "platform/gkit.h"
#include "platform/smk_video.h"

SmackerPlayer logo_video{};

namespace {

constexpr uint32_t ALIGNMENT = 16;

int32_t video_width(const SmackerPlayer* p) {
    return smk_width(p->video);
}
int32_t video_height(const SmackerPlayer* p) {
    return smk_height(p->video);
}

}  // namespace

void* cinter_smacker_alloc(uint32_t size) {
    // The upper limit keeps size + ALIGNMENT from wrapping round to a tiny allocation.
    if (size == 0 || size == 0xFFFFFFFFu || size > 0xFFFFFFFFu - ALIGNMENT) return nullptr;
    uint8_t* raw = static_cast<uint8_t*>(std::malloc(size + ALIGNMENT));
    if (!raw) return nullptr;
    // Advance by 1 to 16 bytes, and keep the advance just before the block.
    const uint32_t advance = ALIGNMENT - uint32_t(reinterpret_cast<uintptr_t>(raw) % ALIGNMENT);
    uint8_t* block = raw + advance;
    block[-1] = uint8_t(advance);
    return block;
}

// Takes only blocks from cinter_smacker_alloc: the byte before the block tells how far back the
// malloc address lies.
void cinter_smacker_free(void* block) {
    if (!block) return;
    uint8_t* b = static_cast<uint8_t*>(block);
    std::free(b - b[-1]);
}

void cinter_video_timer_setup_stub() {}
uint32_t cinter_video_timer_read_stub() {
    return 0;
}
void cinter_video_timer_done_stub() {}

// Also cleans up after an open that got only some of its buffers; the constant 0 then serves as
// that open's failure result.
int32_t cinter_video_close(SmackerPlayer* player) {
    if (!player) return 0;
    cinter_smacker_free(player->frame);
    cinter_smacker_free(player->saved_background);
    cinter_smacker_free(player->composite);
    smk_close(player->video);
    *player = SmackerPlayer{};
    return 0;
}

// The rectangle is given by its top and right edges, the left edge following from the video's
// width. A player that is already open is closed first, so the struct must be zeroed before its
// first use.
int32_t cinter_video_open(const char* path, SmackerPlayer* player, int32_t top, int32_t right,
                          int32_t overlay, int32_t frame_delay) {
    if (!player) return 0;
    if (player->video) cinter_video_close(player);
    *player = SmackerPlayer{};
    const char* why = "";
    player->video = smk_open(path, &why);
    if (!player->video) {
        log_printf(0, "Video %s not played: %s\n", path ? path : "(none)", why);
        return 0;
    }
    player->right = right;
    player->top = top;
    player->frame_delay = frame_delay;
    player->pixel_count = video_width(player) * video_height(player);
    player->frame = static_cast<uint8_t*>(cinter_smacker_alloc(uint32_t(player->pixel_count)));
    bool ok = player->frame != nullptr;
    if (ok && overlay) {
        player->saved_background =
            static_cast<uint8_t*>(cinter_smacker_alloc(uint32_t(player->pixel_count)));
        player->composite =
            static_cast<uint8_t*>(cinter_smacker_alloc(uint32_t(player->pixel_count)));
        ok = player->saved_background && player->composite;
        if (ok) {
            cinter_video_save_under(player);
            // The screen may change between opening and the first frame, so the first step saves
            // the background again.
            player->recapture = 1;
        }
    }
    if (!ok) return cinter_video_close(player);
    return 1;
}

void cinter_video_save_under(SmackerPlayer* player) {
    if (!player || !player->video || !player->saved_background) return;
    const int x = gk_get_x(), y = gk_get_y();
    // The same position as in cinter_video_step, so the saved pixels line up with the frame. With
    // right 640, top 10 and a 100 by 50 video it is (540, 60).
    gk_move(player->right - video_width(player), player->top + video_height(player));
    gk_read_image(player->saved_background, video_width(player), video_height(player));
    gk_move(x, y);
}

// Returns the earlier state, so that a caller can put it back afterwards.
int32_t cinter_video_pause(SmackerPlayer* player, int32_t paused) {
    const int32_t before = player->paused;
    player->paused = paused;
    return before;
}

void cinter_video_step(SmackerPlayer* player) {
    if (!player || !player->video || player->paused) return;
    const int32_t now = cinter_clock();
    const int64_t since = int64_t(now) - player->last_frame_time;
    // The distance from the last frame counts in both directions, so a reset clock does not stall
    // the video.
    if ((since < 0 ? -since : since) < player->frame_delay) return;
    player->last_frame_time = now;
    const int x = gk_get_x(), y = gk_get_y();
    // This must come before the frame is drawn, and the flag is for a freshly redrawn screen:
    // otherwise the video's own last frame would be saved as background.
    if (player->recapture) {
        cinter_video_save_under(player);
        player->recapture = 0;
    }
    smk_decode_frame(player->video, player->frame);
    const int32_t w = video_width(player), h = video_height(player);
    gk_move(player->right - w, player->top + h);
    const uint8_t* shown = player->frame;
    if (player->saved_background) {
        // Each composite starts from the saved background, so a pixel that turns to colour 0 shows
        // the background again and not the previous frame.
        std::memcpy(player->composite, player->saved_background, size_t(player->pixel_count));
        for (int32_t i = 0; i < player->pixel_count; ++i)
            if (player->frame[i]) player->composite[i] = player->frame[i];
        shown = player->composite;
    }
    cinter_mouse_hide();
    gk_draw_image(shown, w, h, false);
    cinter_mouse_show();
    smk_next_frame(player->video);
    // The drawing position is put back, so a step between a caller's own drawing calls does not
    // shift them.
    gk_move(x, y);
}
