// The tactical scope's command panel: its 36 elements, how they are drawn,
// what each button does, the choice of an orbit-to-surface missile and its
// launch, and the transporter's beaming down and up.
#include "flight/tacscope_panel.h"

#include <cstdio>
#include <cstring>

#include "computers/interface.h"
#include "core/random.h"
#include "core/satdiv.h"
#include "flight/craft_orders.h"
#include "flight/crew_messages.h"
#include "flight/elapse.h"
#include "flight/flight_loop.h"
#include "flight/tacscope.h"
#include "gfx2d/primitives.h"
#include "gfx2d/text.h"
#include "player/carried_craft.h"
#include "player/craft_ops.h"
#include "player/craft_table.h"
#include "player/crew_member.h"
#include "player/player_record.h"
#include "player/player_tick.h"
#include "player/ship_layout.h"
#include "pte/pte_game.h"
#include "scene/view.h"
#include "shell/handover.h"
#include "sound/sound.h"
#include "world/command.h"
#include "world/dynobject.h"
#include "world/launch_dock.h"
#include "world/loadout.h"
#include "world/manoeuvre.h"
#include "world/motion.h"
#include "world/object_names.h"
#include "world/objtypes.h"
#include "world/orders.h"
#include "world/placement.h"
#include "world/region.h"
#include "world/weapons.h"

// Shows game state as a fixed set of numbered elements and turns an element's number into an
// action. panel_layout rebuilds scope_buttons from the current state, scope_draw_panel paints
// whatever was last laid out, and panel_action runs the action for an index. That index ties the
// parts together: the row order in panel_layout, the cases in panel_action and those in field_text
// must agree. Choices that outlast one click, such as the mount, the targets and the selected
// unit, stay in the globals below. Picking a point is split in two: an action sets scope_mode, and
// a later action uses the stored target.
ScopeButton scope_buttons[SCOPE_BUTTON_COUNT];
int32_t missile_slot = -1;
uint8_t launch_state = LAUNCH_IDLE;
int32_t launch_countdown = 0;
Vec3 missile_target{0, 0, 0};
Vec3 deploy_target{0, 0, 0};
uint8_t deploy_target_set = 0;
// Slots 0-3 are interceptors, 4-7 shuttles, 8-11 ATVs, 12-15 the people on each shuttle, 16-19 the
// people on each ATV, and 20 the people waiting to beam down.
int8_t scope_unit = 0;
// Five groups of four and the beaming party: 5 * 4 + 1 = 21. The unit arrows wrap at this count.
uint8_t scope_unit_count = 21;

