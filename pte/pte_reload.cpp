/*
 * Fills the local map around the viewer from the tiles under the four corners of its window.
 * pteDynamicMapReload finds each corner's tile and section, sets transfer_offset and ag_mask for
 * it, and calls DoDataTransfer, which copies the cells and then adds generated and object-file
 * objects. Both globals describe one corner at a time, so they must be set before each transfer.
 * Each corner also reseeds the game's random source, which the placement draws then share.
 */
#include "pte/pte_reload.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/random.h"
#include "pte/pte_config.h"
#include "pte/pte_enter.h"
#include "pte/pte_fatal.h"
#include "pte/pte_files.h"
#include "pte/pte_log.h"
#include "pte/pte_paths.h"
#include "pte/pte_pof.h"
#include "pte/pte_textures.h"
#include "pte/v3d/object_db.h"

// In 16.16; subtracting it from a section position gives the local one. It is negative when the
// copied part does not start at the local map's left or top edge.
int32_t transfer_offset[2] = {0, 0};
// Indexed row first, by the cell in the source tile and not by the local cell.
int32_t ag_mask[255][255];

namespace {

// Together 255 cells of 8000 planet units, the width of the filled window; the viewer stands 127
// cells in from its origin.
constexpr int32_t BEHIND = 1016000;  // 127 cells
constexpr int32_t AHEAD = 1024000;   // 128 cells

void rule() {
    pteLogPrint("===================================================\n");
}

int32_t clamp_cell(int32_t v) {
    return v < 0 ? 0 : v > 255 ? 255 : v;
}

// The cell of a wrapped planet coordinate inside its tile (0 to 254).
int32_t cell_in_tile(int32_t v) {
    // Dividing by 1000 and then by 8 gives whole cells: 1016000 is cell 127. The coordinate must
    // already be wrapped, since a negative one would give a negative cell.
    return ((v % PTE_TILE) / 1000) >> 3;
}

int32_t height_step(uint8_t code) {
    // Codes 0 to 15 all count as height 0, and code 18 gives 3. dynamic_autogen takes 0 as the
    // sign for a naval object.
    return code > 15 ? code - 15 : 0;
}

// An altitude in hundredths as a 16.16 raise.
int32_t altitude_raise(int32_t altitude) {
    // The product needs 64 bits: an altitude of 6553600 gives 65536, which is 1.0.
    return int32_t(int64_t(altitude) * 65536 / 6553600);
}

void fetch_extents(ObjectDescriptor* d) {
    // All three sizes at zero means the model has not been asked yet; the answer is then kept in
    // the descriptor.
    if (d->extents[6] != 0 || d->extents[7] != 0 || d->extents[8] != 0) return;
    std::memcpy(d->extents, v3dGetExtent3D(d->type), sizeof d->extents);
}

// Picks the section by map number: below 16 one of the planet type's maps (the first if the number
// is too high), 16 to 239 a zone of the planet, and from 240 an omap counted downwards, so 240 is
// omap_15 and 255 is omap_0. The result may point into omap, which must live as long as the name
// is used.
const char* section_name(int32_t m, char (&omap)[24]) {
    if (m < 16) return current_planet_type->maps[m < PTE_MAX_MAPS ? m : 0];
    if (m < 240) return current_pplanet->mzones[(m - 16) % PTE_MAX_MZONES].name;
    std::snprintf(omap, sizeof omap, "omap_%d", 255 - m);
    return omap;
}

// Places at most one random object on a local cell. Height 0 asks for a naval object; above it a
// draw of 0 to 2 out of 10 asks for an airborne one and the rest for a dynamic one. A forbidden
// class, an empty list or a pick above the planet's techlev ends the attempt without a second
// choice.
void dynamic_autogen(int32_t dx, int32_t dy, int32_t h, int32_t tile, int32_t column_origin,
                     int32_t row_origin) {
    const PhysicalPlanetRecord& pp = *current_pplanet;
    PteClass list;
    if (h > 0) {
        const int32_t r = pteRandom(10);
        if (r <= 2) {
            if (pp.flags & PTE_NO_AIR_OBJECTS) return;
            list = PTE_CLASS_AIRBORNE;
        } else {
            if (pp.flags & PTE_NO_DYNAMIC_OBJECTS) return;
            list = PTE_CLASS_DYNAMIC;
        }
    } else {
        if (pp.flags & PTE_NO_NAVAL_OBJECTS) return;
        list = PTE_CLASS_NAVAL;
    }
    const int32_t count = pte_class_count[list];
    if (count == 0) return;
    ObjectDescriptor* d = pte_class_list[list][pteRandom(count - 1)];
    if (d->techlev > pp.techlev) return;
    pteObject o{};
    pte_copy_text(o.name, sizeof o.name, d->type);
    o.descriptor = d;
    const int32_t x = dx << 19, y = dy << 19;
    int32_t z = pteHeightAt(x, y);
    fetch_extents(d);
    // A negative extents[4] raises the object by that amount above the ground height.
    z -= d->extents[4];
    z += altitude_raise(d->altitude);
    // Airborne objects go 2 to 20 units higher; on a planet with floating objects the others go 3
    // to 7 higher.
    if (std::strcmp(d->obj_class, "airborne") == 0)
        z += (pteRandom(18) + 2) << 16;
    else if (pp.flags & PTE_FLOATING_OBJECTS)
        z += (pteRandom(4) + 3) << 16;
    v3dInitializeFrame3D(&o.frame, x, y, z);
    // Each tile has a block of 16384 ids. Dynamic objects draw from 5400 to 10800 in it and
    // object-file ids start at 10800, so tile 2 gives 38168 to 43568 here.
    o.id = tile * 0x4000 + pteRandom(5400) + 5400;
    o.race = pp.sb_race;
    pteInsertObject(&o, dx, dy);
    pte_log_printf("$DMR$  dynamic AG: \"%s\" #%d object created at: %d,%d,%d\n", o.name, o.id,
                   ((x + transfer_offset[0]) >> 16) * 1000 + column_origin,
                   ((y + transfer_offset[1]) >> 16) * 1000 + row_origin, z >> 16);
}

void place_pof_objects(int32_t sx1, int32_t sy1, int32_t sx2, int32_t sy2, int32_t m, int32_t tile,
                       int32_t pof_tile, int32_t column_origin, int32_t row_origin) {
    const PhysicalPlanetRecord& pp = *current_pplanet;
    // The walk returns one shared image, so the position and id changes below are made on it
    // directly; the next step loads fresh values.
    for (pteObject* p = ptePofFindFirst(pof_tile); p; p = ptePofFindNext(p)) {
        const int32_t px = p->frame.position[0] >> 19, py = p->frame.position[1] >> 19;
        // The upper bounds are exclusive, so an object on the line between two corners' parts is
        // taken by only one of them.
        if (px < sx1 || px >= sx2 || py < sy1 || py >= sy2) continue;
        ObjectDescriptor* d = p->descriptor;
        fetch_extents(d);
        p->frame.position[0] -= transfer_offset[0];
        p->frame.position[1] -= transfer_offset[1];
        // Fleets appear only on maps from 240 up; everything else needs ground higher than 0.
        if (std::strcmp(d->obj_class, "nfleet") == 0) {
            if (m < 240) continue;
        } else if (pteHeightAt(p->frame.position[0], p->frame.position[1]) == 0) {
            continue;
        }
        if (d->flags & PTE_NO_AUTOGEN) {
            pte_log_printf("$DMR$  skipping disabled POF object %s at %d,%d ID:%d\n", p->name,
                           px * 1000 + column_origin, py * 1000 + row_origin, p->id);
            continue;
        }
        // Flattening comes before the height is read, so the object stands on the levelled ground.
        // The position must already be local, because the site is cut into the local layers.
        if (!(pp.flags & PTE_FLOATING_OBJECTS)) pteFlattenSite(p);
        int32_t z = pteHeightAt(p->frame.position[0], p->frame.position[1]) - d->extents[4];
        if (pp.flags & PTE_FLOATING_OBJECTS)
            z += (pteRandom(4) + 3) << 16;
        else
            z += altitude_raise(d->altitude);
        p->frame.position[2] = z;
        p->id += tile * 0x4000;
        pteInsertObject(p, p->frame.position[0] >> 19, p->frame.position[1] >> 19);
        pte_log_printf("$DMR$  adding POF object %s at %d,%d ID:%d\n", p->name,
                       px * 1000 + column_origin, py * 1000 + row_origin, p->id);
    }
}

}  // namespace

