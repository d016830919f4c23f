// A new career for the crew computers' tests: the builder's index tables,
// a new game in space, and helpers that set a person's state directly.
#pragma once
#include <gtest/gtest.h>

#include "core/random.h"
#include "player/component.h"
#include "player/crew_member.h"
#include "player/player_record.h"
#include "tests/player/idx_fixture.h"

class CrewCareerTest : public ::testing::Test {
   public:
    void SetUp() override {
        install_sample_idx_tables();
        game_srand(5);
        p = player_construct();
        player_new_game(p, 0);
        player_set_text(p->docked_place, "");
        gamer = p;
    }
    void TearDown() override {
        gamer = nullptr;
        player_delete(p);
        idx_tables_free();
    }
    CrewMember* m(int index) { return crew_member(p, index); }
    void set(int index, uint16_t flags, int16_t duty, int16_t location = -1) {
        m(index)->flags = flags;
        m(index)->duty = duty;
        m(index)->current_location_id = location;
    }
    void destroy_slot(int slot) { component_of_slot(p, slot)->integrity = 0; }
    PLAYER* p = nullptr;
};

// The career of the crew computers' end-to-end runs: in space, a dead pilot
// (the second, whose co-pilot seat comes free), an injured marine in the
// medibay on its duty, the medical officer on station and medical kits.
constexpr int CAREER_DEAD_PILOT = 10, CAREER_PILOT = 9, CAREER_PATIENT = 77;

inline void prepare_crew_career(PLAYER* p) {
    player_set_text(p->docked_place, "");
    crew_kill(crew_member(p, CAREER_DEAD_PILOT));
    crew_place_at(p, CAREER_PATIENT, 17);
    crew_member(p, CAREER_PATIENT)->duty = DUTY_MEDIBAY;
    crew_member(p, CAREER_PATIENT)->health = 50;
    crew_member(p, PLACE_MEDICAL_OFFICER)->duty = DUTY_ON_STATION;
    p->stock[25] = 5;
}

// The clicks of the run from `start` (milliseconds): the roster's class menu
// to PILOTS, the icon bar to the tactical computer, PERSONNEL and its class
// menu to PILOTS, the first pilot's assignment twice, MEDIBAY, the patient's
// row (after the dead pilot's) and HEAL.
inline std::string crew_career_clicks(int start) {
    std::string s;
    auto move = [&](int t, int x, int y) {
        s += std::to_string(t + start) + " mouse " + std::to_string(x) + " " + std::to_string(y) +
             "\n";
    };
    auto click = [&](int t, int x, int y) {
        move(t, x, y);
        s += std::to_string(t + start + 20) + " down left\n" + std::to_string(t + start + 40) +
             " up left\n";
    };
    move(0, 250, 36);                // the class title
    click(1500, 250, 26 + 50 + 12);  // PILOTS, item 2 on the roster
    move(2000, 300, 300);
    move(3000, 600, 20);    // the icon bar's corner
    click(3500, 600, 108);  // its third icon: the tactical computer
    click(6000, 30, 450);   // PERSONNEL
    move(6500, 300, 300);
    move(8500, 250, 36);
    click(10000, 250, 26 + 25 + 12);  // PILOTS, item 1 on the tactical computer
    move(10500, 300, 300);
    click(11500, 500, 90 + 42 + 5);  // the first pilot's assignment
    click(12500, 500, 90 + 42 + 5);
    move(13000, 300, 300);
    click(14000, 170, 450);  // MEDIBAY
    move(14500, 300, 300);
    click(16500, 200, 100 + 16 + 5);  // the second patient
    move(17000, 300, 300);
    click(18000, 550, 160);  // HEAL
    move(18500, 300, 300);
    return s;
}
