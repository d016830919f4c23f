// A career begun and kept, as a person plays it: a new game on an empty
// profile, its scenario chosen at mission control and flown; a career saved
// into a slot from the title and restored from it. Two runs of the same
// script show the same pictures and the same trace, byte for byte.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "player/component.h"
#include "player/idx_tables.h"
#include "player/player_files.h"
#include "player/player_record.h"
#include "shell/handover.h"
#include "tests/shell/shell_run.h"
#include "tests/support/platform_png.h"

namespace {

// Mission control's list of the sample scenarios in the debug form.
constexpr uint32_t SCENARIO_LIST_CHECKSUM = 0x0c0b8089;

class CareerRun : public ShellRunTest {
   protected:
    RunResult play(const std::string& script, const std::string& frames, const std::string& trace,
                   int every = 35) {
        return run("/D2", script,
                   "ORBITANE_DUMP=" + frames + " ORBITANE_DUMP_EVERY=" + std::to_string(every) +
                       " ORBITANE_TRACE=" + trace);
    }
    void clean_home() {
        for (const auto& e : std::filesystem::directory_iterator(dir)) {
            const std::string name = e.path().filename().string();
            if (name.rfind("PLAYER", 0) == 0 || name == "debug.txt") std::filesystem::remove(e);
        }
        std::filesystem::remove(dir / "SETUP.CFG");
        std::filesystem::remove_all(dir / "save");
        std::filesystem::create_directories(dir / "save");
    }
};

TEST_F(CareerRun, NewGameChoosesItsScenarioAndFlies) {
    // The new-game screens into flight.
    const std::string script = NEW_CAREER_SCRIPT + "+4000 end\n";
    std::string runs[2];
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        clean_home();
        const std::string frames = "frames" + std::to_string(k);
        const RunResult r = play(script, frames, frames + ".trace");
        ASSERT_EQ(r.code, 0) << r.err;
        runs[k] = frames_and_trace(frames, frames + ".trace");

        const std::string log = read_text(dir / "PLAYER0.LOG");
        EXPECT_NE(log.find(std::string("ZARAVARU RIDAVUZ\0    STARBASTION COMMISSIONED\0", 46)),
                  std::string::npos);
        const std::string debug = read_text(dir / "debug.txt");
        EXPECT_NE(debug.find("init called, player_craft = 'MK2'\n"), std::string::npos);
        EXPECT_NE(debug.find("Initiailising frontend with 11\n"), std::string::npos);
        EXPECT_NE(debug.find("Exit_option is"), std::string::npos) << "flown";
        // The new profile is the current one in the settings the session
        // switching wrote.
        const std::string cfg = read_text(dir / "SETUP.CFG");
        ASSERT_EQ(cfg.size(), 66u);
        EXPECT_EQ(cfg[2 * 13], 0);
        EXPECT_EQ(cfg[2 * 15] | cfg[2 * 15 + 1], 0) << "the new-game bit cleared";
    }
    EXPECT_TRUE(runs[0] == runs[1]);
    const TestPicture list = dumped_frame("frames0", 595);
    EXPECT_EQ(test_picture_checksum(list), SCENARIO_LIST_CHECKSUM)
        << "checksum " << std::hex << test_picture_checksum(list) << " of "
        << (dir / "frames0" / "refresh-000595.png");
}

TEST_F(CareerRun, SavedFromTheTitleAndRestored) {
    // S: the save screen; slot 2, its name, Enter; the title again; R: the
    // restore screen; row 0, slot 2, Restore: flight.
    const std::string script =
        "1500 key S\n3000 click 470 153\n4000 type FIRST\n+600 key ENTER\n"
        "7000 key R\n8500 click 165 93\n9500 click 470 153\n10500 click 105 452\n"
        "+4000 end\n";
    const std::string world = "not a save game of this version";
    std::string runs[2];
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        clean_home();
        save_new_career(5, [](PLAYER* p) { player_set_text(p->commander_name, "KEPT"); });
        std::ofstream(dir / "save" / "player0.sav", std::ios::binary) << world;
        const std::string cmd = read_text(dir / "PLAYER0.CMD");
        const std::string frames = "frames" + std::to_string(k);
        const RunResult r = play(script, frames, frames + ".trace");
        ASSERT_EQ(r.code, 0) << r.err;
        runs[k] = frames_and_trace(frames, frames + ".trace");

        const std::string slot = read_text(dir / "save" / "player0.sg2");
        ASSERT_GT(slot.size(), PLAYER_IMAGE_SIZE + 13 + world.size());
        std::string image = cmd;
        ASSERT_EQ(player_image_check(reinterpret_cast<uint8_t*>(image.data()), 0), 0u);
        // The record as saved: the name and the profile where the game keeps them.
        EXPECT_EQ(slot.substr(0, 20), image.substr(0, 20));
        const size_t marker = slot.find(std::string("<END OF LOG>", 13));
        ASSERT_NE(marker, std::string::npos);
        EXPECT_EQ(slot.substr(marker + 13), world);
        EXPECT_EQ(read_text(dir / "save" / "player0.sav"), world) << "restored, never written over";

        std::string names;
        for (int n = 0; n < 10; ++n)
            names += n == 2 ? std::string(
                                  "\x05"
                                  "FIRST")
                            : std::string("\x0b<AVAILABLE>");
        EXPECT_EQ(read_text(dir / "save" / "player0.pro"), names);
        const std::string debug = read_text(dir / "debug.txt");
        EXPECT_NE(debug.find("Initiailising frontend with 25\n"), std::string::npos);
        EXPECT_NE(debug.find("Initiailising frontend with 26\n"), std::string::npos);
        EXPECT_NE(debug.find("Exit_option is"), std::string::npos) << "flown";
    }
    EXPECT_TRUE(runs[0] == runs[1]);
}

