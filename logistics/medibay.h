// The medibay (tactical sub-screen 4): the patients of the ship's medibay
// and the dead commander, officers and pilots who can be cloned, and four
// treatments (heal, clone, release, cure) offered as the roster, the ship's
// components, the power plant and the medical stock allow.
#pragma once
#include <cstdint>

#include "player/player_record.h"

enum : int32_t {
    TREAT_HEAL = 0,
    TREAT_CLONE = 1,
    TREAT_RELEASE = 2,
    TREAT_CURE = 3,
    TREATMENTS = 4,
};

constexpr int32_t MEDIBAY_ROWS = 20;  // a page
constexpr int32_t MEDIBAY_LOCATION = 17;
constexpr int32_t ITEM_MEDICAL_KIT = 25;
constexpr int32_t ITEM_ANTIDOTE = 38;

// Rebuilt on entry only.
extern int16_t medibay_patients[ROSTER_PLACES];
extern int16_t medibay_patient_count;
extern int32_t medibay_page;
extern int32_t medibay_selection;  // list position, -1 none

int32_t medibay_screen();

// The crew group of a roster place (0 officers .. 7 prisoners; intruders
// count as 7) and its position within the group.
int32_t crew_group_of(int32_t index);
int32_t crew_index_in_group(int32_t index);

// Fills the list with the patients in roster order; their number.
int16_t medibay_find_patients(PLAYER* player, int16_t* list);
// Roster 6 on duty ON-STATION, wherever he stands.
bool medical_officer_on_duty(PLAYER* player);
bool medibay_treatment_allowed(PLAYER* player, int32_t index, int32_t treatment);
// Tests the treatment again and applies it; false (nothing changed) when it
// is not allowed.
bool medibay_treat(PLAYER* player, int32_t index, int32_t treatment);