namespace {

// A type's kind-word bits: it flies on the ground and in space.
constexpr int16_t TYPE_KIND_GROUND = 0x0400, TYPE_KIND_SPACE = 0x1000;

constexpr int16_t DUTY_WAITING_TO_BEAM = 326;
// A temporary mark: evacuate sets it before the extraction and reads it back afterwards to find
// who was left behind.
constexpr int16_t DUTY_AWAITING_EXTRACTION = 343;
constexpr int32_t MOUNT_COUNT = 20;
// Roster places, both ends included, whose figures use the marine model when beamed down.
constexpr int32_t MARINE_FIRST = 77, MARINE_LAST = 116;
// Also the size of the array in deploy, so the collecting loop must stop at this count even when
// more people wait.
constexpr int32_t DEPLOY_MAX = 10;
// A beamed figure's craft number, and the place it is placed at above the ground.
constexpr int16_t FIGURE_CRAFT_INDEX = 17;
constexpr int32_t FIGURE_HEIGHT = 45;
constexpr int8_t FIGURE_FADE_IN = -4;
constexpr int8_t FIGURE_FADE_OUT = 1;

constexpr int32_t COLOUR_PLAIN = 7, COLOUR_ACTION = 95;
constexpr int32_t COLOUR_DISABLED = 67, COLOUR_FIELD_TEXT = 10;

// Static because the button keeps only a pointer to its caption, which is read after panel_layout
// has returned.
char launch_caption[16] = "Launch";
// Twelve bytes hold any 32-bit number: eleven characters for -2147483648 and the terminator.
char waiting_caption[12] = "0";

// Indexed by an interceptor's mission code, 0-6; the order must stay in step with MISSION_ESCORT,
// which is index 4 here.
const char* const mission_names[] = {"STRIKE", "INTERCEPT", "PATROL", "SAD",
                                     "ESCORT", "CAP",       "SEAD"};
constexpr int16_t MISSION_ESCORT = 4;

// A slot outside 0-19, or no player, reads as kind 0, so callers can pass the -1 of an empty
// selection.
int32_t mount_kind(int32_t slot) {
    if (!gamer || slot < 0 || slot >= MOUNT_COUNT) return 0;
    return gamer->weapon_mounts[slot];
}

// The roster people waiting in the transporter room to beam down.
bool waiting_to_beam(int32_t place) {
    const CrewMember* m = roster_member_at(place);
    return m && person_location(m) == LOCATION_TRANSPORTER_ROOM &&
           person_duty(m) == DUTY_WAITING_TO_BEAM;
}

// Adds each bool as 0 or 1 over the whole roster. Nothing is cached, so the count follows every
// change of duty or location.
int32_t waiting_count() {
    int32_t n = 0;
    for (int32_t place = 0; place < ROSTER_PLACES; ++place) n += waiting_to_beam(place);
    return n;
}

// A roster person's figure in the region, or null.
DynObject* person_figure(WorldObject* object) {
    // A negative person_place means that the object stands for nobody on the roster; a null or
    // non-dynamic object also gives null.
    DynObject* o = as_dynamic(object);
    return o && o->person_place >= 0 ? o : nullptr;
}

bool marked_person_in_scope() {
    if (!scope_region) return false;
    // One marked figure is enough to enable Evac; marked objects that are not people do not count.
    for (WorldObject* o = scope_region->objects; o; o = o->next)
        if ((o->flags & OBJ_TRANSPORTER_MARK) && person_figure(o)) return true;
    return false;
}

// 1 when the lookup finds somebody among the craft's first places.
int32_t anybody_aboard(int32_t (*find)(PLAYER*, int32_t, int32_t), int32_t craft, int32_t places) {
    // Takes the lookup as a parameter so that shuttles and ATVs share the loop; it stops at the
    // first place that is not ROSTER_NOBODY.
    for (int32_t k = 0; k < places; ++k)
        if (find(gamer, craft, k) != ROSTER_NOBODY) return 1;
    return 0;
}

bool on_surface() {
    return scope_region && scope_region->surface != 0;
}

const char* mission_name(int32_t unit) {
    // Units other than interceptors give an empty text, while an interceptor with a mission code
    // outside 0-6 reads as unassigned.
    if (!gamer || unit < 0 || unit > 3) return "";
    const int16_t mission = gamer->interceptors[unit].mission;
    return mission >= 0 && mission < 7 ? mission_names[mission] : "UNASSIGNED";
}

// Each group of four indexes its own array from 0, so unit 6 reads shuttles[2] and unit 9 reads
// atvs[1]. Units from 12 up have no craft and give 0.
int16_t unit_craft_state(int32_t unit) {
    if (!gamer) return 0;
    if (unit >= 0 && unit <= 3) return gamer->interceptors[unit].state;
    if (unit >= 4 && unit <= 7) return gamer->shuttles[unit - 4].state;
    if (unit >= 8 && unit <= 11) return gamer->atvs[unit - 8].state;
    return 0;
}

// Cuts a text that is too long and still terminates it, and takes null as empty; size must be at
// least 1 for the terminator.
void bounded_copy(char* buffer, size_t size, const char* text) {
    std::snprintf(buffer, size, "%s", text ? text : "");
}

// Copies the parameter before switching, so the caller's string need not outlive the call. Flight
// is recorded as the previous screen.
void computer_switch(uint16_t screen, const char* parameter) {
    bounded_copy(screen_param_text, sizeof screen_param_text, parameter);
    state_previous = SCREEN_FLIGHT;
    state_current = screen;
    view_kind = VIEW_TACTICAL;
}

void missile_launch() {
    const ObjectType* type = missile_slot_type(missile_slot);
    CraftRecord* craft = commanded_craft;
    DynObject* missile = nullptr;
    if (type && craft && craft->region) {
        // missile_slot_type returns an element of object_types, so the pointer difference recovers
        // the index that the launch needs.
        const int32_t type_index = static_cast<int32_t>(type - object_types);
        missile = as_dynamic(dynamic_launch(craft->region, LAUNCH_MISSILE, 0, scope_planet_object,
                                            craft, type_index, nullptr));
    }
    if (missile) {
        sound_play_effect(effect_slots[5], missile);
        // The target was stored by an earlier pick. The region index goes with it, or -1 when the
        // scope shows no region.
        missile->destination = missile_target;
        missile->orders = ORDERS_ENTER_ATMOSPHERE;
        missile->destination_region = scope_region ? scope_region->index : int16_t(-1);
        ++missiles_launched;
        // The used mount still holds its kind until it is reloaded, so the
        // empty mounts are only seen after the reload.
        weapon_mount_reload(gamer, missile_slot);
        if (craft_weapons_empty(craft)) sound_queue_voice("SBV28.WAV", 60000);
    }
    // Reset even when no missile was created, so another launch must start again from choosing a
    // mount.
    launch_state = LAUNCH_IDLE;
    missile_slot = -1;
}

void deploy() {
    if (!gamer || !scope_region) {
        deploy_target_set = 0;
        return;
    }
    // The list is taken before the transporter runs, because people whose duty it changes to
    // DUTY_PLANET no longer pass waiting_to_beam. The loop below then makes figures only for those
    // listed people who did reach that duty.
    int32_t people[DEPLOY_MAX];
    int32_t count = 0;
    for (int32_t place = 0; place < ROSTER_PLACES && count < DEPLOY_MAX; ++place)
        if (waiting_to_beam(place)) people[count++] = place;
    if (const char* text = transporter_deploy(gamer, region_find_named_instance(scope_region)))
        crew_message_post(0, text, nullptr, nullptr, 1000, 15, 0);
    for (int32_t n = 0; n < count; ++n) {
        const int32_t place = people[n];
        const CrewMember* m = roster_member_at(place);
        if (!m || person_duty(m) != DUTY_PLANET) continue;
        const char* model =
            place >= MARINE_FIRST && place <= MARINE_LAST ? "MARINEA.3DC" : "PERSONB.3DC";
        DynObject* figure = as_dynamic(dynamic_launch(scope_region, LAUNCH_NAMED_MODEL, 0, nullptr,
                                                      &craft_table[0], 0, model));
        if (!figure) continue;  // the others keep their grid places
        figure->craft_index = FIGURE_CRAFT_INDEX;
        figure->manoeuvre = MANOEUVRE_BEAM_DOWN;
        figure->cloak_level = FIGURE_FADE_IN;
        figure->person_place = static_cast<int16_t>(place);
        figure->velocity = Vec3{0, 0, 0};
        figure->speed = 0;
        figure->second_id = static_cast<int16_t>(person_slot_kind(place));
        figure->id = 0;
        // Figures stand in rows of three, one radius apart. With n = 7 and r = 30 the offset is 7
        // % 3 = 1 column and 7 / 3 = 2 rows, so x + 30 and y + 60. The sums are made in 64 bits
        // and then clamped, so a target near the edge of the range cannot wrap round.
        const int64_t r = figure->radius;
        Vec3 at{sat_s32(int64_t(deploy_target.x) + (n % 3) * r),
                sat_s32(int64_t(deploy_target.y) + (n / 3) * r), 0};
        // The ground is sampled at the figure's own grid place and not at the target, so on a
        // slope each figure gets its own height.
        at.z = sat_s32(int64_t(pteGroundHeight(at)) + FIGURE_HEIGHT);
        object_place_facing(figure, at, Vec3{1000, 0, 0});
        // Other objects see a mover where its step starts.
        motion_set_position(figure, figure->position);
        // Each new figure replaces the last as the selection, so the last one created stays
        // selected. An external camera keeps the object it is on.
        if (camera_external == 0) {
            scope_object = figure;
            scope_camera_on = 1;
        }
    }
    // The target serves one deployment; this also disables the Deploy button at the next layout
    // until a new point is picked.
    deploy_target_set = 0;
}

// Only starts the fade. The figure stays linked in the region, so a loop over the objects may call
// this while it walks the list.
void fade_out(DynObject* figure) {
    figure->manoeuvre = MANOEUVRE_BEAM_UP;
    figure->cloak_level = FIGURE_FADE_OUT;
}

// Works in three steps: mark the people to fetch through their duty, let the transporter run, then
// read each duty again to learn what became of them.
void evacuate() {
    // Lifts the hold even when there is no region to evacuate.
    game_paused = 0;
    if (gamer && scope_region) {
        for (WorldObject* o = scope_region->objects; o; o = o->next) {
            DynObject* figure = person_figure(o);
            if (!figure || !(o->flags & OBJ_TRANSPORTER_MARK)) continue;
            if (CrewMember* m = roster_member_at(figure->person_place))
                m->set_duty(DUTY_AWAITING_EXTRACTION);
        }
        transporter_extract(gamer, region_find_named_instance(scope_region));
        // The figures only fade out here; the list stays as it is.
        for (WorldObject* o = scope_region->objects; o; o = o->next) {
            // Looks at every person's figure in the region, not only the marked ones; someone who
            // was not marked and still has DUTY_PLANET is left alone.
            DynObject* figure = person_figure(o);
            CrewMember* m = figure ? roster_member_at(figure->person_place) : nullptr;
            if (!m) continue;
            const int16_t duty = person_duty(m);
            // Tested before the duty, so the figure of a dead person fades whether or not the
            // transporter took them.
            if (m->health <= 0) {
                fade_out(figure);
            } else if (duty == DUTY_AWAITING_EXTRACTION) {
                // Still waiting means not taken. The old duty is restored so that the temporary
                // mark does not outlast this call.
                m->set_duty(DUTY_PLANET);
            } else if (duty != DUTY_PLANET) {
                // Anyone else has left the planet. The two rolls are independent, about 1 in 20
                // for radiation and 1 in 10 for infection, so one person can get both.
                if (game_rand() % 20 == 0) m->set_flags(CREW_RADIATED);
                if (game_rand() % 10 == 0) m->set_flags(CREW_INFECTED);
                fade_out(figure);
            }
        }
    }
    deploy_target_set = 0;
}

// A field's text: the caption completed by what the element shows.
void field_text(int32_t index, const ScopeButton& b, char* text, size_t size) {
    bounded_copy(text, size, b.label);
    // The value is written over the caption's terminator, with only the remaining room passed on:
    // a caption of 8 characters in a 64-byte buffer leaves 56, terminator included.
    const size_t used = std::strlen(text);
    char* end = text + used;
    const size_t left = size - used;
    switch (index) {
        case 11:
            if (missile_slot >= 0) {
                const char* name = weapon_kind_name(mount_kind(missile_slot));
                // Skips the first four characters of the weapon's name; a name no longer than that
                // adds nothing.
                if (name && std::strlen(name) > 4) bounded_copy(end, left, name + 4);
            }
            break;
        case 20:
            unit_tag(scope_unit, end, static_cast<int32_t>(left));
            break;
        case 23:
            bounded_copy(end, left, mission_name(scope_unit));
            break;
        case 27:
            // Steps count from 0 but are shown from 1, so step 2 reads as 3. A negative step means
            // there is none, and no number is added.
            if (orders_current_step(scope_unit) >= 0)
                std::snprintf(end, left, "%d",
                              static_cast<int>(orders_current_step(scope_unit) + 1));
            break;
        case 34:
            bounded_copy(end, left, orders_step_name(scope_unit));
            break;
        default:
            break;
    }
}

void draw_button(const ScopeButton& b) {
    fill_rect(b.x0, b.y0, b.x1, b.y1, 8, 1);
    // A disabled button keeps its raised look even while pressed is set.
    const bool sunken = b.pressed && b.enabled;
    if (sunken) {
        draw_line(b.x0, b.y0, b.x1, b.y0, 0, 1);
        draw_line(b.x0, b.y0, b.x0, b.y1, 0, 1);
        // These two edges lie one pixel outside the rectangle, in the gap between elements: a
        // button from 5 to 45 draws its edge at 46, and the next one starts at 47.
        draw_line(b.x0 + 1, b.y1 + 1, b.x1 + 1, b.y1 + 1, 7, 1);
        draw_line(b.x1 + 1, b.y0 + 1, b.x1 + 1, b.y1 + 1, 7, 1);
    } else {
        draw_line(b.x0, b.y0, b.x1, b.y0, 7, 1);
        draw_line(b.x0, b.y0 + 1, b.x0, b.y1, 7, 1);
    }
    const int32_t shift = sunken ? 1 : 0;
    draw_text(b.label, (b.x0 + b.x1) / 2 + shift, (b.y0 + b.y1) / 2 + shift,
              TEXT_CENTRE_X | TEXT_CENTRE_Y, 1, b.enabled ? b.colour : COLOUR_DISABLED);
}

// Unlike a button, a field draws its border on the rectangle's own edges, and its text comes from
// field_text, not straight from the label.
void draw_field(int32_t index, const ScopeButton& b) {
    fill_rect(b.x0, b.y0, b.x1, b.y1, 0, 1);
    draw_line(b.x0, b.y1, b.x1, b.y1, 7, 1);
    draw_line(b.x1, b.y0, b.x1, b.y1, 7, 1);
    draw_line(b.x0, b.y0, b.x1, b.y0, 8, 1);
    draw_line(b.x0, b.y0 + 1, b.x0, b.y1, 8, 1);
    char text[64];
    field_text(index, b, text, sizeof text);
    if (text[0])
        draw_text(text, (b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2, TEXT_CENTRE_X | TEXT_CENTRE_Y, 1,
                  b.enabled ? COLOUR_FIELD_TEXT : COLOUR_DISABLED);
}

}  // namespace

// The label is kept as a pointer, so it must outlive the element. Clearing pressed means that each
// panel_layout drops a held press. With x = 5 and width = 40 the right edge is 45 and the result
// is 47.
int32_t button_set(ScopeButton& button, const char* label, int32_t x, int32_t y, int32_t width,
                   int32_t height, uint8_t enabled, uint8_t kind, int32_t colour) {
    button = ScopeButton{x, x + width, y, y + height, label, enabled, 0, colour, kind};
    return x + width + 2;
}

// Neighbours in a row do not overlap although both edges count: with one element ending at 45 and
// the next starting at 47, column 46 hits neither.
int32_t scope_button_hit(const ScopeButton& b, int32_t x, int32_t y) {
    return b.x0 <= x && x <= b.x1 && b.y0 <= y && y <= b.y1;
}

// Must run again after a change of state before the panel can show it, since drawing reads only
// the stored elements.
void panel_layout() {
    const uint8_t surface = on_surface();
    const int32_t steps = orders_step_count(scope_unit);
    const uint8_t edit = waypoint_edit_allowed(scope_unit) != 0;
    const int32_t waiting = waiting_count();
    const bool interceptor = scope_unit >= 0 && scope_unit <= 3;
    // The launch needs both a region with a surface and a chosen mount; this gates the Target
    // button and, with LAUNCH_READY, the Launch button.
    const uint8_t target = surface && missile_slot >= 0;
    if (launch_state == LAUNCH_COUNTING) {
        // Shown as seconds and hundredths: 12345 ms gives 12 and 345 / 10 = 34, so 012.34. The
        // clamp keeps a countdown that has run past zero from printing a minus sign.
        const int32_t left = launch_countdown > 0 ? launch_countdown : 0;
        std::snprintf(launch_caption, sizeof launch_caption, "%03d.%02d",
                      static_cast<int>(left / 1000), static_cast<int>(left % 1000 / 10));
    } else {
        bounded_copy(launch_caption, sizeof launch_caption, "Launch");
    }
    std::snprintf(waiting_caption, sizeof waiting_caption, "%d", static_cast<int>(waiting));
    // Only interceptors and shuttles can be launched from here; an ATV leaves the button disabled
    // even when it is ready.
    const bool launchable =
        (interceptor && unit_craft_state(scope_unit) == CRAFT_READY) ||
        (scope_unit >= 4 && scope_unit <= 7 && unit_craft_state(scope_unit) == CRAFT_READY);

    struct Row {
        const char* label;
        int32_t x, y, w, h;
        uint8_t kind;
        int32_t colour;
        bool enabled;
    };
    // A row's place is its element number, so inserting or moving one means renumbering the cases
    // in panel_action and field_text. For example, row 11 shows the missile's name and row 12 is
    // its Target button. The table is local and not static because its captions and enabled flags
    // are worked out anew on each call.
    const Row rows[SCOPE_BUTTON_COUNT] = {
        {"Bridge", 5, 15, 40, 10, 1, COLOUR_PLAIN, true},
        {"TAC", 47, 15, 40, 10, 1, COLOUR_PLAIN, true},
        {"LOG", 89, 15, 40, 10, 1, COLOUR_PLAIN, true},
        {"NAV", 131, 15, 40, 10, 1, COLOUR_PLAIN, true},
        {"COMMS", 173, 15, 40, 10, 1, COLOUR_PLAIN, true},
        {"Zoom Out", 5, 27, 40, 10, 1, COLOUR_PLAIN, true},
        {"Zoom In", 47, 27, 40, 10, 1, COLOUR_PLAIN, true},
        {"Full", 89, 27, 40, 10, 1, COLOUR_PLAIN, true},
        {scope_camera_on ? "Cam Off" : "Cam On", 131, 27, 40, 10, 1, COLOUR_PLAIN, true},
        {game_paused ? "Update" : "Hold", 173, 27, 40, 10, 1, COLOUR_PLAIN, true},
        {"OTS", 5, 39, 30, 10, 1, COLOUR_PLAIN, surface != 0},
        {"", 37, 39, 50, 10, 0, COLOUR_PLAIN, surface != 0},
        {"Target", 89, 39, 40, 10, 1, COLOUR_ACTION, target != 0},
        {launch_caption, 131, 39, 40, 10, 1, COLOUR_ACTION, target && launch_state == LAUNCH_READY},
        {"Trans", 5, 51, 30, 10, 1, COLOUR_PLAIN,
         surface && commanded_craft && commanded_craft->cloak_level == 0},
        {waiting_caption, 37, 51, 50, 10, 0, COLOUR_PLAIN, waiting > 0},
        {"Deploy", 89, 51, 40, 10, 1, COLOUR_ACTION, waiting > 0 && deploy_target_set},
        {"Evac", 131, 51, 40, 10, 1, COLOUR_ACTION, marked_person_in_scope()},
        {"Grid", 173, 39, 40, 22, 1, COLOUR_PLAIN, true},
        {"<", 5, 63, 10, 10, 1, COLOUR_PLAIN, true},
        {"", 17, 63, 58, 10, 0, COLOUR_PLAIN, unit_ready(scope_unit) != 0},
        {">", 77, 63, 10, 10, 1, COLOUR_PLAIN, true},
        {"<", 89, 63, 10, 10, 1, COLOUR_PLAIN, interceptor},
        {"", 101, 63, 58, 10, 0, COLOUR_PLAIN, interceptor},
        {">", 161, 63, 10, 10, 1, COLOUR_PLAIN, interceptor},
        {"Launch", 173, 63, 40, 10, 1, COLOUR_ACTION, launchable},
        {"<", 5, 75, 10, 10, 1, COLOUR_PLAIN, edit && steps > 1},
        {"Waypoint", 17, 75, 58, 10, 0, COLOUR_PLAIN, edit && steps > 0},
        {">", 77, 75, 10, 10, 1, COLOUR_PLAIN, edit && steps > 1},
        {"Add", 89, 75, 24, 10, 1, COLOUR_PLAIN, edit && steps < ORDER_STEPS},
        {"Place", 115, 75, 32, 10, 1, COLOUR_PLAIN, edit && steps > 0},
        {"Target", 149, 75, 38, 10, 1, COLOUR_PLAIN, edit && steps > 0},
        {"Del", 189, 75, 24, 10, 1, COLOUR_PLAIN, edit && steps > 0},
        {"<", 5, 87, 10, 10, 1, COLOUR_PLAIN, edit && steps > 0},
        {"", 17, 87, 184, 10, 0, COLOUR_PLAIN, edit && steps > 0},
        {">", 203, 87, 10, 10, 1, COLOUR_PLAIN, edit && steps > 0},
    };
    for (int32_t i = 0; i < SCOPE_BUTTON_COUNT; ++i) {
        const Row& r = rows[i];
        button_set(scope_buttons[i], r.label, r.x, r.y, r.w, r.h, r.enabled ? 1 : 0, r.kind,
                   r.colour);
    }
}

// Does not look at the enabled flag, so the caller has to check it first. Numbers 11, 15, 20, 23,
// 27 and 34 are the display fields and fall through to the default.
void panel_action(int32_t index) {
    const bool interceptor = scope_unit >= 0 && scope_unit <= 3;
    switch (index) {
        case 0:
            // Only asks for the close; tacscope_key sees the request on its next call and closes
            // the scope there.
            scope_close_request = 1;
            break;
        case 1:
            computer_switch(SCREEN_TACTICAL, "");
            crew_message_post(8, "ACTIVATING TACTICAL COMPUTER", "SBV88DTO.WAV", nullptr, 500, 15,
                              4);
            break;
        case 2:
            computer_switch(SCREEN_LOGISTIX, "");
            break;
        case 3:
            computer_switch(SCREEN_NAVITRON,
                            strip_trailing_z(commanded_craft && commanded_craft->region
                                                 ? commanded_craft->region->name
                                                 : nullptr));
            break;
        case 4:
            computer_switch(SCREEN_COMMLINK, "");
            break;
        case 5:
            scope_zoom_out();
            break;
        case 6:
            // Zooming in waits for a point to be picked, while zooming out acts at once.
            scope_mode = SCOPE_MODE_ZOOM_PICK;
            break;
        case 7:
            scope_home_view();
            break;
        case 8:
            scope_camera_on = !scope_camera_on;
            break;
        case 9:
            game_paused = game_paused ? 0 : 1;
            break;
        case 10:
            launch_state = LAUNCH_IDLE;
            missile_slot_next();
            break;
        case 12:
            // Starts the arming state together with the pick. The Launch button stays disabled
            // until launch_state becomes LAUNCH_READY, which the panel reads but does not set.
            launch_state = LAUNCH_COUNTING;
            scope_mode = SCOPE_MODE_MISSILE_PICK;
            break;
        case 13:
            missile_launch();
            break;
        case 14:
            scope_mode = SCOPE_MODE_DEPLOY_PICK;
            break;
        case 16:
            deploy();
            break;
        case 17:
            evacuate();
            break;
        case 18:
            scope_grid_on = !scope_grid_on;
            break;
        case 19:
            // Wraps below 0 to the last slot: with 21 units, 0 goes to 20.
            scope_unit =
                static_cast<int8_t>(scope_unit - 1 < 0 ? scope_unit_count - 1 : scope_unit - 1);
            break;
        case 21:
            // Wraps the other way: 20 + 1 reaches the count and goes to 0.
            scope_unit =
                static_cast<int8_t>(scope_unit + 1 >= scope_unit_count ? 0 : scope_unit + 1);
            break;
        case 22:
            if (interceptor) interceptor_mission_prev(scope_unit);
            break;
        case 24:
            if (interceptor) interceptor_mission_next(scope_unit);
            break;
        case 25:
            // craft_table[0] is the launching ship and the interceptors follow it, so unit 2 is
            // craft_table[3]. Shuttles are passed by their number within the group, 0-3; other
            // units do nothing.
            if (interceptor)
                craft_launch(&craft_table[scope_unit + 1], &craft_table[0]);
            else if (scope_unit >= 4 && scope_unit <= 7)
                craft_button(scope_unit - 4);
            break;
        case 26:
            // The last argument is the direction: 0 for the left arrow and 1 for the right, as
            // with orders_cycle_code below.
            orders_step_advance(scope_unit, 0);
            break;
        case 28:
            orders_step_advance(scope_unit, 1);
            break;
        case 29:
            orders_insert_step(scope_unit);
            break;
        case 30:
            scope_mode = SCOPE_MODE_STEP_DRAG;
            break;
        case 31:
            scope_mode = SCOPE_MODE_STEP_TARGET;
            break;
        case 32:
            orders_delete_step(scope_unit);
            break;
        case 33:
            orders_cycle_code(scope_unit, 0);
            break;
        case 35:
            orders_cycle_code(scope_unit, 1);
            break;
        default:  // the display fields, and no element
            break;
    }
}

void scope_draw_panel() {
    // Leaves a margin of two pixels round the elements, which span 5 to 213 across and 15 to 97
    // down; a wider or lower row needs a larger frame here.
    fill_rect(3, 13, 215, 99, 0, 1);
    draw_rect(3, 13, 215, 99, 15, 1);
    for (int32_t i = 0; i < SCOPE_BUTTON_COUNT; ++i) {
        const ScopeButton& b = scope_buttons[i];
        if (b.kind)
            draw_button(b);
        else
            draw_field(i, b);
    }
}

// The result points into object_types, and callers subtract the array's start to get the index.
// Index 0 is treated as no type, like a negative one.
const ObjectType* missile_slot_type(int32_t slot) {
    if (slot < 0 || slot >= MOUNT_COUNT || !object_types) return nullptr;
    const int32_t index = weapon_slot_of_class(mount_kind(slot));
    if (index <= 0 || index >= object_type_count) return nullptr;
    return &object_types[index];
}

// Both bits must be set: a kind word of 0x1400 passes, while 0x1000 or 0x0400 alone does not.
// type_names is read at the same index as object_types.
int32_t missile_slot_launchable(int32_t slot) {
    const ObjectType* type = missile_slot_type(slot);
    if (!type || !type_names) return 0;
    const int16_t kind = type_names[type - object_types].kind_code;
    return (kind & TYPE_KIND_GROUND) && (kind & TYPE_KIND_SPACE) ? 1 : 0;
}

// Steps by weapon kind, not by mount. If mounts 0 and 1 hold one launchable kind and mount 2
// another, the choice goes from 0 to 2 and then back to 0. Any countdown is dropped, since it
// belonged to the earlier choice.
void missile_slot_next() {
    launch_state = LAUNCH_IDLE;
    if (missile_slot >= 0 && missile_slot < MOUNT_COUNT) {
        const int32_t current = mount_kind(missile_slot);
        for (int32_t s = missile_slot + 1; s < MOUNT_COUNT; ++s)
            if (mount_kind(s) != current && missile_slot_launchable(s)) {
                missile_slot = s;
                return;
            }
    }
    // No different kind follows, so the search restarts from the first mount. Setting -1
    // beforehand leaves nothing selected when no mount is launchable.
    missile_slot = -1;
    for (int32_t s = 0; s < MOUNT_COUNT; ++s)
        if (missile_slot_launchable(s)) {
            missile_slot = s;
            return;
        }
}

// A craft slot is ready by its state, a crew slot when anybody is found aboard: slot 13 searches
// 20 places on shuttle 1, and slot 18 searches 4 places on ATV 2. Slot 20 needs someone waiting to
// beam down.
int32_t unit_ready(int32_t slot) {
    if (!gamer || slot < 0 || slot > 20) return 0;
    if (slot <= 11) return unit_craft_state(slot) == CRAFT_READY;
    if (slot <= 15) return anybody_aboard(crew_find_on_shuttle, slot - 12, 20);
    if (slot <= 19) return anybody_aboard(crew_find_on_atv, slot - 16, 4);
    return waiting_count() > 0;
}

// Only an interceptor on escort is refused; every other slot from 0 up may be edited, ready or
// not.
int32_t waypoint_edit_allowed(int32_t slot) {
    if (slot < 0) return 0;
    if (slot <= 3 && gamer && gamer->interceptors[slot].mission == MISSION_ESCORT) return 0;
    return 1;
}
