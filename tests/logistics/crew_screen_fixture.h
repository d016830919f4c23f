// The crew computers over the logistics screens' fixture, with the table
// font the crew screens load.
#pragma once
#include "tests/logistics/screen_script_fixture.h"
#include "tools/databuild/font_writer.h"

class CrewScreenTest : public ScreenScriptTest {
   protected:
    void SetUp() override {
        ScreenScriptTest::SetUp();
        entries.push_back({"cognac10.fgf", databuild::fgf_cognac10()});
        reopen_without("");
    }

   public:
    void run(uint16_t screen, const std::string& script,
             std::map<uint32_t, std::function<void()>> checks) {
        run_from(screen, script, std::move(checks));
    }
};
