// Planetary object files: generation from the seed, the scripts' additions,
// the chains' walk and its ends, a generation cut off by a fatal exit, and
// the file's writes cut off by a kill.
#include "pte/pte_pof.h"

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <set>
#include <string>

#include "core/fatal.h"
#include "pte/pte_game.h"
#include "pte/pte_lifecycle.h"
#include "tests/pte/pte_fixture.h"

namespace {

// The tests work on both views of an object file: the raw bytes on disk, and the chains walked
// through the open file in the globals pof_file and pof_header. The walk functions take no file
// argument, so a test has to set both globals first, which enter does.
class PtePof : public PteTest {
   protected:
    void SetUp() override {
        PteTest::SetUp();
        // The object files are created inside this directory, so it has to exist before a test
        // generates one.
        dir.mkdir("pof");
    }
    // Decodes the bytes directly instead of opening the file through the engine, which would
    // refuse one marked open and would change the mark of a clean one. A missing or short file
    // gives an all-zero header, so a closed value of 0 alone does not prove that the file is
    // there.
    PofHeader header_on_disk(const std::string& name) {
        const std::string bytes = dir.read("pof/" + name + ".pof");
        PofHeader h{};
        if (bytes.size() >= POF_HEADER_SIZE)
            image_read(pof_header_layout, &h, reinterpret_cast<const uint8_t*>(bytes.data()));
        return h;
    }
    // The records of a map's chain in the open planet file.
    std::vector<pteObject> chain(int32_t map) {
        // Objects are copied out because ptePofFindNext moves the object it is given on to the
        // next record; stored pointers would not keep the earlier ones.
        std::vector<pteObject> out;
        for (pteObject* o = ptePofFindFirst(map); o; o = ptePofFindNext(o)) out.push_back(*o);
        return out;
    }
    // pof_file becomes null if the file is missing or marked open, so a test that depends on it
    // should check.
    void enter(const char* planet) { pof_file = ptePofOpenFile(planet, &pof_header); }
};

// Two planets that differ only in name and deflev: 0 asks for nothing, 9000 for plenty.
const char* const SMALL =
    "[physical_planet]\nname=bare\ntype=t\nseed=5\nfog=1\nsize=1\ntechlev=1\ndeflev=0\n"
    "[physical_planet]\nname=dense\ntype=t\nseed=5\nfog=1\nsize=1\ntechlev=1\ndeflev=9000\n";

TEST_F(PtePof, WithNothingToPlaceTheChainsStayEmpty) {
    // Two reasons for an empty result. In the first round there is no compound descriptor, so even
    // the dense planet gets nothing; in the second there is one, but deflev 0 leaves the bare
    // planet empty.
    for (const std::string& objects : {std::string("[object]\ntype=TOWER\nclass=static\ntechlev=1\n"
                                                   "type_id=1\n"),
                                       std::string("[object]\ntype=BASE\nclass=compound\n"
                                                   "techlev=1\ntype_id=2\n")}) {
        configure(SMALL + objects + "[end]\n");
        // deflev 0, or (for the first) no compound descriptor at all.
        pteDoGlobalAg(pteFindPhysicalPlanet("bare"));
        // dense is generated only in the round without a compound descriptor, since with one its
        // chains would not stay empty.
        if (objects.find("static") != std::string::npos)
            pteDoGlobalAg(pteFindPhysicalPlanet("dense"));
        for (const char* name : {"bare", "dense"}) {
            if (objects.find("compound") != std::string::npos && name[0] == 'd') continue;
            SCOPED_TRACE(name);
            const PofHeader h = header_on_disk(name);
            EXPECT_EQ(h.magic, 0xFF123456u);
            EXPECT_EQ(h.version, 3);
            EXPECT_EQ(h.closed, 1);
            EXPECT_EQ(h.next_id, POF_FIRST_ID);
            EXPECT_STREQ(h.name, name);
            // Offset 0 marks an empty chain, and the OR is 0 only if both ends are.
            for (int m = 0; m < POF_MAPS; ++m) EXPECT_EQ(h.first[m] | h.last[m], 0);
        }
        // Generation closes its own file and leaves no planet open.
        EXPECT_EQ(pof_file, nullptr);
    }
}

TEST_F(PtePof, TheSeedGivesTheSameFileEveryTime) {
    sample_planet();
    PhysicalPlanetRecord* earths = pteFindPhysicalPlanet("earths");
    pteDoGlobalAg(earths);
    const std::string first = dir.read("pof/earths.pof");
    // The second run replaces the finished file and must not add to it or continue its ids.
    pteDoGlobalAg(earths);
    EXPECT_EQ(dir.read("pof/earths.pof"), first);
    EXPECT_GT(first.size(), POF_HEADER_SIZE + 1000 * POF_RECORD_SIZE);

    enter("earths");
    ASSERT_NE(pof_file, nullptr);
    // The mark is cleared on disk as soon as the file is opened, so a program that dies with it
    // open leaves it recognisable.
    EXPECT_EQ(header_on_disk("earths").closed, 0);  // open: marked so on disk
    int32_t expected_id = POF_FIRST_ID;
    std::set<int32_t> ids;
    for (int32_t m = 0; m < POF_MAPS; ++m) {
        const std::vector<pteObject> objects = chain(m);
        ASSERT_FALSE(objects.empty()) << m;
        for (size_t i = 0; i < objects.size(); ++i) {
            const pteObject& o = objects[i];
            // Positions carry 19 fraction bits, so the shift gives the cell. Generated objects
            // stay within cells 5 to 249 in both directions, clear of the map's edges.
            EXPECT_GE(o.frame.position[0] >> 19, 5);
            EXPECT_LE(o.frame.position[0] >> 19, 249);
            EXPECT_GE(o.frame.position[1] >> 19, 5);
            EXPECT_LE(o.frame.position[1] >> 19, 249);
            EXPECT_EQ(o.frame.position[2], 0x140000);
            ids.insert(o.id);
        }
        if (m == 0) {
            // Three compound picks, then one nfleet pick.
            const char* kinds[] = {"BASE", "BASE", "BASE", "BOAT", "BASE", "BASE", "BASE", "BOAT"};
            for (int i = 0; i < 8; ++i) EXPECT_STREQ(objects[size_t(i)].name, kinds[i]) << i;
            EXPECT_EQ(objects[0].id, expected_id);
        }
    }
    EXPECT_EQ(*ids.begin(), POF_FIRST_ID);
    // Each id handed out is found in the chains: the number of distinct ids equals how far next_id
    // has moved. A duplicate or a lost record would make the set smaller.
    EXPECT_EQ(int32_t(ids.size()), pof_header.next_id - POF_FIRST_ID);
    // The extents came from the models.
    EXPECT_NE(pteFindObjectByType("BASE")->extents[6], 0);
    // Null arguments close the planet file held in the globals, which also sets the closed mark on
    // disk again.
    ptePofClose(nullptr, nullptr);
    EXPECT_EQ(header_on_disk("earths").closed, 1);
    EXPECT_EQ(pof_file, nullptr);
}

TEST_F(PtePof, AppendsLinkTheChainBothWays) {
    sample_planet();
    PofHeader h{};
    PofFile* f = ptePofCreateFile("earths", &h);
    pteObject o{};
    o.descriptor = pteFindObjectByType("TOWER");
    o.id = 77;
    o.frame.position[0] = 3 << 19;
    // The first record of a map goes directly behind the header and is both ends of its chain.
    ptePofAppend(&o, 2, f, &h);
    EXPECT_EQ(h.first[2], int32_t(POF_HEADER_SIZE));
    EXPECT_EQ(h.last[2], int32_t(POF_HEADER_SIZE));
    o.id = 78;
    // The second append leaves first alone, moves last on by one record and has to go back to the
    // earlier record to fill in its next offset, which the raw bytes below confirm.
    ptePofAppend(&o, 2, f, &h);
    EXPECT_EQ(h.first[2], int32_t(POF_HEADER_SIZE));
    EXPECT_EQ(h.last[2], int32_t(POF_HEADER_SIZE + POF_RECORD_SIZE));
    ptePofClose(f, &h);
    const std::string bytes = dir.read("pof/earths.pof");
    ASSERT_EQ(bytes.size(), POF_HEADER_SIZE + 2 * POF_RECORD_SIZE);
    PofRecord a{}, b{};
    image_read(pof_record_layout, &a,
               reinterpret_cast<const uint8_t*>(bytes.data()) + POF_HEADER_SIZE);
    image_read(pof_record_layout, &b,
               reinterpret_cast<const uint8_t*>(bytes.data()) + POF_HEADER_SIZE + POF_RECORD_SIZE);
    EXPECT_EQ(a.next, int32_t(POF_HEADER_SIZE + POF_RECORD_SIZE));
    EXPECT_EQ(a.previous, 0);
    EXPECT_EQ(b.previous, int32_t(POF_HEADER_SIZE));
    EXPECT_EQ(b.next, 0);
    // The record holds the type's number and no name is checked here; the walk below finds the
    // name TOWER again from the configured objects.
    EXPECT_EQ(a.type_id, 1);
    EXPECT_EQ(a.x, 3 << 19);

    enter("earths");
    pteObject* first = ptePofFindFirst(2);
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first->name, "TOWER");
    EXPECT_EQ(first->id, 77);
    // The same pointer is passed each time, because the call advances the object in place. The
    // second record is found once, and after that the end is reported however often it is asked
    // for.
    ASSERT_NE(ptePofFindNext(first), nullptr);
    EXPECT_EQ(ptePofFindNext(first), nullptr);
    EXPECT_EQ(ptePofFindNext(first), nullptr);
    EXPECT_EQ(ptePofFindFirst(3), nullptr);
    // The maps are numbered 0 to 15, so 16 is out of range and gives null just like the empty map
    // 3.
    EXPECT_EQ(ptePofFindFirst(16), nullptr);
}