void pteClearLocalObjects() {
    // Takes the head of the cell's list until none is left, so it relies on pteRemoveObject
    // unlinking it. The low 8 bits of the index are the column, the rest the row.
    for (int cell = 0; cell < PTE_CELLS; ++cell)
        while (pte_cells[cell]) pteRemoveObject(pte_cells[cell], cell & 255, cell >> 8);
}

int32_t pteRandom(int32_t n) {
    const int64_t r = game_rand();
    // A draw of 32767 scales to exactly 65536 and so gives n; a draw of 16384 with n 10 gives 5.
    const int64_t q = r * 65536 / 32767;
    return int32_t(q * n / 65536);
}

int32_t pteTileIndex(int32_t x, int32_t y) {
    const int32_t size = current_pplanet ? current_pplanet->size : 1;
    // Tiles are numbered row by row: on a planet of size 8, column 3 of row 2 is tile 19.
    return (pte_wrap(y, size) / PTE_TILE) * size + pte_wrap(x, size) / PTE_TILE;
}

// Reseeds the game's random source with the tile number, so a tile gets the same mask each time
// while deflev is unchanged. The draws of the transfer that follows continue from this point.
void pteSeedAgMask(int32_t tile) {
    game_srand(uint32_t(tile));
    const int32_t below = current_pplanet ? current_pplanet->deflev * 4 : 0;
    for (auto& row : ag_mask)
        for (int32_t& cell : row) cell = game_rand() < below ? 1 : 0;
}

void pteFlattenRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    // The centre is taken from the rectangle as given, held inside the map.
    const int32_t cx = clamp_cell(x0 + (x1 - x0) / 2), cy = clamp_cell(y0 + (y1 - y0) / 2);
    const uint8_t v = pte_layer1[cy * 256 + cx];
    // The ends are inclusive. A rectangle wholly outside the map shrinks onto the edge cells,
    // whereas pteFillTextureRect leaves the map untouched.
    x0 = clamp_cell(x0), y0 = clamp_cell(y0), x1 = clamp_cell(x1), y1 = clamp_cell(y1);
    for (int32_t y = y0; y <= y1; ++y)
        for (int32_t x = x0; x <= x1; ++x) pte_layer1[y * 256 + x] = v;
}

void pteFillTextureRect(int32_t id, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    if (x0 < 0) x0 = 0;
    if (y0 < 0) y0 = 0;
    if (x0 > 255 || x1 < 0 || y0 > 255 || y1 < 0) return;
    if (x1 > 255) x1 = 255;
    if (y1 > 255) y1 = 255;
    for (int32_t y = y0; y <= y1; ++y)
        for (int32_t x = x0; x <= x1; ++x) pte_layer2[y * 256 + x] = uint16_t(id);
}

void pteFlattenSite(const pteObject* object) {
    const ObjectDescriptor* d = object->descriptor;
    if (!d) return;
    const int32_t* e = d->extents;
    // Half the difference of the two sides moves the centre when a model is not symmetric: extents
    // of -4 and 8 give an offset of 2.
    const int32_t ox = (e[1] - std::abs(e[0])) / 2, oy = (e[3] - std::abs(e[2])) / 2;
    const int32_t cx = object->frame.position[0] + ox, cy = object->frame.position[1] + oy;
    const int32_t hx = e[6] / 2, hy = e[7] / 2;
    const int32_t x0 = (cx - hx) >> 19, y0 = (cy - hy) >> 19;
    const int32_t x1 = (cx + hx) >> 19, y1 = (cy + hy) >> 19;
    // Levelling reaches one column and row further than the texture: a site over cells 10 to 12 is
    // levelled from 10 to 13.
    pteFlattenRect(x0, y0, x1 + 1, y1 + 1);
    if (d->site_tx != -1) pteFillTextureRect(d->site_tx, x0, y0, x1, y1);
}

