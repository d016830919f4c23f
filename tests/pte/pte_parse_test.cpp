// pte.cfg as the two passes read it: keys, defaults, cut values, includes,
// entries past a record's room, and every fatal message a file can reach.
#include "pte/pte_parse.h"

#include <cstdlib>
#include <string>

#include "tests/pte/pte_fixture.h"

namespace {

// Each test feeds pte.cfg text to the parser and then reads the global tables it fills. Records
// stand in those tables in the order their sections were read, so index 0 is the first section of
// its kind. Adding a section in the middle of a test's text shifts the indices checked below it.
class PteParse : public PteTest {};

// One complete planet section: type, climate and map are all there, so whatever section follows
// can close it without a fatal message. It has no [end] and finishes with a newline, which lets a
// test append its own sections directly.
const char* const PLANET = "[planet]\ntype=terran\nclimate=temperate\nmap=m1\n";

TEST_F(PteParse, PhysicalPlanetsTakeTheirDefaultsFlagsAndMzones) {
    // The three records differ in what they leave out. The first omits gbm, gbmpal and sb_race,
    // the second gives them all, and the third stops after its type. The third must stay the last
    // thing in the text: a following section or [end] would close it with the mandatory check and
    // end the run.
    configure(std::string(PLANET) +
              "[physical_planet]\nname=plain\ntype=terran\nseed=3\nfog=1\nsize=1\ntechlev=2\n"
              "deflev=9\nflags=floating_objects\nflags=no_air_objects\nmzone=zone_a,1,0\n"
              "mzone=zone_b,-2,7\n"
              "[physical_planet]\nname=own\ntype=terran\nseed=3\nfog=1\nsize=1\ntechlev=2\n"
              "deflev=9\ngbm=mine\ngbmpal=minepal\nsb_race=4\n"
              "[physical_planet]\nname=last\ntype=terran\n");
    ASSERT_EQ(pte_pplanet_count, 3);
    const PhysicalPlanetRecord& a = pte_pplanets[0];
    EXPECT_STREQ(a.gbm, "default");
    EXPECT_STREQ(a.gbmpal, "default");
    // Two flags lines share one word: 5 is the bits 4 and 1 together.
    EXPECT_EQ(a.flags, 5u);
    EXPECT_EQ(a.sb_race, 0);
    // Repeated mzone lines fill the array in file order, and the numbers keep their sign:
    // "zone_b,-2,7" lands in slot 1 as x -2, y 7.
    ASSERT_EQ(a.mzone_count, 2);
    EXPECT_STREQ(a.mzones[1].name, "zone_b");
    EXPECT_EQ(a.mzones[1].x, -2);
    EXPECT_EQ(a.mzones[1].y, 7);
    EXPECT_STREQ(pte_pplanets[1].gbm, "mine");
    EXPECT_STREQ(pte_pplanets[1].gbmpal, "minepal");
    EXPECT_EQ(pte_pplanets[1].sb_race, 4);
    // Closed by the file's end: no mandatory check, and the gbm "gbm".
    EXPECT_STREQ(pte_pplanets[2].gbm, "gbm");
    EXPECT_STREQ(pte_pplanets[2].gbmpal, "default");
    // Comparing addresses shows that the lookup hands out the table's own record, so a change made
    // through the pointer changes the table.
    EXPECT_EQ(pteFindPhysicalPlanet("own"), &pte_pplanets[1]);
}

TEST_F(PteParse, TexturePairsColourWordsAndLowerCaseNames) {
    // Each base is paired with the mapto at the same position, so 3 goes with green and 7 with
    // blue. The second texture has a colour word the parser does not know, and gives the three
    // keys the first leaves to their defaults.
    configure(std::string(PLANET) +
              "[texture]\nname=Stone\nbase=3\nmapto=green\nbase=7\nmapto=blue\nid=1200\n"
              "[texture]\nname=odd\nbase=16\nmapto=purple\nsize=8\nscale=2\ntransition=od\n");
    ASSERT_EQ(pte_texture_count, 2);
    const TerrainTextureRecord& t = pte_textures[0];
    EXPECT_STREQ(t.name, "stone");
    EXPECT_EQ(t.mapping_count, 2);
    EXPECT_EQ(t.base[0], 3);
    // The colour word is turned into a number while parsing: green gives 160 and blue 224.
    EXPECT_EQ(t.mapto[0], 160);
    EXPECT_EQ(t.base[1], 7);
    EXPECT_EQ(t.mapto[1], 224);
    EXPECT_EQ(t.id, 1200);  // after the pairs, which stay
    // Without their keys, size is 6, scale is 1 and transition is the empty string.
    EXPECT_EQ(t.size, 6);
    EXPECT_EQ(t.scale, 1);
    EXPECT_STREQ(t.transition, "");
    // An unknown colour word is not fatal; purple simply maps to 0.
    EXPECT_EQ(pte_textures[1].mapto[0], 0);
    EXPECT_EQ(pte_textures[1].size, 8);
    EXPECT_EQ(pte_textures[1].scale, 2);
    EXPECT_STREQ(pte_textures[1].transition, "od");
}

TEST_F(PteParse, ObjectKeysAreFoundAnywhereInALine) {
    // The log has to be open before the parse, because the messages checked at the end are written
    // during it.
    open_log();
    // The key order inside each section matters. TOWER gives sb_class before class, so "static" is
    // written last and stays; MAST gives them the other way round and loses "naval". MAST also
    // lacks type_id and KEEL lacks extents, while HULL is complete apart from a bare site_tx.
    configure(std::string(PLANET) +
              "[object]\ntype=TOWER\nsb_class=2\nclass=static\ntechlev=1\ntype_id=1\n"
              "sb_race=3\nsite_tx=682\nflags=no_autogen\nextents=1 -2 3\n"
              "[object]\ntype=MAST\nclass=naval\nsb_class=5\ntechlev=1\nextents=0 0 0 0 0 0 0 0 0\n"
              "[object]\ntype=KEEL\nclass=Naval\ntechlev=1\ntype_id=3\n"
              "[object]\ntype=HULL\nclass=naval\ntechlev=1\ntype_id=4\nsite_tx\n"
              "extents=0 0 0 0 0 0 0 0 0\n");
    ASSERT_EQ(pte_object_count, 4);
    const ObjectDescriptor& tower = pte_objects[0];
    EXPECT_EQ(tower.sb_class, 2);  // the site_tx line after it leaves it
    EXPECT_STREQ(tower.obj_class, "static");
    EXPECT_EQ(tower.site_tx, 682);
    EXPECT_EQ(tower.flags, PTE_NO_AUTOGEN);
    // Three numbers fill the first three extents and the remaining ones stay 0, so a short extents
    // line is accepted.
    EXPECT_EQ(tower.extents[0], 1);
    EXPECT_EQ(tower.extents[1], -2);
    EXPECT_EQ(tower.extents[2], 3);
    EXPECT_EQ(tower.extents[3], 0);
    // "class=" is found inside "sb_class=": MAST's class became "5" after it
    // was counted, and no list holds an empty entry for it.
    EXPECT_STREQ(pte_objects[1].obj_class, "5");
    EXPECT_EQ(pte_objects[1].sb_class, 5);
    EXPECT_EQ(pte_objects[3].site_tx, -1);  // a key word without '='
    // Of the three objects written with some form of "naval", only HULL reaches the list: MAST
    // ended with class "5" and KEEL spells it "Naval". The list points into pte_objects and holds
    // no copies.
    ASSERT_EQ(pte_class_count[PTE_CLASS_NAVAL], 1);
    EXPECT_EQ(pte_class_list[PTE_CLASS_NAVAL][0], &pte_objects[3]);
    ASSERT_EQ(pte_class_count[PTE_CLASS_STATIC], 1);
    // The other lists must be empty too, so neither "5" nor "Naval" ended up under a different
    // class.
    for (int c = 0; c < PTE_CLASS_COUNT; ++c) {
        if (c != PTE_CLASS_NAVAL && c != PTE_CLASS_STATIC) {
            EXPECT_EQ(pte_class_count[c], 0) << c;
        }
    }
    const std::string log = log_text();
    // A missing entry of this kind is logged and parsing goes on, which is why all four objects
    // are still in the table.
    EXPECT_NE(log.find("$CFG$  readobject() \"MAST\" mandatory entry missing\n"),
              std::string::npos);
    EXPECT_NE(log.find("$CFG$  readobject() \"KEEL\" mandatory entry missing\n"),
              std::string::npos);
    EXPECT_EQ(log.find("readobject() \"TOWER\""), std::string::npos);
    // The lookups by id and by type search the whole table: KEEL is found although no class list
    // holds it.
    EXPECT_EQ(pteFindObjectById(4), &pte_objects[3]);
    EXPECT_EQ(pteFindObjectByType("KEEL"), &pte_objects[2]);
}

TEST_F(PteParse, ValuesAreCutAtTrailingBlanksAndComments) {
    // The second "map=" starts at offset 6 + 90 = 96. The first 80-character piece ends inside the
    // blanks, so the second piece holds the whole "map=m3" and it is read as a key of its own.
    const std::string long_line = "map=m2" + std::string(90, ' ') + "map=m3\n";
    // The first climate ends in blanks with a tab among them, and all of that is cut. The second
    // has a blank inside the value, which stays, and a comment behind it, which goes together with
    // the blank before the semicolon.
    configure(
        "[planet]\ntype=terran\t\nclimate=rock   \t \nclimate=two words ; a comment\n"
        "map=m1\n" +
        long_line +
        "[climate]\ntype=rock\nplanet=terran\npalette=pal\nsoil=s\nvegetation=v\nwater=w\n"
        "[settings]\nkey=value  \nno equals sign\n[end]\n");
    ASSERT_EQ(pte_planet_type_count, 1);
    const PlanetTypeRecord& t = pte_planet_types[0];
    EXPECT_STREQ(t.type, "terran\t");  // a tab right after the value stays
    ASSERT_EQ(t.climate_count, 2);
    EXPECT_STREQ(t.climates[0], "rock");
    EXPECT_STREQ(t.climates[1], "two words");
    // The long line arrives in 80-character pieces, each read for keys.
    ASSERT_EQ(t.map_count, 3);
    EXPECT_STREQ(t.maps[1], "m2");
    EXPECT_STREQ(t.maps[2], "m3");
    // type=rock fills both type and rock.
    ASSERT_EQ(pte_climate_count, 1);
    EXPECT_STREQ(pte_climates[0].type, "rock");
    EXPECT_STREQ(pte_climates[0].rock, "rock");
    // A section the parser has no reader for is kept as foreign, under its name and with its lines
    // in a linked list.
    ASSERT_EQ(pte_foreign_count, 1);
    EXPECT_STREQ(pte_foreign[0].name, "settings");
    ASSERT_NE(pte_foreign[0].entries, nullptr);
    EXPECT_STREQ(pte_foreign[0].entries->line, "key=value");
    // The list ends after one entry: the line without an equals sign was not stored.
    EXPECT_EQ(pte_foreign[0].entries->next, nullptr);
}

TEST_F(PteParse, IncludesGetTheirExtensionAndReturnAtTheirEnd) {
    // "first" has no extension and finds first.cfg, while "second.ini" is looked up as written. An
    // [end] inside an included file ends only that file, but the one in pte.cfg ends the parse, so
    // the texture "never" is not read.
    configure(std::string(PLANET) +
                  "[include]\nfile=first\n[include]\nfile=second.ini\n"
                  "[texture]\nname=after\nbase=1\nmapto=red\n[end]\n[texture]\nname=never\n",
              {{"first.cfg", bytes_of("[texture]\nname=one\nbase=1\nmapto=grey\n[end]\n")},
               // No "[end]": it ends at its last line.
               {"second.ini", bytes_of("[texture]\nname=two\nbase=1\nmapto=grey\n")}});
    // Three textures in this order show that reading resumed in pte.cfg behind each include.
    ASSERT_EQ(pte_texture_count, 3);
    EXPECT_STREQ(pte_textures[0].name, "one");
    EXPECT_STREQ(pte_textures[1].name, "two");
    EXPECT_STREQ(pte_textures[2].name, "after");
    EXPECT_EQ(pte_textures[2].mapto[0], 64);
}

TEST_F(PteParse, EntriesPastARecordsRoomAreLoggedAndIgnored) {
    // Each list gets exactly one entry more than its record holds: 9 climates for 8 places, 33
    // maps for 32, 17 mzones for 16 and 5 texture pairs for 4.
    std::string cfg = "[planet]\ntype=big\n";
    for (int i = 0; i < 9; ++i) cfg += "climate=c" + std::to_string(i) + "\n";
    for (int i = 0; i < 33; ++i) cfg += "map=m" + std::to_string(i) + "\n";
    // The mandatory keys must all be here, since the [texture] section that follows closes this
    // record and a missing one would end the run.
    cfg += "[physical_planet]\nname=p\ntype=big\nseed=1\nfog=1\nsize=1\ntechlev=1\ndeflev=1\n";
    for (int i = 0; i < 17; ++i) cfg += "mzone=z" + std::to_string(i) + ",1,2\n";
    cfg += "[texture]\nname=t\n";
    for (int i = 0; i < 5; ++i) cfg += "base=" + std::to_string(i) + "\nmapto=grey\n";
    cfg += "[end]\n";
    open_log();
    configure(cfg);
    EXPECT_EQ(pte_planet_types[0].climate_count, 8);
    EXPECT_EQ(pte_planet_types[0].map_count, 32);
    // The entries that came first are kept: with places 0 to 31, m31 is the last one in and m32 is
    // dropped. In the same way base[3] below still holds 3, not the 4 of the fifth pair.
    EXPECT_STREQ(pte_planet_types[0].maps[31], "m31");
    EXPECT_EQ(pte_pplanets[0].mzone_count, 16);
    EXPECT_EQ(pte_textures[0].mapping_count, 4);
    EXPECT_EQ(pte_textures[0].base[3], 3);
    const std::string log = log_text();
    // base and mapto overflow separately, so each has a log line of its own.
    for (const char* key : {"climate=", "map=", "mzone=", "base=", "mapto="})
        EXPECT_NE(log.find(std::string(key) + " entries than a record holds"), std::string::npos)
            << key;
}

TEST_F(PteParse, DiskFilesWithCrLfLinesReadAsTheLibrarysDo) {
    write_ini();
    // The libraries are left empty, so the two files can only come from the disk.
    libraries({}, {});
    dir.write("pte.cfg", std::string("[planet]\r\ntype=terran\r\nclimate=polar\r\nmap=m1\r\n"
                                     "[include]\r\nfile=more\r\n[end]\r\n"));
    dir.write("more.cfg",
              std::string("[texture]\r\nname=ice\r\nbase=1\r\nmapto=blue\r\n[end]\r\n"));
    // USE_MFS set to 0 makes the parser open disk files. It must be set before pteConfigure runs
    // and is removed again afterwards, because the environment is shared by every test in the
    // process.
    setenv("USE_MFS", "0", 1);
    pteConfigure("orbitane.ini");
    unsetenv("USE_MFS");
    ASSERT_EQ(pte_planet_type_count, 1);
    // The carriage return has to be gone from the value. Names are compared as text, so "terran\r"
    // would fail to match "terran".
    EXPECT_STREQ(pte_planet_types[0].type, "terran");
    EXPECT_STREQ(pte_planet_types[0].climates[0], "polar");
    ASSERT_EQ(pte_texture_count, 1);
    EXPECT_STREQ(pte_textures[0].name, "ice");
    EXPECT_EQ(pte_textures[0].mapto[0], 224);
}

TEST_F(PteParse, NumbersAreTheirLeadingDecimalPartHeldTo32Bits) {
    // Reading skips leading blanks, takes a sign and stops at the first non-digit, so "12abc" is
    // 12 and "x1", with no digit in front, is 0. Values outside 32 bits stop at the nearest limit
    // instead of wrapping, and the lowest value itself passes unchanged.
    const struct {
        const char* text;
        int32_t value;
    } cases[] = {{"12abc", 12},
                 {"  -7", -7},
                 {"+5", 5},
                 {"x1", 0},
                 {"99999999999", INT32_MAX},
                 {"-99999999999", INT32_MIN},
                 {"-2147483648", INT32_MIN}};
    for (const auto& c : cases) EXPECT_EQ(pte_cfg_number(c.text), c.value) << c.text;
}

TEST_F(PteParse, FaultyFilesEndWithTheirMessage) {
    // Complete except for deflev. Closed as it stands it gives the missing-entry message; the
    // cases that add deflev=1 get past that check and reach the fault they are about.
    const std::string pp = "[physical_planet]\nname=p\ntype=t\nseed=1\nfog=1\nsize=1\ntechlev=1\n";
    struct Case {
        std::string cfg;
        bool from_disk;
        const char* message;
    };
    // The messages are regular expressions, hence the escaped brackets and parentheses. A gbm of
    // one's own makes gbmpal mandatory, and an include inside an included file gives the same
    // message as an [include] without a file. The last two cases share one text: the same absent
    // file is reported differently from the library and from the disk.
    const Case cases[] = {
        {"[planet]\ntype=t\nclimate=c\n[end]\n", false,
         "ReadPlanet\\(\\): required cfg entry missing"},
        {pp + "[end]\n", false, "ReadPPlanet\\(\\): required cfg entry missing"},
        {pp + "deflev=1\ngbm=own\n[end]\n", false,
         "ReadPPlanet\\(\\): required cfg entry missing \\(gbmpal\\)"},
        {pp + "deflev=1\nflags=sinking\n[end]\n", false,
         "ReadPPlanet\\(\\) configuration error: invalid flag"},
        {pp + "deflev=1\nmzone=zone,1\n[end]\n", false,
         "ReadPPlanet\\(\\) configuration error: invalid mzone"},
        {"[climate]\ntype=a\nplanet=b\n[end]\n", false,
         "ReadClimate\\(\\): required cfg entry missing"},
        {"[texture]\nname=a\nbase=1\n[end]\n", false,
         "ReadTexture\\(\\): required cfg entry missing"},
        {"[object]\ntype=A\nclass=static\n[end]\n", false,
         "ReadObject\\(\\): required cfg entry missing"},
        {"[include]\n", false, "Invalid \\[include\\] directive"},
        {"[include]\nfile=nested\n[end]\n", false, "Invalid \\[include\\] directive"},
        {"[include]\nfile=gone\n[end]\n", false,
         "MFSfopen\\(\\): could not get MFS link to: gone.cfg"},
        {"[include]\nfile=gone\n[end]\n", true, "pteParseCfg1\\(\\): Cannot open included file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cfg);
        write_ini();
        libraries({}, {{"pte.cfg", bytes_of(c.cfg)},
                       {"nested.cfg", bytes_of("[include]\nfile=x\n[end]\n")}});
        // The text goes to the disk as well as into the library, so the from_disk case finds its
        // pte.cfg and fails only at the include.
        dir.write("pte.cfg", c.cfg);
        // The statement runs in a child process, so neither the exit nor the changed USE_MFS
        // reaches the cases that follow.
        EXPECT_EXIT(
            {
                if (c.from_disk) setenv("USE_MFS", "0", 1);
                pteConfigure("orbitane.ini");
            },
            testing::ExitedWithCode(1), std::string("FATAL ERROR, PTE: ") + c.message);
    }
}

}  // namespace
