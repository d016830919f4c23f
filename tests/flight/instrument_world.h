// The craft world with a back buffer to draw the cockpit instruments into:
// the capital ship commanded in space, the whole screen as the view
// rectangle, the boresight on the middle row, a contact list of the test's
// own, and the cockpit sounds recorded instead of played.
#pragma once
#include <cstring>
#include <string>
#include <vector>

#include "flight/contact_list.h"
#include "flight/contacts.h"
#include "flight/flight_loop.h"
#include "flight/hud_flight.h"
#include "flight/instruments.h"
#include "flight/target_marks.h"
#include "tests/gfx2d/draw_fixture.h"
#include "tests/world/craft_world.h"

inline std::vector<std::string> cockpit_sounds_heard;

// The camera of a craft's pilot seat: x to the right, y up, depth forward.
inline Matrix34 view_for(const WorldObject& c) {
    const Matrix34& o = c.orientation;
    Matrix34 m{};
    for (int k = 0; k < 3; ++k) {
        m.m[0][k] = -o.m[k][1];
        m.m[1][k] = o.m[k][2];
        m.m[2][k] = o.m[k][0];
    }
    Vec3 t;
    mat_mul_vec(t, c.position.x, c.position.y, c.position.z, m);
    m.m[0][3] = -t.x;
    m.m[1][3] = -t.y;
    m.m[2][3] = -t.z;
    return m;
}

class InstrumentWorld : public CraftWorld {
   protected:
    void SetUp() override {
        CraftWorld::SetUp();
        cockpit_sounds_heard.clear();
        cockpit_sounds = CockpitSounds{
            [](const char* name, const char*, WorldObject* source, uint32_t volume) -> int32_t {
                char text[64];
                std::snprintf(text, sizeof text, "play %s %s %08x", name, source ? "at" : "-",
                              unsigned(volume));
                cockpit_sounds_heard.push_back(text);
                return 0;
            },
            [](const char* name, int32_t lifetime) {
                cockpit_sounds_heard.push_back("voice " + std::string(name) + " " +
                                               std::to_string(lifetime));
            }};
        saved_contacts = contact_list;
        contact_list = contacts;
        contact_count = -1;
        contact_region = nullptr;
        scratch_bitmap_alloc();
        for (int i = 0; i < object_type_count; ++i) saved_kinds.push_back(type_names[i].kind_code);
        ship_at(space);
        mode(0);
    }
    void TearDown() override {
        for (size_t i = 0; i < saved_kinds.size(); ++i) type_names[i].kind_code = saved_kinds[i];
        cockpit_sounds = cockpit_sounds_default();
        contact_list = saved_contacts;
        contact_count = -1;
        contact_region = nullptr;
        frame_parity = blink_on = blink_phase = 0;
        panel_offset_y = 0;
        self_destruct_ms = self_destruct_last_beep = 0;
        gun_ready_last = marker_colour = 0;
        crew_view = 0;
        boresight_row = 0;
        sim_step_ms = 0;
        CraftWorld::TearDown();
    }
    // Every type's kind word (the sample's small numbers read as navigation
    // objects); the fixture puts the words back.
    static void kind_words(int16_t word) {
        for (int i = 0; i < object_type_count; ++i) type_names[i].kind_code = word;
    }
    // The resolution, with the whole screen as the 3D view.
    void mode(int32_t hi) {
        draw_setup(hi);
        view_rectangle = ViewRectangle{0, screen_width - 1, 0, screen_height - 1};
        boresight_row = screen_height / 2;
    }
    CraftRecord& ship() { return craft_table[CRAFT_CAPITAL_SHIP]; }
    // The back buffer cleared to the background, then what f draws.
    template <class F>
    GoldenFrame frame_of(F f) {
        std::memset(back_buffer, DRAW_BACKGROUND, BACK_BUFFER_SIZE);
        f();
        return golden_from_back_buffer();
    }
    // 1 when every pixel that f draws on its own (on the background) is in
    // the frame too.
    template <class F>
    bool shows(const GoldenFrame& got, F f) {
        const GoldenFrame alone = frame_of(f);
        int lit = 0;
        for (size_t i = 0; i < alone.pixels.size(); ++i) {
            if (alone.pixels[i] == DRAW_BACKGROUND) continue;
            ++lit;
            if (got.pixels[i] != alone.pixels[i]) return false;
        }
        return lit > 0;
    }
    // Lists the object as contact i at its position in the IFF colour, the
    // list valid for the commanded craft's region.
    void list_contact(int i, WorldObject* o, int16_t colour) {
        contacts[i] = ContactEntry{o, nullptr, colour, o->position};
        if (DynObject* d = as_dynamic(o)) d->contact_index = int16_t(i);
        contact_count = std::max(contact_count, int32_t(i + 1));
        contact_region = commanded_craft->region;
    }
    static int count_colour(uint8_t colour) {
        int n = 0;
        for (int y = 0; y < screen_height; ++y)
            for (int x = 0; x < screen_width; ++x) n += row_table[y][x] == colour;
        return n;
    }

    ContactEntry contacts[CONTACT_CAPACITY]{};
    ContactEntry* saved_contacts = nullptr;
    std::vector<int16_t> saved_kinds;
};