// Copies the section's cells from (sx1, sy1) up to but not including (sx2, sy2) to local cells
// from (dx0, dy0). m selects which kinds of object are allowed, tile numbers the ids and pof_tile
// names the chain in the object file.
void DoDataTransfer(PteSection* s, int32_t sx1, int32_t sy1, int32_t sx2, int32_t sy2, int32_t dx0,
                    int32_t dy0, int32_t m, int32_t tile, int32_t pof_tile) {
    const int32_t size = current_pplanet->size;
    const int32_t column_origin = (tile % size) * PTE_TILE, row_origin = (tile / size) * PTE_TILE;
    pte_log_printf("\n$DMR$  map %d data transfer: locals x1:%d,y1:%d,x2:%d,y2:%d\n", m, sx1, sy1,
                   sx2, sy2);
    pte_log_printf("$DMR$ globals: x:%d y:%d global mapnumber:%d tile:%d\n", dx0, dy0, tile,
                   pof_tile);
    // A corner at cell 0 of its tile leaves nothing for the right or lower neighbour; its start is
    // then 255 and the whole transfer is skipped, object-file objects included.
    if (dx0 >= 255 || dy0 >= 255) return;
    for (int32_t y = sy1, dy = dy0; y < sy2 && dy < 255; ++y, ++dy)
        for (int32_t x = sx1, dx = dx0; x < sx2 && dx < 255; ++x, ++dx) {
            const int32_t from = y * 256 + x, to = dy * 256 + dx;
            const uint16_t id = s->layer2[from];
            pte_layer2[to] = id;
            pte_layer3[to] = s->layer3[from];
            pte_layer1[to] = s->layer1[from];
            // Ids from 0x800 up need an entry in the section's list, found by source cell. The
            // copy is keyed by local cell with a row step of 255, not the layers' 256: cell (10,
            // 2) gets key 520.
            if (id >= 0x800) {
                PteExtNode* n = pteFindExtendedTexture(x, y, s->ext_list);
                if (!n)
                    pteFatalError("DoDataTransfer(): Extended texture not found, id,x,y:%d,%d,%d",
                                  id, x, y);
                PteExtTexture copy = n->texture;
                copy.cell_key = dx + dy * 255;
                pteMarkExtendedTexture(&copy);
            }
            const int32_t h = height_step(s->layer1[from]);
            for (const pteObject* o = s->cells[from]; o; o = o->next) {
                // The copy moves to its local cell; the cached object stays
                // in section coordinates for the next transfer from the cache.
                pteObject copy = *o;
                copy.frame.position[0] += (dx - x) * 0x80000;
                copy.frame.position[1] += (dy - y) * 0x80000;
                pteInsertObject(&copy, dx, dy);
                pte_log_printf("$DMR$ transfer .pte object:%s  ",
                               o->descriptor ? o->descriptor->type : o->name);
                pte_log_printf("obj.x:%d  obj.y:%d  mapx:%d mapy:%d\n",
                               copy.frame.position[0] >> 19, copy.frame.position[1] >> 19, dx, dy);
            }
            if (autogen_enabled && x < 255 && y < 255 && ag_mask[y][x])
                dynamic_autogen(dx, dy, h, tile, column_origin, row_origin);
        }
    // Runs after the whole part is copied, because it reads and levels the local heights.
    if (autogen_enabled && !(current_pplanet->flags & PTE_NO_COMPOUND_OBJECTS) &&
        (m < 16 || m >= 240))
        place_pof_objects(sx1, sy1, sx2, sy2, m, tile, pof_tile, column_origin, row_origin);
}

