// The orderly shutdown after a complete start: once, in its order, and with
// everything start-up built given back.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/debuglog.h"
#include "core/fatal.h"
#include "core/interrupts.h"
#include "core/keyboard.h"
#include "core/mfs.h"
#include "core/names.h"
#include "flight/contact_list.h"
#include "gfx2d/screen.h"
#include "platform/platform.h"
#include "player/craft_table.h"
#include "player/player_record.h"
#include "shell/startup.h"
#include "tests/support/temp_dir.h"
#include "tools/databuild/sample.h"
#include "world/objclass.h"
#include "world/objtypes.h"
#include "world/region.h"

namespace {

TEST(Shutdown, AfterAFullStartEverythingIsGivenBackInOrder) {
    TempDir temp;
    ASSERT_TRUE(databuild::write_sample_data(temp.path()));
    ASSERT_TRUE(plat_init());
    const long locks_before = plat_mem_lock_balance();
    interrupt_service_log_clear();
    char program[] = "orbitane";
    char log_switch[] = "/D2";
    char* argv[] = {program, log_switch, nullptr};
    ASSERT_EQ(init(2, argv), 1);

    EXPECT_NE(gamer, nullptr);
    EXPECT_NE(contact_list, nullptr);
    EXPECT_EQ(mfs_ready, 1);
    // The game's six libraries and the terrain engine's two.
    EXPECT_EQ(mfs_slot_count(), 8);
    EXPECT_EQ(lib_frontend, lib_ids[0]);
    EXPECT_NE(object_types, nullptr);
    EXPECT_NE(region_table, nullptr);
    EXPECT_NE(class_table, nullptr);
    EXPECT_NE(craft_table[0].pods, nullptr);
    EXPECT_EQ(craft_table[5].pods, nullptr) << "shuttles carry no weapon pods";
    EXPECT_EQ(graph_mode_on, 1);
    EXPECT_TRUE(keyboard_installed());

    game_shutdown();
    EXPECT_EQ(shutdown_done, 1);
    EXPECT_EQ(gamer, nullptr);
    EXPECT_EQ(contact_list, nullptr);
    EXPECT_EQ(object_types, nullptr);
    EXPECT_EQ(region_table, nullptr);
    EXPECT_EQ(class_table, nullptr);
    EXPECT_EQ(name_tree_root, nullptr);
    EXPECT_EQ(craft_table[0].pods, nullptr);
    EXPECT_EQ(log_file, nullptr);
    EXPECT_EQ(graph_mode_on, 0);
    EXPECT_FALSE(keyboard_installed());
    EXPECT_EQ(plat_mem_lock_balance(), locks_before);
    EXPECT_EQ(interrupt_service_log().find("critical_error_install"), 0u)
        << interrupt_service_log();
    EXPECT_NE(interrupt_service_log().find("critical_error_remove"), std::string::npos);

    // The log line comes first and the log closes after the world is reset
    // (whose own lines still reach it).
    std::ifstream in(temp.host("debug.txt"));
    std::stringstream text;
    text << in.rdbuf();
    const std::string log = text.str();
    const size_t shutting = log.find("init() completed\n-- Game shutting down --\n");
    ASSERT_NE(shutting, std::string::npos) << log;
    EXPECT_NE(log.find("Flushing regions", shutting), std::string::npos) << log;

    // Once only: a second call gives nothing back twice.
    game_shutdown();
    EXPECT_EQ(gamer, nullptr);
}

}  // namespace