// The whole career as a person plays it, from the title: a new game, the
// departure from the headquarters, the flight keys, the bridge's menus and
// the TACSCAN's target list, the tactical scope opened and closed, a docking
// at the headquarters, the Logistix and the trade computer there, the
// Logistix and the tactical computer in space, the save screen and the title
// again; then a second run that restores the slot and flies on.
//
// A new ship has nothing damaged, so the Logistix's order is a refit: the
// main drive's next variant bought at the trade computer and fitted from the
// Logistix in space (docked, the Logistix offers only repairs bought at the
// place). The tactical computer is not on the docked icon bar; the Logistix's
// bar leads to it in space.
constexpr int MARINE_KIT = 9;        // MARINE COMBAT KIT, row 9 of the first category
constexpr int MAIN_DRIVE_MK2 = 133;  // the main drive's second variant
constexpr int MAIN_DRIVE_SLOT = 40;  // deck 3, row 16
constexpr int MAIN_DRIVE_GROUP = 1;  // the variants of unit 991
constexpr int LIGHT_LASER = 257;     // the first row of the weapons in stock
constexpr int TURRET_BEAM = 277;     // what the first weapon mount holds at the start

const std::string WHOLE_CAREER_SCRIPT =
    NEW_CAREER_SCRIPT +
    // The stick taken from the autopilot once the departure is over, the
    // throttle up, a turn to port, the autopilot on again.
    "23000 key A\n24000 press KP_PLUS\n25000 release KP_PLUS\n"
    "25000 press LEFT\n25800 release LEFT\n26200 key A\n"
    // The bridge picture; the shield button's Shield Set and FULL.
    "26800 key F1\n27500 key F1\n28500 click 20 150\n29500 click 58 196\n"
    // The TACSCAN's menu, Targets, Friendly, its first entry: RUZORIHQ.
    "30500 click 300 400\n31500 click 300 409\n32500 click 300 384\n33500 click 300 384\n"
    // The tactical scope opened and closed.
    "34500 press LALT\n+100 key S\n+100 release LALT\n"
    "35500 press LALT\n+100 key S\n+100 release LALT\n"
    // Docking: the station bay, the rooms, the transit to the Logistix.
    "36500 press LCTRL\n+100 key D\n+100 release LCTRL\n"
    "39500 click 480 240\n41500 click 160 240\n"
    // The docked Logistix: the ship, deck 3, the main drive.
    "47000 click 99 220\n48500 click 209 220\n50000 click 450 352\n"
    // The icon bar's trade computer: SPARE PARTS, two pages down, BUY of
    // MAIN DRIVE MK2; MISCELLANEOUS, SELL of one MARINE COMBAT KIT. The
    // pointer leaves the category button before the click, as a resting
    // pointer there opens its menu again and the click would only close it.
    "51500 mouse 600 20\n+300 mouse 600 108\n+500 click 600 108\n"
    "54500 mouse 240 50\n+800 mouse 240 126\n+300 click 240 126\n57000 mouse 600 300\n"
    "58000 click 37 130\n59000 click 37 130\n60000 click 431 236\n"
    "61000 mouse 240 50\n+800 mouse 240 51\n+300 click 240 51\n"
    "63500 mouse 478 251\n64000 click 478 251\n"
    // The icon bar's flight: the rooms again, the bay, its exit: flight.
    "65000 mouse 600 20\n+300 mouse 600 66\n+500 click 600 66\n"
    "68000 click 480 240\n70000 click 160 240\n"
    // Alt+E, the Logistix in space: SYSTEMS, the ship, deck 3, the main
    // drive, REFIT, MAIN DRIVE MK2.
    "76000 press LALT\n+100 key E\n+100 release LALT\n"
    "80000 click 48 450\n81500 click 99 220\n83000 click 209 220\n84500 click 450 352\n"
    "85500 mouse 100 398\n86000 click 100 398\n87000 mouse 172 292\n87500 click 172 292\n"
    "88000 mouse 630 470\n"
    // The icon bar's tactical computer: LOGISTICS, STARBASTION, WEAPONS;
    // the first mount emptied and a light laser loaded into it.
    "89000 mouse 600 20\n+300 mouse 600 108\n+500 click 600 108\n"
    "93000 click 130 450\n93200 mouse 620 470\n94500 click 161 40\n96000 click 155 40\n"
    "96200 mouse 620 470\n97500 click 131 85\n98000 mouse 620 470\n99000 click 450 96\n"
    "99500 mouse 620 470\n"
    // Flight; a click on no spot, the Command Menu's save Game; slot 1, its
    // name; the title, Q.
    "100500 mouse 600 20\n+300 mouse 600 66\n+500 click 600 66\n"
    "104500 click 320 200\n105500 click 320 212\n"
    "108500 click 470 123\n109500 type CAREER\n+600 key ENTER\n112500 key Q\n+5000 end\n";

