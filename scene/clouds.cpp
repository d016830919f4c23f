#include "scene/clouds.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/debuglog.h"
#include "core/fatal.h"
#include "core/fixed.h"
#include "core/paths.h"
#include "core/vector.h"
#include "flight/tacscope_region.h"
#include "gfx2d/texture.h"
#include "platform/files.h"
#include "player/craft_table.h"
#include "player/setup_file.h"
#include "scene/planet_sphere.h"
#include "scene/sky.h"
#include "scene/stars.h"
#include "world/daynight_inputs.h"
#include "world/events.h"
#include "world/region.h"
#include "world/world_object.h"

Texture* cloud_texture = nullptr;
Texture* planet_map_texture = nullptr;
Texture* planet_image_texture = nullptr;
Region* loaded_planet_region = nullptr;
const char* loaded_cloud_key = nullptr;

namespace {

// A texture record with its own row table and one block of pixels.
Texture* texture_create(int32_t width, int32_t height, int32_t log2_width) {
    auto* t = static_cast<Texture*>(std::calloc(1, sizeof(Texture)));
    auto* rows = static_cast<uint8_t**>(std::calloc(size_t(height), sizeof(uint8_t*)));
    // Cleared even where nothing needs it: a planet drawn before any map
    // loads then shows black, the same on every run.
    auto* pixels = static_cast<uint8_t*>(std::calloc(size_t(width) * size_t(height), 1));
    if (!t || !rows || !pixels) alloc_failed("clouds", __LINE__);
    t->width = width;
    t->height = height;
    t->rows = rows;
    t->flags = TEXTURE_OPAQUE;
    t->size_mask = uint32_t(width * height - 1);
    t->width_log2 = log2_width;
    for (int32_t i = 0; i < height; ++i) rows[i] = pixels + size_t(i) * size_t(width);
    return t;
}

void texture_destroy(Texture*& t) {
    if (!t) return;
    if (t->rows) std::free(t->rows[0]);
    std::free(t->rows);
    std::free(t);
    t = nullptr;
}

// The per-planet file, else the default beside it (with a log line); with
// neither the program ends naming the planet's own file.
FILE* open_planet_file(const char* name, const char* extension, const char* fallback) {
    std::string file = std::string(name ? name : "") + extension;
    std::string path = file_path(DIR_STE, file.c_str());
    if (FILE* f = plat_fopen(path.c_str(), "rb")) return f;
    log_printf(0, "%s could not be loaded, using %s\n", path.c_str(), fallback);
    std::string default_path = file_path(DIR_STE, fallback);
    if (FILE* f = plat_fopen(default_path.c_str(), "rb")) return f;
    game_shutdown();
    std::fprintf(stderr, "Error opening %s\n", path.c_str());
    shutdown_and_exit(1);
}

// The planet's day turns the map: every row moves toward higher columns.
void rotate_map(int32_t shift) {
    if (shift == 0) return;
    uint8_t scratch[PLANET_MAP_WIDTH];
    for (int32_t i = 0; i < PLANET_MAP_HEIGHT; ++i) {
        uint8_t* row = planet_map_texture->rows[i];
        for (int32_t j = 0; j < PLANET_MAP_WIDTH; ++j)
            scratch[j] = row[(j - shift + PLANET_MAP_WIDTH) % PLANET_MAP_WIDTH];
        std::memcpy(row, scratch, sizeof scratch);
    }
}

// Columns turned away from the sun fall into the dark ramp 16..31. The
// test is decided once per column, as the column's facing direction
// against the sun.
void darken_night_side() {
    for (int32_t k = 0; k < PLANET_MAP_WIDTH; ++k) {
        Matrix34 m;
        matrix_identity(m);
        mat_rotate_z(m, k * 128);
        Vec3 facing;
        mat_get_column(facing, m, 0);
        bool lit = vec_dot30_negative(facing.x, facing.y, facing.z, sun_direction.x,
                                      sun_direction.y, sun_direction.z);
        if (lit) continue;
        for (int32_t i = 0; i < PLANET_MAP_HEIGHT; ++i) {
            uint8_t& c = planet_map_texture->rows[i][k];
            c = uint8_t((c & 0x0F) + 0x10);
        }
    }
}

}  // namespace

void clouds_init() {
    if (cloud_texture) return;
    cloud_texture = texture_create(CLOUD_WIDTH, CLOUD_HEIGHT, 8);
}

void clouds_free() {
    texture_destroy(cloud_texture);
}

void clouds_reset() {
    loaded_planet_region = nullptr;
    loaded_cloud_key = nullptr;
}

void clouds_load_cld(const char* name) {
    FILE* f = open_planet_file(name, ".CLD", "DEFAULT.CLD");
    if (cloud_texture) {
        // A short file leaves the rows it does not reach as they were.
        for (int32_t i = 0; i < CLOUD_HEIGHT; ++i)
            if (std::fread(cloud_texture->rows[i], 1, CLOUD_WIDTH, f) != size_t(CLOUD_WIDTH)) break;
    }
    std::fclose(f);
}

void clouds_overlay() {
    if (!cloud_texture || !planet_map_texture) return;
    for (int32_t i = 0; i < PLANET_MAP_HEIGHT; ++i) {
        uint8_t* row = planet_map_texture->rows[i];
        for (int32_t k = 0; k < CLOUD_HEIGHT; ++k) {
            uint8_t c = cloud_texture->rows[k][i];
            if (c) std::memset(row + 4 * k, c, 4);
        }
    }
}

int32_t planet_map_load(const char* name, int32_t overlay_clouds) {
    FILE* f = open_planet_file(name, ".PLT", "DEFAULT.PLT");
    if (planet_map_texture) {
        uint8_t row[PLT_ROW_BYTES];
        for (int32_t i = 0; i < PLANET_MAP_HEIGHT; ++i) {
            size_t got = std::fread(row, 1, PLT_ROW_BYTES, f);
            std::memcpy(planet_map_texture->rows[i], row,
                        std::min<size_t>(got, size_t(PLANET_MAP_WIDTH)));
            if (got < size_t(PLT_ROW_BYTES)) break;
        }
    }
    std::fclose(f);
    if (!planet_map_texture) return 1;
    if (overlay_clouds && cloud_texture && setup_options[SETUP_EXTERNAL_PLANET_RENDERING] >= 2)
        clouds_overlay();
    // On a planet's surface the map is the sky's, neither turned nor dark.
    const WorldObject* craft = commanded_craft;
    if (craft && craft->region && craft->region->surface) return 1;
    // The scope shows the map as it is without turning it.
    DaynightInputs day = daynight_inputs();
    if (!scope_region && day.has_planet && day.day_length > 0)
        rotate_map((world_minutes % day.day_length) % PLANET_MAP_WIDTH);
    darken_night_side();
    return 1;
}

void clouds_surface_stub() {}

void planet_init(const Vec3& origin, int32_t radius) {
    if (planet_map_texture) return;
    planet_image_texture = texture_create(PLANET_IMAGE_SIDE, PLANET_IMAGE_SIDE, 8);
    planet_map_texture = texture_create(PLANET_MAP_WIDTH, PLANET_MAP_HEIGHT, 9);
    planet_sphere_build(origin, radius);
}

void planet_free() {
    texture_destroy(planet_image_texture);
    texture_destroy(planet_map_texture);
    planet_sphere_free();
}