TEST_F(PtePof, DamagedChainsEndAndUncleanFilesReadAsMissing) {
    sample_planet();
    PofHeader h{};
    PofFile* f = ptePofCreateFile("earths", &h);
    pteObject o{};
    o.descriptor = pteFindObjectByType("TOWER");
    for (int32_t id = 1; id <= 3; ++id) {
        o.id = id;
        ptePofAppend(&o, 0, f, &h);
    }
    // The bad offsets go into the header before the close, which writes them to disk along with
    // the closed mark.
    h.first[1] = 100;      // inside the header
    h.first[2] = 1 << 20;  // past the file
    ptePofClose(f, &h);
    // The third record's next offset points back to the first.
    std::string bytes = dir.read("pof/earths.pof");
    // The next offset sits 16 bytes into a record. Pointing it back to the start would make a walk
    // that only waits for 0 run forever.
    put_le32(reinterpret_cast<uint8_t*>(&bytes[POF_HEADER_SIZE + 2 * POF_RECORD_SIZE + 16]),
             POF_HEADER_SIZE);
    dir.write("pof/earths.pof", bytes);
    enter("earths");
    // The walk gives the three records once each and stops at the backward link, while a start
    // offset inside the header or past the end gives an empty chain.
    EXPECT_EQ(chain(0).size(), 3u);
    EXPECT_TRUE(chain(1).empty());
    EXPECT_TRUE(chain(2).empty());
    ptePofClose(nullptr, nullptr);

    // Closed flag 0: null and no message.
    put_le32(reinterpret_cast<uint8_t*>(&bytes[8]), 0);
    dir.write("pof/earths.pof", bytes);
    open_log();
    EXPECT_EQ(ptePofOpenFile("earths", &h), nullptr);
    // An unclean file is an expected state, so opening it leaves no line in the log.
    EXPECT_EQ(log_text(), "");
    EXPECT_EQ(ptePofOpenFile("nowhere", &h), nullptr);
    ptePofClose(nullptr, nullptr);  // nothing open: nothing done
    // An old version.
    put_le32(reinterpret_cast<uint8_t*>(&bytes[8]), 1);
    // The closed mark at offset 8 is set again first, since a file marked open is turned away
    // quietly. Only then does the version at offset 4, now 2 instead of 3, lead to the fatal
    // message.
    put_le32(reinterpret_cast<uint8_t*>(&bytes[4]), 2);
    dir.write("pof/earths.pof", bytes);
    EXPECT_EXIT(ptePofOpenFile("earths", &h), testing::ExitedWithCode(1),
                "FATAL ERROR, PTE: ptePofOpenFile\\(\\): Invalid .POF version, probably old file");
}