// R: the restore screen, the profile, slot 1, Restore; then flight: the
// stick taken, the throttle, a turn to starboard, the autopilot again.
const std::string RESTORE_SCRIPT =
    "1500 key R\n3000 click 165 93\n4000 click 470 123\n5000 click 105 452\n"
    "9000 key A\n9500 press KP_PLUS\n10500 release KP_PLUS\n10500 press RIGHT\n"
    "11300 release RIGHT\n12000 key A\n14000 end\n";

// What a saved career holds of what the run did.
struct Kept {
    int32_t finances = 0, clock = 0;
    int16_t marine_kits = 0, drives_in_stock = 0, mount_0 = 0;
    uint8_t drive_variant = 0;
    int16_t drive_method = 0;
    int8_t drive_integrity = 0;
};

Kept kept_of(PLAYER* p) {
    Kept k;
    k.finances = p->finances;
    k.clock = p->clock;
    k.marine_kits = p->stock[MARINE_KIT];
    k.drives_in_stock = p->stock[MAIN_DRIVE_MK2];
    k.mount_0 = p->weapon_mounts[0];
    k.drive_variant = p->upgrade_levels[MAIN_DRIVE_GROUP];
    const ComponentStatus* c = component_of_slot(p, MAIN_DRIVE_SLOT);
    k.drive_method = component_repair_method(c);
    k.drive_integrity = c->integrity;
    return k;
}

// The world minute of the first step of a trace.
long long first_minute(const std::string& trace) {
    const auto steps = trace_lines(trace, 106);
    return steps.empty() ? -1 : steps.front()[1];
}

