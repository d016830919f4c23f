/*
 * Holds the table of face animations and links each frame to its entry in the pictures library,
 * either all at load or, when deferred, one by one as frames are first shown. The link arrays
 * belong to this table, while the entries they point to belong to the library. Freeing also
 * empties the global texture list, and a later load builds the arrays again.
 */
#include "scene/anim_entries.h"

#include <cstdio>
#include <cstdlib>

#include "core/debuglog.h"
#include "core/fatal.h"
#include "core/mfs.h"
#include "core/switches.h"
#include "gfx2d/texture.h"
#include "scene/texture_cache.h"

// Frame numbers are inclusive: iod runs from 0 to 15, sixteen frames. Moving or inserting a row
// would make stored faces play a different animation.
AnimEntry anim_entries[ANIM_ENTRY_COUNT] = {
    {64, 64, 0, 15, nullptr, "iod"},     {128, 128, 0, 15, nullptr, "shield"},
    {128, 128, 0, 15, nullptr, "hyper"}, {128, 128, 0, 7, nullptr, "laser1"},
    {128, 128, 0, 7, nullptr, "laser2"}, {128, 128, 0, 7, nullptr, "laser3"},
    {128, 128, 0, 7, nullptr, "laser4"}, {64, 64, 0, 30, nullptr, "ast1a"},
    {64, 64, 0, 30, nullptr, "ast1b"},   {64, 64, 0, 30, nullptr, "ast1c"},
    {64, 64, 0, 30, nullptr, "ast1d"},   {64, 64, 0, 29, nullptr, "ast2a"},
    {64, 64, 0, 29, nullptr, "ast2b"},   {64, 64, 0, 29, nullptr, "ast2c"},
    {64, 64, 0, 29, nullptr, "meteor"},  {64, 64, 0, 29, nullptr, "comet"},
    {64, 64, 0, 29, nullptr, "ast3a"},   {64, 64, 0, 29, nullptr, "ast3b"},
    {64, 64, 0, 29, nullptr, "ast3c"},   {64, 64, 0, 29, nullptr, "ast4a"},
    {64, 64, 0, 29, nullptr, "ast4b"},   {64, 64, 0, 29, nullptr, "ast4c"},
    {128, 128, 0, 39, nullptr, "flux"},  {128, 128, 0, 29, nullptr, "wrm"},
    {128, 128, 0, 29, nullptr, "bhole"}, {128, 128, 0, 24, nullptr, "xpl1"},
    {128, 128, 0, 24, nullptr, "xpl2"},  {128, 128, 0, 24, nullptr, "fire"},
    {128, 128, 0, 20, nullptr, "xpl3"},  {128, 128, 0, 20, nullptr, "xpl4"},
    {128, 128, 0, 18, nullptr, "xpl5"},  {128, 128, 0, 19, nullptr, "xpl6"},
    {128, 128, 0, 19, nullptr, "xpl7"},  {128, 128, 0, 9, nullptr, "xpl8"},
    {128, 128, 0, 30, nullptr, "xpl9"},  {128, 128, 0, 26, nullptr, "xpl10"},
    {128, 128, 0, 7, nullptr, "xplar1"}, {128, 128, 0, 7, nullptr, "xplar2"},
    {128, 128, 0, 9, nullptr, "xplar3"}, {128, 128, 0, 8, nullptr, "xplar4"},
    {128, 128, 0, 8, nullptr, "xplar5"}, {128, 128, 0, 10, nullptr, "xplgr1"},
    {128, 128, 0, 9, nullptr, "xplgr2"}, {128, 128, 0, 9, nullptr, "xplgr3"},
    {64, 64, 0, 2, nullptr, "cntrl"},    {128, 128, 0, 37, nullptr, "random"},
};

MfsEntry* anim_find_frame(const AnimEntry& entry, int32_t frame) {
    char name[32];
    // The padding keeps stems that end in digits apart: frame 5 of xpl1 is xpl105.CAF, frame 5 of
    // xpl10 is xpl1005.CAF.
    std::snprintf(name, sizeof name, "%s%02d.CAF", entry.stem, int(frame));
    int32_t lib = lib_ids[LIB_SLOT_PICTURES];
    // With no library id the answer is null, the same as for a missing picture.
    return lib ? MfsFindEntry(lib, name) : nullptr;
}

int32_t anim_load_entries() {
    for (AnimEntry& entry : anim_entries) {
        // An entry that already has its array is skipped, so a second call changes nothing.
        if (entry.links) continue;
        // Slots are indexed by frame number from 0, hence last + 1 of them; zeroed memory marks
        // each as not found yet.
        entry.links =
            static_cast<MfsEntry**>(std::calloc(size_t(entry.last) + 1, sizeof(MfsEntry*)));
        if (!entry.links) alloc_failed("animate", __LINE__);
        // The empty slots are filled later by anim_face_frame, which looks up a null slot when its
        // frame is wanted.
        if (defer_anim_frames) continue;
        for (int32_t frame = 0; frame <= entry.last; ++frame)
            entry.links[frame] = anim_find_frame(entry, frame);
    }
    return 1;
}

void anim_free_all() {
    for (AnimEntry& entry : anim_entries) {
        std::free(entry.links);
        // Null lets anim_load_entries build the array again and makes a second free harmless.
        entry.links = nullptr;
    }
    // Summed before the loop below empties the list, counting one byte a texel.
    int64_t total = 0;
    for (Texture* t = texture_list; t; t = t->next) total += int64_t(t->width) * t->height;
    log_printf(0, "Total bitmaps loaded: %d bytes\n", int(total));
    // The head is read afresh each turn, so the loop ends only because texture_free takes the
    // texture off the list.
    while (texture_list) {
        if (texture_list->name) log_printf(0, "Freeing texture %s\n", texture_list->name);
        texture_free(texture_list);
    }
}
