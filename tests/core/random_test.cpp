#include "core/random.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/temp_dir.h"

namespace {

TEST(Random, RuntimeSequence) {
    struct Case {
        uint32_t seed;
        int32_t first[4];
    } cases[] = {
        {4, {1817, 24166, 10491, 3711}},
        {1817, {22658, 18422, 9076, 17024}},
    };
    for (const Case& c : cases) {
        game_srand(c.seed);
        EXPECT_EQ(game_rand_state(), c.seed);
        for (int32_t expected : c.first) EXPECT_EQ(game_rand(), expected) << c.seed;
    }
    // The state is the whole 32 bits: state * 1103515245 + 12345.
    game_srand(0xFFFFFFFFu);
    game_rand();
    EXPECT_EQ(game_rand_state(), 0xFFFFFFFFu * 1103515245u + 12345u);
    // Results stay in 0..32767.
    for (int i = 0; i < 10000; ++i) {
        int32_t r = game_rand();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, 32767);
    }
}

TEST(Random, StartUpSeeding) {
    game_srand(12345);
    int32_t a = -1, b = -1;
    random_seeds_pick(a, b);
    EXPECT_EQ(a, 1817);
    EXPECT_EQ(b, 24166);
    random_init(a, b);
    EXPECT_EQ(game_rand_state(), 1817u);
    EXPECT_EQ(game_rand(), 22658);
    EXPECT_EQ(game_rand(), 18422);
}

// The compile command of a game source file from the build's
// compile_commands.json (the tests run in the build directory), cut before
// its "-o": the flags every game file is compiled with, the forced include
// of core/poison.h among them. Empty when there is none.
std::string game_compile_prefix() {
    std::ifstream in("compile_commands.json");
    std::string json((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t file = json.find("/core/random.cpp\"");
    if (file == std::string::npos) return {};
    size_t key = json.rfind("\"command\": \"", file);
    if (key == std::string::npos) return {};
    std::string command;
    for (size_t i = key + 12; i < json.size() && json[i] != '"'; ++i) {
        if (json[i] == '\\' && i + 1 < json.size()) ++i;
        command += json[i];
    }
    size_t out = command.find(" -o ");
    return out == std::string::npos ? std::string() : command.substr(0, out);
}

// Compiles one small file as game code; the exit status and the messages.
int compile_as_game_code(const std::string& prefix, const std::string& source,
                         std::string* messages) {
    TempDir dir;
    dir.write("probe.cpp", source);
    std::string command = prefix + " -fsyntax-only " + dir.host("probe.cpp") + " 2>&1";
    FILE* p = popen(command.c_str(), "r");
    if (!p) return -1;
    char buf[512];
    while (fgets(buf, sizeof buf, p)) *messages += buf;
    return pclose(p);
}

TEST(Random, HostGeneratorIsPoisonedInGameCode) {
    const std::string prefix = game_compile_prefix();
    if (prefix.empty() || prefix.find("poison.h") == std::string::npos)
        GTEST_SKIP() << "no compile command of a game file in this build directory";
    std::string messages;
    ASSERT_EQ(compile_as_game_code(prefix,
                                   "#include <cstdlib>\n#include \"core/random.h\"\n"
                                   "int draw() { return game_rand(); }\n",
                                   &messages),
              0)
        << messages;
    const char* refused[] = {
        "#include <cstdlib>\nint draw() { return rand(); }\n",
        "#include <cstdlib>\nint draw() { return std::rand(); }\n",
        "#include <stdlib.h>\nvoid seed() { srand(4); }\n",
    };
    for (const char* source : refused) {
        messages.clear();
        EXPECT_NE(compile_as_game_code(prefix, source, &messages), 0) << source;
        EXPECT_NE(messages.find("poisoned"), std::string::npos) << source << messages;
    }
}

}  // namespace