TEST_F(CareerRun, AWholeCareerSavedIntoASlotRestoredAndFlownOn) {
    constexpr int EVERY = 70;  // a picture a second
    std::string pairs[2];
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        clean_home();
        const std::string career = "career" + std::to_string(k);
        const std::string restored = "restored" + std::to_string(k);
        const RunResult first = play(WHOLE_CAREER_SCRIPT, career, career + ".trace", EVERY);
        ASSERT_EQ(first.code, 0) << first.err;
        const std::string debug = read_text(dir / "debug.txt");
        for (const char* screen : {"11", "1", "18", "25"})
            EXPECT_NE(debug.find(std::string("Initiailising frontend with ") + screen + "\n"),
                      std::string::npos)
                << screen;

        // The slot as the save screen wrote it: its record, read by the
        // game's own reader.
        const std::string slot = read_text(dir / "save" / "player0.sg1");
        ASSERT_GT(slot.size(), size_t(PLAYER_IMAGE_SIZE));
        Kept saved;
        in_home([&] {
            PLAYER* p = player_construct();
            player_rebuild_from_image(p, reinterpret_cast<const uint8_t*>(slot.data()));
            saved = kept_of(p);
            player_delete(p);
        });
        EXPECT_EQ(saved.finances, 75000 - 498 + 199) << "one drive bought, one kit sold";
        EXPECT_EQ(saved.marine_kits, 39);
        EXPECT_EQ(saved.drive_variant, 1) << "MAIN DRIVE MK2 fitted";
        EXPECT_EQ(saved.drives_in_stock, 0) << "the bought drive went into the refit";
        EXPECT_EQ(saved.drive_method, REPAIR_REFIT);
        EXPECT_EQ(saved.drive_integrity, 50);
        EXPECT_EQ(saved.mount_0, LIGHT_LASER);
        EXPECT_NE(saved.mount_0, TURRET_BEAM);

        const RunResult second = play(RESTORE_SCRIPT, restored, restored + ".trace", EVERY);
        ASSERT_EQ(second.code, 0) << second.err;
        const std::string again = read_text(dir / "debug.txt");
        EXPECT_NE(again.find("Initiailising frontend with 26\n"), std::string::npos);
        EXPECT_NE(again.find("Loaded save\\player0.sav\n"), std::string::npos);
        // Flight resumed at the minute the slot keeps; what the game wrote
        // when the second run ended is the saved career flown on.
        EXPECT_EQ(first_minute(read_text(dir / (restored + ".trace"))), saved.clock);
        Kept flown;
        in_home([&] {
            PLAYER* p = player_construct();
            ASSERT_EQ(player_load(p, 0), 0);
            flown = kept_of(p);
            player_delete(p);
        });
        EXPECT_EQ(flown.finances, saved.finances);
        EXPECT_EQ(flown.marine_kits, saved.marine_kits);
        EXPECT_EQ(flown.drive_variant, saved.drive_variant);
        EXPECT_EQ(flown.drives_in_stock, saved.drives_in_stock);
        EXPECT_EQ(flown.drive_method, saved.drive_method);
        EXPECT_EQ(flown.drive_integrity, saved.drive_integrity);
        EXPECT_EQ(flown.mount_0, saved.mount_0);
        EXPECT_GE(flown.clock, saved.clock);
        EXPECT_LE(flown.clock, saved.clock + 1) << "flown on for seconds";

        pairs[k] = frames_and_trace(career, career + ".trace", EVERY) +
                   frames_and_trace(restored, restored + ".trace", EVERY);
    }
    EXPECT_TRUE(pairs[0] == pairs[1]) << "the two pairs of runs differ";

    // A picture of each screen passed through, looked at before it was
    // pinned (refreshes, 70 a second).
    const struct {
        const char* frames;
        int refresh;
        const char* what;
        uint32_t checksum;
    } pinned[] = {
        {"career0", 70, "the title", 0x4c039ad6u},
        {"career0", 280, "NEW OR RESTORE with the NEW COMMANDER box", 0x6f2ef4e5u},
        {"career0", 490, "MISSION CONTROL's list: 01 FIRST COMMAND", 0x2651b8dfu},
        {"career0", 700, "the scenario's text with ACCEPT and BACK", 0xab4a265du},
        {"career0", 840, "the crew roster's SERVICE RECORD", 0xcf86c9feu},
        {"career0", 1050, "STATION BAY with ROOMS lit: leaving", 0x2c5f4fbdu},
        {"career0", 1260, "the departure seen from outside", 0x9e81e955u},
        {"career0", 1820, "the bridge in the turn, throttle 135", 0x945b4b8bu},
        {"career0", 2030, "SHIELD SET on the bridge", 0xb7f51276u},
        {"career0", 2310, "FRIENDLY OBJECTS: RUZORIHQ and PATROL ONE", 0x2fb51b41u},
        {"career0", 2450,
         "the tactical scope on EARTH: ACTIVATING TACOPS COMPUTER, the grid, the hover list "
         "at the centred pointer",
         0x8a3200d0u},
        {"career0", 2660, "STATION BAY after the docking, ROOMS lit under the centred pointer",
         0x63a94497u},
        {"career0", 2870, "ROOMS 1 with BAY lit", 0x764a139bu},
        {"career0", 3570, "the docked Logistix: the main drive, SYSTEM IS FULLY FUNCTIONAL",
         0xafe85146u},
        {"career0", 4270, "the trade computer's SPARE PARTS, one MAIN DRIVE MK2 bought",
         0x567d90b0u},
        {"career0", 4550, "MISCELLANEOUS, one MARINE COMBAT KIT sold", 0x29d38ee8u},
        {"career0", 5530, "the Logistix in space", 0x24d9729fu},
        {"career0", 6160, "the refit ordered: MAIN DRIVE MK2 at 50%, its progress panel",
         0x1e049d1au},
        {"career0", 7000, "the tactical computer's WEAPONS: a light laser in the first mount",
         0x74ca68dau},
        {"career0", 7350, "the COMMAND MENU on the bridge", 0x3573d2c0u},
        {"career0", 7700, "SAVE GAME: SAVE AS CAREER in slot 1", 0xe52e5af7u},
        {"career0", 7770, "the title after the save", 0x140947cfu},
        {"restored0", 350, "RESTORE GAME with ORION's CAREER chosen", 0xa226559fu},
        {"restored0", 910, "the bridge flown on after the restore", 0xdd4af05du},
    };
    for (const auto& p : pinned) {
        const TestPicture picture = dumped_frame(p.frames, p.refresh);
        EXPECT_EQ(test_picture_checksum(picture), p.checksum)
            << p.what << " (" << p.frames << ", refresh " << p.refresh << "): 0x" << std::hex
            << test_picture_checksum(picture);
    }
}

}  // namespace