TEST_F(PtePof, ScriptsAddObjectsToThePlanetsFile) {
    sample_planet();
    open_log();
    // An unconfigured name, map or planet: 0 and a line.
    const struct {
        // One argument at a time is wrong. Object names must match in case, so "tower" is refused,
        // while planet names need not: "EARTHS" is accepted. The last row has nothing wrong but
        // the absence of an object file.
        const char *planet, *object;
        int32_t map;
        const char* line;
    } refused[] = {{"EARTHS", "TOWER", 16, "$AG$: pteAutoGenObj(): invalid mapnum\n"},
                   {"EARTHS", "tower", 0, "$AG$: pteAutoGenObj(): invalid object\n"},
                   {"MARS", "TOWER", 0, "$AG$: pteAutoGenObj(): invalid planet\n"},
                   {"EARTHS", "TOWER", 0, "$AG$: pteAutoGenObj(): cannot open .pof\n"}};
    for (const auto& r : refused) {
        SCOPED_TRACE(r.line);
        EXPECT_EQ(pteAutoGenObj(r.planet, r.object, r.map, 1, 3, 3), 0);
        EXPECT_NE(log_text().find(r.line), std::string::npos);
    }
    {
        // A clean file without objects whose next id is 500, so the ids checked below are known
        // numbers.
        PofHeader h{};
        h.next_id = 500;
        ptePofClose(ptePofCreateFile("earths", &h), &h);
    }
    // The result is the next free id, not the last one used: three towers take 500 to 502 and give
    // 503, two bases give 505, one more tower gives 506. Its log line names 505, the id it
    // received.
    EXPECT_EQ(pteAutoGenObj("EARTHS", "TOWER", 1, 3, 252, 10), 503);
    EXPECT_EQ(pteAutoGenObj("earths", "BASE", 1, 2, 0, 0), 505);
    EXPECT_EQ(pteAutoGenObj("earths", "TOWER", 2, 1, 7, 8), 506);
    EXPECT_NE(log_text().find("Inserting POF object TOWER into map 2 at 7,8 ID:505\n"),
              std::string::npos);
    EXPECT_EQ(header_on_disk("earths").closed, 1);
    enter("earths");
    const std::vector<pteObject> map1 = chain(1);
    ASSERT_EQ(map1.size(), 5u);
    // Several objects are scattered around the requested cell 252,10 rather than stacked on it.
    // The column may not pass 255, the last one of the map.
    for (int i = 0; i < 3; ++i) {
        EXPECT_STREQ(map1[size_t(i)].name, "TOWER");
        EXPECT_EQ(map1[size_t(i)].id, 500 + i);
        EXPECT_GE(map1[size_t(i)].frame.position[0] >> 19, 250);
        EXPECT_LE(map1[size_t(i)].frame.position[0] >> 19, 255);
        EXPECT_GE(map1[size_t(i)].frame.position[1] >> 19, 10);
        EXPECT_LE(map1[size_t(i)].frame.position[1] >> 19, 15);
    }
    for (int i = 3; i < 5; ++i) {
        const int32_t column = map1[size_t(i)].frame.position[0] >> 19;
        const int32_t row = map1[size_t(i)].frame.position[1] >> 19;
        // Asked for at 0,0, the bases must still not land in that corner cell.
        EXPECT_FALSE(column == 0 && row == 0);
        EXPECT_LE(column, 255);
        EXPECT_LE(row, 255);
    }
    ASSERT_EQ(chain(2).size(), 1u);
    // A single object is placed exactly where it was asked for.
    EXPECT_EQ(chain(2)[0].frame.position[0], 7 << 19);
    // With the planet's file open, the additions go into it and it stays open.
    EXPECT_EQ(pteAutoGenObj("EARTHS", "TOWER", 3, 0, 9, 9), pof_header.next_id);
    EXPECT_NE(pof_file, nullptr);
    // With a count of 0 the number placed is left to the function. Whatever it is, the chain must
    // have grown by as many objects as ids were used since 506.
    EXPECT_EQ(int32_t(chain(3).size()), pof_header.next_id - 506);
}

