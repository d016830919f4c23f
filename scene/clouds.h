// The pictures planets are drawn from: the cloud bitmap, the planet map
// that wraps round the sphere, and the off-screen planet image, with the
// per-planet .CLD and .PLT files (in ste\, with DEFAULT.CLD and DEFAULT.PLT
// to fall back on).
//
// .CLD: 128 rows of 256 colour bytes (32,768 bytes; 0 = no cloud).
// .PLT: 256 rows of 512 colour bytes, each row followed by one skipped byte
//       (131,328 bytes). Column j is longitude j x 360 / 512 degrees.
#pragma once
#include <cstdint>

struct Region;
struct Texture;

constexpr int32_t CLOUD_WIDTH = 256, CLOUD_HEIGHT = 128;
constexpr int32_t PLANET_MAP_WIDTH = 512, PLANET_MAP_HEIGHT = 256;
constexpr int32_t PLANET_IMAGE_SIDE = 256;
constexpr int32_t PLT_ROW_BYTES = PLANET_MAP_WIDTH + 1;

extern Texture* cloud_texture;         // 256 x 128, opaque
extern Texture* planet_map_texture;    // 512 x 256, opaque
extern Texture* planet_image_texture;  // 256 x 256, opaque, cleared
// The region whose planet files are in the textures, and the cloud name the
// surface sky loaded last; null when none.
extern Region* loaded_planet_region;
extern const char* loaded_cloud_key;

// Creates the cloud texture once.
void clouds_init();
void clouds_free();
// Forgets what is loaded, so the next planet and surface-sky draws load
// their files again.
void clouds_reset();
// Reads name.CLD (or DEFAULT.CLD) into the cloud texture; with neither the
// program ends.
void clouds_load_cld(const char* name);
// Reads name.PLT (or DEFAULT.PLT) into the planet map, lays the clouds over
// it when asked and the planet detail allows, turns it by the planet's time
// of day and darkens its night side; returns 1.
int32_t planet_map_load(const char* name, int32_t overlay_clouds);
// Lays the cloud bitmap over the planet map, transposed: cloud row k,
// column i covers map row i, columns 4k to 4k + 3 (colour 0 leaves them).
void clouds_overlay();
// The sky's tactical-scope stand-in: nothing.
void clouds_surface_stub();
