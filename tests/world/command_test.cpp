// Taking command of a craft, and the shuttle and ATV buttons.
#include "world/command.h"

#include "tests/world/craft_world.h"
#include "world/manoeuvre.h"

namespace {

// Presses the command and craft buttons in the CraftWorld universe and checks which craft is
// commanded, which view is up and what orders the shuttle got. A test usually starts with ship_at,
// which also gives the ship command, then adds craft with fly or readies them in the career
// record. Later calls in a test build on the command left by earlier ones, so their order matters.
class Command : public CraftWorld {};

TEST_F(Command, EscapePodOrLostShipChangesNothingNotEvenTheView) {
    CraftRecord& ship = ship_at(space);
    CraftRecord& ic = fly(1, space, {50000, 0, 0});
    for (int c = 0; c < 2; ++c) {
        // First an active value of 2 on the interceptor refuses it, then an inactive ship does,
        // although the interceptor could otherwise be taken.
        ic.active = c == 0 ? 2 : 1;
        ship.active = c == 0 ? 1 : 0;
        view_kind = 99;
        craft_take_command(1);
        EXPECT_EQ(commanded_craft, &ship) << c;
        EXPECT_EQ(view_kind, 99) << c;
    }
}

TEST_F(Command, InterceptorInItsBayLaunchesAndASecondCallSwitches) {
    CraftRecord& ship = ship_at(space);
    p->interceptors[0].state = CRAFT_DEPLOYED;  // record side done: no refusal
    craft_take_command(1);
    EXPECT_EQ(craft_table[1].active, 1);
    EXPECT_TRUE(in_list(space, &craft_table[1]));
    EXPECT_EQ(commanded_craft, &ship);  // flight-deck mode 0
    EXPECT_EQ(view_kind, VIEW_BRIDGE);
    // The craft is now active and in the region's list, so the same call hands over command
    // instead of launching.
    craft_take_command(1);
    EXPECT_EQ(commanded_craft, &craft_table[1]);
    EXPECT_EQ(view_kind, VIEW_INTERCEPTOR);
    // Shuttles and ATVs still aboard are never launched this way.
    craft_take_command(CRAFT_SC1);
    EXPECT_EQ(craft_table[CRAFT_SC1].active, 0);
    EXPECT_EQ(commanded_craft, &craft_table[1]);
}

TEST_F(Command, FlightDeckModeOneCommandsTheLaunchedInterceptorAtOnce) {
    ship_at(space);
    // With the flag at 0 the launch left command with the ship; at 1 a single call does both.
    setup_options[SETUP_COMMAND_FLAG] = 1;
    p->interceptors[1].state = CRAFT_DEPLOYED;
    craft_take_command(2);
    EXPECT_EQ(commanded_craft, &craft_table[2]);
    EXPECT_EQ(voices(), (std::vector<std::string>{"SBV10A.WAV", "SBV10B.WAV", "SBV10C.WAV"}));
    EXPECT_EQ(craft_table[2].lift, 1);  // out of the open bay
    // The ship shows its bay group after the launch, and taking the ship back restores the normal
    // one.
    EXPECT_EQ(craft_table[CRAFT_CAPITAL_SHIP].group, &bay_group);
    craft_take_command(0);
    EXPECT_EQ(craft_table[CRAFT_CAPITAL_SHIP].group, &normal_group);
}

TEST_F(Command, ViewKindsAndTheSkyOnlyForAnotherRegion) {
    CraftRecord& ship = ship_at(space);
    fly(CRAFT_SC1, space, {0, 50000, 0});
    fly(CRAFT_ATV1, surface, {0, 0, 1000});
    fly(2, space, {0, -50000, 0});
    // The surface region's cloud file, seen in the cloud texture once loaded.
    files->dir.write("ste/EARTHCLD.CLD", std::vector<uint8_t>(CLOUD_WIDTH * CLOUD_HEIGHT, 9));
    files->dir.write("ste/EARTHSKY.PLT",
                     std::vector<uint8_t>(PLT_ROW_BYTES * PLANET_MAP_HEIGHT, 3));
    clouds_init();
    struct Case {
        int n;
        int32_t view;
        int loads;  // whether the switch loads the sky
    } cases[] = {{CRAFT_SC1, VIEW_SHUTTLE, 0},
                 {CRAFT_ATV1, VIEW_ATV, 1},
                 {2, VIEW_INTERCEPTOR, 0},
                 {0, VIEW_BRIDGE, 0}};
    // The order counts: the shuttle shares the ship's region, the ATV is in the surface region
    // with the sky file, and the last two go back to space.
    for (const Case& c : cases) {
        // The cloud file is filled with 9, so clearing this byte before each switch makes a 9
        // afterwards prove a load.
        cloud_texture->rows[0][0] = 0;
        panel_view = 3;
        daynight_level = 20;
        scope_region = space;
        craft_take_command(c.n);
        EXPECT_EQ(commanded_craft, &craft_table[c.n]) << c.n;
        EXPECT_EQ(view_kind, c.view) << c.n;
        EXPECT_EQ(scope_region, nullptr);
        EXPECT_EQ(panel_view, -1) << c.n;
        EXPECT_EQ(cloud_texture->rows[0][0], c.loads ? 9 : 0) << c.n;
    }
    (void)ship;
    // Already commanded with the view drawn: nothing is redrawn.
    panel_view = VIEW_BRIDGE;
    daynight_level = 20;
    craft_take_command(0);
    EXPECT_EQ(panel_view, VIEW_BRIDGE);
    EXPECT_EQ(daynight_level, 20);
    clouds_free();
}

TEST_F(Command, ShuttleButtonLaunchesTakesCommandAndSendsToCargo) {
    CraftRecord& ship = ship_at(space, {100000, 200000, 300000});
    // A turned ship makes the rotated launch offset differ from the plain one, which the check on
    // x below relies on.
    object_place_facing(&ship, ship.position, Vec3{100000, 300000, 300000});  // nose along +y
    ASSERT_EQ(p->shuttles[0].state, CRAFT_READY);
    craft_button(0);
    CraftRecord& sc = craft_table[CRAFT_SC1];
    ASSERT_EQ(sc.active, 1) << (said().empty() ? "" : said().back());
    EXPECT_EQ(p->shuttles[0].state, CRAFT_DEPLOYED);
    Vec3 x, y;
    mat_get_column(x, ship.orientation, 0);
    mat_get_column(y, ship.orientation, 1);
    // The shuttle starts -40000 along the ship's first axis and 20000 along its second; the axes
    // are scaled by 1 << 30, and 4 units allow for rounding.
    EXPECT_NEAR(sc.position.x, ship.position.x + (-40000.0 * x.x + 20000.0 * y.x) / (1 << 30), 4);
    EXPECT_NEAR(sc.position.y, ship.position.y + (-40000.0 * x.y + 20000.0 * y.y) / (1 << 30), 4);
    EXPECT_NE(sc.position.x, ship.position.x - 40000);  // the rotation was applied
    EXPECT_EQ(commanded_craft, &ship);

    craft_button(0);
    EXPECT_EQ(commanded_craft, &sc);

    DynObject* cargo = object(space, databuild::SAMPLE_CARGO, {0, 0, 0});
    DynObject* far = object(other, databuild::SAMPLE_CARGO, {0, 0, 0});
    sc.orders = ORDERS_HOLD;
    // A selected object in another region leaves the standing orders as they are.
    sc.selected = far;
    craft_button(0);
    EXPECT_EQ(sc.orders, ORDERS_HOLD);
    sc.selected = cargo;
    cargo->cargo_count = 0;
    craft_button(0);
    EXPECT_EQ(sc.orders, ORDERS_FLYTO);
    EXPECT_EQ(sc.target, cargo);
    cargo->cargo_count = 1;
    // Cleared so that the collide manoeuvre must come from this press, where a cargo count of 1
    // turns flying there into fetching.
    sc.manoeuvre = 0;
    craft_button(0);
    EXPECT_EQ(sc.orders, ORDERS_GET_CARGO);
    EXPECT_EQ(sc.manoeuvre, MANOEUVRE_COLLIDE);
    cargo->cargo_count = 0;
}

TEST_F(Command, AtvButtonInSpace) {
    ship_at(space);
    fly(CRAFT_SC1, space, {0, 50000, 0});
    p->shuttles[0].state = CRAFT_DEPLOYED;
    p->shuttles[0].carried_atv = NO_CARRIED_CRAFT;
    p->atvs[2].state = CRAFT_READY;
    // Set by hand, because fly, unlike ship_at, does not change the command.
    commanded_craft = &craft_table[CRAFT_SC1];
    atv_button(2);
    EXPECT_EQ(said(), std::vector<std::string>{"ATV CANNOT BE DEPLOYED IN SPACE"});
    EXPECT_EQ(craft_table[CRAFT_ATV1 + 2].active, 0);
}

}  // namespace
