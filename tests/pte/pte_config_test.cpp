// The configuration as a whole: the log switch, the class lists, the
// lookups, the environment and climate, the cell chains, the dump and the
// freeing, on small fixtures and on the builder's planet.
#include "pte/pte_config.h"

#include <cstdlib>
#include <string>

#include "pte/pte_reload.h"
#include "pte/pte_textures.h"
#include "pte/v3d/object_db.h"
#include "tests/pte/pte_fixture.h"

namespace {

// Feeds short configuration texts through configure() and the builder's planet through
// sample_planet(), then checks the global tables, lookups and printed dump that result. The later
// tests go on from those tables to the state a chosen environment sets: planet type, climate,
// palette and first map. Object chains are tested apart from any planet, in the local map and in a
// cached section. Calls that end the program run inside EXPECT_EXIT, in a child process, so their
// changes to globals and environment variables do not reach the tests after them.
class PteConfig : public PteTest {
   protected:
    // Environment variables belong to the process, not to the fixture, so a PTELOG left set would
    // switch the log on in whichever test runs next.
    void TearDown() override {
        unsetenv("PTELOG");
        PteTest::TearDown();
    }
};

// All fields but the id are zero; the id is what tells the objects apart once they are in a chain.
pteObject object_at(int32_t id) {
    pteObject o{};
    o.id = id;
    return o;
}

// Only the first character decides: "1x" opens the log although more follows, "x1" does not
// although it holds a 1.
TEST_F(PteConfig, PtelogStartingWithOneOpensTheLogOnce) {
    const struct {
        const char* value;  // null: unset
        bool open;
    } cases[] = {{"1x", true}, {"1", true}, {"0", false}, {"x1", false}, {nullptr, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "(unset)");
        if (c.value)
            setenv("PTELOG", c.value, 1);
        else
            unsetenv("PTELOG");
        configure("[end]\n");
        EXPECT_EQ(pte_log != nullptr, c.open);
        if (c.open) {
            // The second configure() runs with the log still open and must keep the same FILE
            // pointer; opening again would lose the first handle.
            FILE* first = pte_log;
            configure("[end]\n");
            EXPECT_EQ(pte_log, first);
            const std::string log = log_text();
            // rfind() with position 0 can match only at the start, so this is a prefix test:
            // nothing may be logged before the banner.
            EXPECT_EQ(log.rfind("\n\n---- PTE LOGGING SYSTEM INITIALIZED ----\n\n", 0), 0u);
        }
        // Each case must start with no open log and no file. Without this the "0" case would still
        // see the pointer left by "1" and fail.
        if (pte_log) std::fclose(pte_log);
        pte_log = nullptr;
        std::remove("pte.log");
    }
}

TEST_F(PteConfig, WithoutObjectSectionsNothingIsAllocated) {
    configure("[planet]\ntype=a\nclimate=b\nmap=c\n[end]\n");
    EXPECT_EQ(pte_objects, nullptr);
    EXPECT_EQ(pte_object_count, 0);
    for (int c = 0; c < PTE_CLASS_COUNT; ++c) {
        EXPECT_EQ(pte_class_list[c], nullptr);
        EXPECT_EQ(pte_class_count[c], 0);
    }
    // Freeing twice in a row must do no harm: the first call has to leave null pointers and zero
    // counts for the second to find.
    pteFreeConfig();
    pteFreeConfig();
    EXPECT_EQ(pte_planet_types, nullptr);
    EXPECT_EQ(pte_planet_type_count, 0);
}

TEST_F(PteConfig, TheBuildersPlanetConfiguresWhole) {
    sample_planet();
    ASSERT_EQ(pte_planet_type_count, 1);
    EXPECT_EQ(pte_planet_types[0].map_count, 4);
    ASSERT_EQ(pte_pplanet_count, 2);
    const PhysicalPlanetRecord* earths = pteFindPhysicalPlanet("earths");
    ASSERT_NE(earths, nullptr);
    EXPECT_EQ(earths->seed, 1996);  // its line ends in blanks
    EXPECT_EQ(earths->size, 2);
    EXPECT_STREQ(earths->gbmpal, "earthgbm");
    EXPECT_STREQ(pteFindPhysicalPlanet("default")->gbm, "default");
    EXPECT_EQ(pteFindPhysicalPlanet("default")->flags, PTE_FLOATING_OBJECTS);
    EXPECT_EQ(pte_climate_count, 2);
    EXPECT_EQ(pte_texture_count, 9);
    EXPECT_EQ(pte_object_count, 6);
    // One object in each class but special, which shows that the class lists are filled from the
    // class words and that an empty class keeps the count 0.
    for (int c = 0; c < PTE_CLASS_COUNT; ++c)
        EXPECT_EQ(pte_class_count[c], c == PTE_CLASS_SPECIAL ? 0 : 1) << pte_class_words[c];
    // The class list and the lookup by type must give the same address, so a change made through
    // one is seen through the other.
    EXPECT_EQ(pte_class_list[PTE_CLASS_COMPOUND][0], pteFindObjectByType("BASE"));
    EXPECT_EQ(pteFindObjectByType("BASE")->sb_class, 2);
    EXPECT_EQ(pteFindClimate("polar", "terran"), &pte_climates[1]);
    // A climate is found by its name and its planet type together; the right name under another
    // type gives null.
    EXPECT_EQ(pteFindClimate("polar", "other"), nullptr);
    EXPECT_STREQ(pteFindForeignValue("settings", "motd"), "welcome aboard");
    // The key may be passed with its equals sign; the value comes back without it.
    EXPECT_STREQ(pteFindForeignValue("settings", "detail="), "high");
    EXPECT_EQ(pteFindForeignValue("settings", "none"), nullptr);
    EXPECT_EQ(pteFindForeignValue("other", "detail"), nullptr);
    // What follows the top file's "[end]" is never read.
    EXPECT_EQ(pteFindPlanetType("terran"), &pte_planet_types[0]);

    // Replacement goes by the name inside the record. The copy still called "earths" overwrites
    // its entry and gives 1; renamed to "mars" it matches none and gives 0.
    PhysicalPlanetRecord changed = *earths;
    changed.techlev = 9;
    EXPECT_EQ(pteReplacePhysicalPlanet(&changed), 1);
    EXPECT_EQ(pteFindPhysicalPlanet("earths")->techlev, 9);
    std::snprintf(changed.name, sizeof changed.name, "mars");
    EXPECT_EQ(pteReplacePhysicalPlanet(&changed), 0);
}

TEST_F(PteConfig, TheDumpListsEveryTable) {
    sample_planet();
    testing::internal::CaptureStdout();
    pteDumpConfig();
    const std::string out = testing::internal::GetCapturedStdout();
    // The dump frames its parts with 60 equals signs or 60 dashes, each followed by a blank before
    // the line end.
    const std::string rule(60, '=');
    const char* const lines[] = {
        "Physical Planets defined in pte.cfg\n",
        "Name:<earths>  Type:<terran> Flags:<0x00000000>\n",
        "Size:<2> Techlev:<5> Deflev:<200> Fog:<2> GBM:<earthgbm> sb_race:<0>\n",
        "Mzone:<mzbase>  x:<1>  y:<0>\n",
        "Defined Climates: <temperate><polar>\n",
        "Type:<polar>  Planet:<terran>  Palette:<polarcol>\n",
        "Rock:<granite> Soil:<tundra> Vegetation:<moss> Water:<ice>\n",
        "Name:<grass> Transition:<grs> Size:<6> Scale:<1>\nBase:<16> Mapto:<160>\n"
        "Base:<32> Mapto:<192>\n",
        "Type_id:<1> Type:<TOWER> Class:<static>\nextX:<4.0000> extY:<20.0000> extZ:<4.0000> "
        "Altitude:<0>\n",
        "Techlev:<2> Site:<682> sb_class:<2> sb_race:<0> sb_caste:<0> sb_skill:<0>\n",
        "Foreign Entries defined in pte.cfg: 1\n",
        "Entity:<settings>\nString: detail=high\nString: motd=welcome aboard\n",
    };
    expect_in_order(out, lines);
    EXPECT_EQ(out.rfind(rule + " \nPhysical Planets", 0), 0u);
    EXPECT_NE(out.find(std::string(60, '-') + " \n"), std::string::npos);
}

TEST_F(PteConfig, EnvironmentAndClimateSelectTheirPalette) {
    sample_planet();
    // "temperate" is listed but only "polar" has... both have records here;
    // a type that lists a climate without a record moves on and gives 0.
    EXPECT_EQ(pteSetEnvironment("terran", "arid"), 0);
    // Type names are compared with their case, so "Terran" is not "terran". After both refusals
    // the current climate must still be null.
    EXPECT_EQ(pteSetEnvironment("Terran", "polar"), 0);
    EXPECT_EQ(current_climate, nullptr);
    ASSERT_EQ(pteSetEnvironment("terran", "polar"), 1);
    EXPECT_EQ(current_planet_type, &pte_planet_types[0]);
    EXPECT_EQ(current_climate, pteFindClimate("polar", "terran"));
    EXPECT_STREQ(current_map_name, "hills_a");
    EXPECT_EQ(current_map_index, 0);
    EXPECT_EQ(height_layer, pte_layer1);
    // A palette is 768 bytes, 256 colours of three bytes each; the flag of terrain_palette() picks
    // the polar one here and the temperate one below.
    EXPECT_EQ(std::vector<uint8_t>(pte_palette, pte_palette + 768),
              databuild::terrain_palette(true));
    // Positions carry the cell number above bit 19, so this is column 30, row 10. The map ends at
    // cell 255: 256 << 19 is the first position beyond it and gives height 0, as does a negative
    // one.
    EXPECT_GT(pteHeightAt(30 << 19, 10 << 19), 0);
    EXPECT_EQ(pteHeightAt(-1, 0), 0);
    EXPECT_EQ(pteHeightAt(256 << 19, 0), 0);

    // A stand-alone cache entry plays a texture made under the polar climate. Changing the climate
    // must empty it, since its pixels belong to the old palette.
    texture_cache[5].block = static_cast<uint8_t*>(std::malloc(16));
    texture_cache[5].pixels = texture_cache[5].block;
    pteSetClimate(0);
    EXPECT_EQ(current_climate, pteFindClimate("temperate", "terran"));
    EXPECT_EQ(std::vector<uint8_t>(pte_palette, pte_palette + 768),
              databuild::terrain_palette(false));
    EXPECT_EQ(texture_cache[5].block, nullptr);
    // Out of range: refused, the climate stays.
    open_log();
    // The type has two climates, numbers 0 and 1, so 2 and -1 are the nearest values outside on
    // either side.
    pteSetClimate(2);
    pteSetClimate(-1);
    EXPECT_EQ(current_climate, pteFindClimate("temperate", "terran"));
    EXPECT_NE(log_text().find("$CFG$  pteSetClimate(): climate number 2 refused\n"),
              std::string::npos);
}

// "lost" has no record at all, while "cold" has one that belongs to another planet type. Both must
// fail and leave no planet type selected.
TEST_F(PteConfig, AClimateWithoutItsRecordIsSkipped) {
    configure(
        "[planet]\ntype=t\nclimate=lost\nclimate=cold\nmap=m\n"
        "[climate]\ntype=cold\nplanet=other\npalette=p\nrock=r\nsoil=s\nvegetation=v\nwater=w\n"
        "[end]\n");
    EXPECT_EQ(pteSetEnvironment("t", "lost"), 0);
    EXPECT_EQ(pteSetEnvironment("t", "cold"), 0);
    EXPECT_EQ(current_planet_type, nullptr);
}

TEST_F(PteConfig, ChainsKeepTheirOrderAndLoseTheirHead) {
    configure("[end]\n");
    // The same three objects are the templates; the pointers returned by the insertion are the
    // ones that the chains hold and that removal takes.
    const pteObject a = object_at(1), b = object_at(2), c = object_at(3);
    pteObject* first = pteInsertObject(&a, 4, 9);
    pteObject* second = pteInsertObject(&b, 4, 9);
    pteObject* only = pteInsertObject(&c, 255, 0);
    EXPECT_EQ(pte_cells[9 * 256 + 4], first);
    EXPECT_EQ(first->next, second);
    // A cell is found at row * 256 + column, here 9 * 256 + 4 = 2308. Removing the head must move
    // the cell's pointer on to the second object.
    pteRemoveObject(first, 4, 9);
    EXPECT_EQ(pte_cells[9 * 256 + 4], second);
    EXPECT_EQ(second->id, 2);
    pteRemoveObject(only, 255, 0);
    EXPECT_EQ(pte_cells[255], nullptr);
    pteRemoveObject(second, 1, 1);  // an empty chain: nothing happens
    EXPECT_EQ(pte_cells[9 * 256 + 4], second);
    // The address of a local pointer is in no chain. Cell 4,9 still holds an object, so the search
    // runs to its end and is fatal, unlike the empty chain above.
    EXPECT_EXIT(pteRemoveObject(reinterpret_cast<pteObject*>(&only), 4, 9),
                testing::ExitedWithCode(1),
                "FATAL ERROR, PTE: pteRemoveObject\\(\\): Couldn't find pteObject at 4,9");

    // In a cached section a missing object is only reported.
    open_log();
    PteSection& s = pte_sections[0];
    pteObject* kept = pteInsertSectionObject(&s, &a, 7, 7);
    testing::internal::CaptureStdout();
    // This object stands in the local map, not in the section, so the search fails; the message
    // goes to both stdout and the log, and the section's own object stays.
    pteRemoveSectionObject(&s, second, 7, 7);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Couldn't find pteObject at 7,7\n");
    EXPECT_EQ(s.cells[7 * 256 + 7], kept);
    EXPECT_NE(log_text().find("Couldn't find pteObject at 7,7\n"), std::string::npos);
    pteRemoveSectionObject(&s, kept, 7, 7);
    EXPECT_EQ(s.cells[7 * 256 + 7], nullptr);
    pteClearLocalObjects();
    EXPECT_EQ(pte_cells[9 * 256 + 4], nullptr);
}

TEST_F(PteConfig, FatalPathsOfTheEnvironment) {
    const std::string type =
        "[planet]\ntype=t\nclimate=c\nmap=m\n"
        "[climate]\ntype=c\nplanet=t\npalette=short\nrock=r\nsoil=s\nvegetation=v\nwater=w\n";
    // A bare map is on disk so that a missing terrain file cannot be what ends the child.
    dir.mkdir("pte");
    dir.write("pte/m.pte", databuild::pte_file_build({"m", 3, {}, {}, {}, {}, {}}));
    // The palette is one byte short of 768. With its escapes undone, the pattern reads
    // D:\.\pte\short.pal.
    EXPECT_EXIT(
        {
            configure(type + "[end]\n", {{"short.pal", std::vector<uint8_t>(767, 1)}});
            pteSetEnvironment("t", "c");
        },
        testing::ExitedWithCode(1),
        "FATAL ERROR, PTE: Could not load palette: D:\\\\\\.\\\\pte\\\\short\\.pal");
    // Number 1 is within the type's list, so it is not refused like 2 and -1 earlier; the listed
    // climate has no record, and that is fatal.
    EXPECT_EXIT(
        {
            configure(
                "[planet]\ntype=t\nclimate=c\nclimate=gone\nmap=m\n"
                "[climate]\ntype=c\nplanet=t\npalette=full\nrock=r\nsoil=s\nvegetation=v\n"
                "water=w\n[end]\n",
                {{"full.pal", std::vector<uint8_t>(768, 1)}});
            pteSetEnvironment("t", "c");
            pteSetClimate(1);
        },
        testing::ExitedWithCode(1),
        "FATAL ERROR, PTE: pteSetClimate\\(\\): invalid climate number <1>");
    write_ini();
    libraries({}, {});
    EXPECT_EXIT(pteConfigure("orbitane.ini"), testing::ExitedWithCode(1),
                "FATAL ERROR, PTE: MFSfopen\\(\\): could not get MFS link to: pte.cfg");
    // With USE_MFS at 0 the failure is reported as a plain file that cannot be opened, not as a
    // missing library link.
    EXPECT_EXIT(
        {
            setenv("USE_MFS", "0", 1);
            pteConfigure("orbitane.ini");
        },
        testing::ExitedWithCode(1),
        "FATAL ERROR, PTE: pteConfigure: failed to open configuration file");
}

}  // namespace
