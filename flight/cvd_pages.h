// The CVD's ship and target pages, each drawn inside the display's box
// (x0, x1, y0, y1) with its frame taken off.
#pragma once
#include <cstddef>
#include <cstdint>

struct AtvRecord;
struct Matrix34;
struct Vec3;
struct WorldObject;

void damage_status_draw(int32_t x0, int32_t x1, int32_t y0, int32_t y1);
void target_camera_draw(int32_t x0, int32_t x1, int32_t y0, int32_t y1);

// The rotation of a camera looking along the line: rows right, up, forward
// (x right, y up, depth forward; right level with the world's z plane when
// it can be); the translation column 0. False when the line has no
// direction. unit_up normalises the up row as well.
bool look_at(Matrix34& m, const Vec3& line, bool unit_up = false);
// The object's display name for a camera picture, with " #k" when it is the
// probe of the capital ship's probe record k - 1.
void camera_name_line(char* out, size_t size, const WorldObject* object);
// A camera picture of the object through its placement matrix: on a planet
// surface the horizon in the given colours (plain, then hazed), then its
// model group at the object's own destruction clock and the detail setting.
void camera_model_draw(const WorldObject* object, const Matrix34& placed, int32_t ground,
                       int32_t sky);
void personnel_page_draw(int32_t x0, int32_t x1, int32_t y0, int32_t y1);
void craft_page_draw(int32_t x0, int32_t x1, int32_t y0, int32_t y1);
void ship_status_page_draw(int32_t x0, int32_t x1, int32_t y0, int32_t y1);
void acm_status_draw(int32_t x0, int32_t x1, int32_t y0, int32_t y1);

// The Damage Status labels, in draw_mask32's form (the row count, then nine
// rows, bit 31 leftmost).
enum DamageLabel : int32_t {
    LABEL_SHD,
    LABEL_HID,
    LABEL_HUD,
    LABEL_CLK,
    LABEL_CVD,
    LABEL_LOG,
    LABEL_TAC,
    LABEL_TCS,
    LABEL_EMD,
    LABEL_LAS,
    LABEL_BRV,
    LABEL_WEP,
    LABEL_MIN,
    LABEL_SP1,
    LABEL_SP2,
    LABEL_HULL,
    LABEL_NRE,
    LABEL_MLS,
    LABEL_TRA,
    LABEL_SRE,
    LABEL_MNC,
    LABEL_REC,
    LABEL_ALS,
    LABEL_PRO,
    LABEL_NAV,
    LABEL_ILD,
    LABEL_COM,
    LABEL_ENG,
    LABEL_COUNT
};
constexpr int32_t LABEL_ROWS = 9;
const uint32_t* damage_label_mask(int32_t label);
// The label's text ("SP-1", "HULL", ...).
const char* damage_label_text(int32_t label);

// The word of an ATV's state on a shuttle's ATV line.
const char* atv_state_word(const AtvRecord* atv);
// Days, hours and minutes of a count of game minutes: "%03d:%02d:%02d".
void acm_time_text(char* buffer, size_t size, int32_t minutes);