TEST_F(PtePof, AGenerationCutOffByAFatalExitIsGeneratedAgain) {
    // GHOST is configured but has no model file, so generating the dense planet fails when the
    // model is needed, after the object file has been created.
    configure(std::string(SMALL) +
              "[object]\ntype=GHOST\nclass=compound\ntechlev=1\ntype_id=9\n[end]\n");
    // The shutdown routine is registered inside the child so that the fatal exit runs it. Even
    // that orderly shutdown must not mark the half-made file as closed.
    EXPECT_EXIT(
        {
            shutdown_register(SHUTDOWN_PTE, pteGameShutdown);
            pteDoGlobalAg(pteFindPhysicalPlanet("dense"));
        },
        testing::ExitedWithCode(1),
        "FATAL ERROR, PTE: MFSfopen\\(\\): could not get MFS link to: GHOST.3D");
    EXPECT_EQ(header_on_disk("dense").closed, 0);
    PofHeader h{};
    // A null here is what makes the next entry generate the planet again.
    EXPECT_EQ(ptePofOpenFile("dense", &h), nullptr);
}

// A generation and a script's additions, in a child killed (SIGKILL, as a
// power cut) at each write and rename of the file in turn: what is left is
// always one of the whole versions the uncut run writes, in their order,
// and another planet's file beside it is untouched. Read again, a version
// marked open reads as missing (the next entry generates it again) and a
// clean one walks whole.
TEST_F(PtePof, AFileKilledAtEveryWriteIsAlwaysAWholeVersion) {
    sample_planet();
    PhysicalPlanetRecord* earths = pteFindPhysicalPlanet("earths");
    // The sequence under test: a full generation that replaces the file, then an addition that
    // opens and closes it once more.
    const auto save = [&] {
        pteDoGlobalAg(earths);
        pteAutoGenObj("EARTHS", "TOWER", 1, 3, 30, 40);
    };
    // Before: a clean file with other additions, and another planet's file.
    pteDoGlobalAg(earths);
    pteAutoGenObj("earths", "BASE", 4, 2, 20, 20);
    const std::string older = dir.read("pof/earths.pof");
    dir.write("pof/other.pof", "another planet's objects");
    // The versions the uncut run leaves at each of its writes: the new
    // header alone (marked open), the generated file, the same marked open
    // by the script, the file with the script's additions.
    save();
    // The end state is taken from the full sequence first; a second generation then drops the
    // tower again and gives the middle state.
    const std::string added = dir.read("pof/earths.pof");
    pteDoGlobalAg(earths);
    const std::string generated = dir.read("pof/earths.pof");
    std::string reopened = generated;
    // Byte 8 is the low byte of the closed mark, which is 1 in a clean file, so clearing it alone
    // turns the mark into 0.
    reopened[8] = 0;
    // If the old and the final file were equal, versions 0 and 4 could not be told apart.
    ASSERT_NE(added, older);
    ASSERT_GT(generated.size(), 8u * 4096);  // written in many pieces
    // Numbers the whole versions in the order save passes through them. Anything else, such as a
    // file cut off between two records, gives -1. Version 1 is recognised by its size and a few
    // fields instead of a full comparison.
    const auto version = [&](const std::string& now) {
        if (now == older) return 0;
        if (now.size() == POF_HEADER_SIZE && now.compare(0, 8, generated, 0, 8) == 0 &&
            now[8] == 0 && now.compare(268, 128, std::string(128, '\0')) == 0)
            return 1;
        if (now == generated) return 2;
        if (now == reopened) return 3;
        if (now == added) return 4;
        return -1;
    };

    std::set<int> seen;
    int last = 0;
    bool ended = false;
    // Each round lets one more call through before the kill, until a run gets to its end. The
    // limit of 500 only stops a loop that would never finish, and the check of ended behind it
    // reports that case.
    for (long call = 1; call < 500 && !ended; ++call) {
        SCOPED_TRACE("killed at call " + std::to_string(call));
        dir.write("pof/earths.pof", older);
        // The child inherits the parsed configuration, and what it changes in memory is lost with
        // it, so each round starts from the same state.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The counter comes over from the parent with the calls already made, so the kill
            // point is counted from there.
            plat_files_kill_at(plat_files_call_count() + call);
            save();
            // _exit skips the destructors and exit handlers, which would otherwise clean up the
            // directory the parent still needs.
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        // A normal exit means the kill point lay beyond the last call, so the whole sequence ran
        // and this is the final round.
        ended = WIFEXITED(status);
        if (ended) {
            EXPECT_EQ(WEXITSTATUS(status), 0);
        } else {
            EXPECT_EQ(WTERMSIG(status), SIGKILL);
        }
        const int v = version(dir.read("pof/earths.pof"));
        ASSERT_NE(v, -1);
        // A later kill may not leave an earlier version behind than the round before it did.
        EXPECT_GE(v, last);
        last = v;
        seen.insert(v);
        EXPECT_EQ(dir.read("pof/other.pof"), "another planet's objects");
        for (const auto& e : std::filesystem::directory_iterator(dir.host("pof"))) {
            const std::string name = e.path().filename().string();
            // A kill between the write and the rename may leave a temporary file, recognised by
            // ".~tmp" in its name; other extra names are an error.
            EXPECT_TRUE(name == "earths.pof" || name == "other.pof" ||
                        name.find(".~tmp") != std::string::npos)
                << name;
        }
        PofHeader h{};
        pof_file = ptePofOpenFile("earths", &h);
        // Versions 1 and 3 are marked open and must read as missing; 0, 2 and 4 are clean.
        EXPECT_EQ(pof_file != nullptr, v == 0 || v == 2 || v == 4);
        if (pof_file) {
            // The chain walk reads its start offsets from the global header, so the one just
            // loaded has to be copied there.
            pof_header = h;
            size_t records = 0;
            for (int32_t m = 0; m < POF_MAPS; ++m) records += chain(m).size();
            // The chains together must reach as many records as the file's size has room for, so
            // no record is left outside a chain.
            EXPECT_EQ(records, (dir.read("pof/earths.pof").size() - POF_HEADER_SIZE) /
                                   POF_RECORD_SIZE);
            ptePofClose(nullptr, nullptr);
        }
    }
    EXPECT_TRUE(ended);
    EXPECT_EQ(last, 4);
    // All five versions must have turned up, which shows that the kills really struck in each
    // stage of the sequence.
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3, 4}));
}

}  // namespace