int32_t pteDynamicMapReload(PteView* view) {
    rule();
    pteLogPrint("Dynamic Map Reload Start\n");
    rule();
    const int32_t size = current_pplanet->size;
    const int32_t gx = view->fine[0], gy = view->fine[1];
    struct Corner {
        int32_t x, y;    // wrapped
        int32_t cx, cy;  // cells in their tile
        int32_t m, t, tile;
    } c[4];
    // Upper left, upper right, lower left, lower right. The switch below relies on this order, as
    // later corners use sizes measured by earlier ones.
    const int32_t raw[4][2] = {{gx - BEHIND, gy - BEHIND},
                               {gx + AHEAD, gy - BEHIND},
                               {gx - BEHIND, gy + AHEAD},
                               {gx + AHEAD, gy + AHEAD}};
    // These buffers back the omap names that section may point to, so they must last through the
    // second loop.
    char names[4][24];
    const char* section[4];
    for (int i = 0; i < 4; ++i) {
        c[i].x = pte_wrap(raw[i][0], size);
        c[i].y = pte_wrap(raw[i][1], size);
        c[i].cx = cell_in_tile(c[i].x);
        c[i].cy = cell_in_tile(c[i].y);
        c[i].tile = pteTileIndex(c[i].x, c[i].y);
        c[i].m = gbm_tiles[c[i].tile];
        c[i].t = pteTileTypeMapNumber(current_planet_type, c[i].x, c[i].y);
        section[i] = section_name(c[i].m, names[i]);
    }
    // The origin stays unwrapped, so local coordinates run on across the
    // planet's edge.
    surface_origin[0] = raw[0][0];
    surface_origin[1] = raw[0][1];
    int32_t w1 = 0, h1 = 0, w3 = 0;
    for (int i = 0; i < 4; ++i) {
        pteSeedAgMask(c[i].tile);
        PteSection* s = pteReadGlobalSection(section[i]);
        const int32_t cx = c[i].cx, cy = c[i].cy;
        int32_t sx1, sy1, sx2, sy2, dx, dy;
        switch (i) {
            // Takes the tile from the corner's cell to its end. With cx 100, columns 100 to 254 go
            // to local 0 to 154 and w1 is 155.
            case 0:
                sx1 = cx, sy1 = cy, sx2 = clamp_cell(cx + 255), sy2 = clamp_cell(cy + 255);
                transfer_offset[0] = cx << 19, transfer_offset[1] = cy << 19;
                dx = 0, dy = 0;
                w1 = sx2 - sx1;
                break;
            case 1:
                sx1 = clamp_cell(cx - 255), sy1 = clamp_cell(cy);
                sx2 = clamp_cell(cx), sy2 = clamp_cell(cy + 255);
                // The local origin lies left of this tile, so the offset is negative: with sx2 at
                // 100 it is 800 - 2040 = -1240, or -155 cells, and source column 0 lands on local
                // column 155.
                transfer_offset[0] = (sx2 * 8 - 2040) << 16, transfer_offset[1] = sy1 << 19;
                dx = w1, dy = 0;
                h1 = sy2 - sy1;
                break;
            case 2:
                sx1 = clamp_cell(cx), sy1 = clamp_cell(cy - 255);
                sx2 = clamp_cell(cx + 255), sy2 = clamp_cell(cy);
                transfer_offset[0] = sx1 << 19, transfer_offset[1] = (sy2 * 8 - 2040) << 16;
                dx = 0, dy = h1;
                w3 = sx2 - sx1;
                break;
            default:
                sx1 = clamp_cell(cx - 255), sy1 = clamp_cell(cy - 255);
                sx2 = clamp_cell(cx), sy2 = clamp_cell(cy);
                transfer_offset[0] = (sx2 * 8 - 2040) << 16;
                transfer_offset[1] = (sy2 * 8 - 2040) << 16;
                dx = w3, dy = h1;
                break;
        }
        DoDataTransfer(s, sx1, sy1, sx2, sy2, dx, dy, c[i].m, c[i].tile, c[i].t);
    }
    rule();
    pteLogPrint("Dynamic Map Reload Finished\n");
    rule();
    return 1;
}
