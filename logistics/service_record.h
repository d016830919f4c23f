// The commander's service record: the STATISTICS and MEDALS AWARDED pages
// and the CREW STATISTICS panel, drawn from the PLAYER. The crew roster and
// the commlink show them; they only draw and register no hot spots.
#pragma once
#include <cstdint>

struct PLAYER;

enum : int32_t {
    SERVICE_PAGE_STATISTICS = 14,
    SERVICE_PAGE_MEDALS = 16,
};
constexpr int SERVICE_STATISTICS_ROWS = 18;
constexpr int SERVICE_MEDALS = 8;
constexpr int SERVICE_CREW_GROUPS = 8;

extern const char* const service_statistics_labels[SERVICE_STATISTICS_ROWS];
extern const char* const service_medal_names[SERVICE_MEDALS];

// Page 14 or 16 with its heading between the columns from the top row.
// Mode 0 is the only mode.
void roster_service_record(PLAYER* player, int32_t page, int32_t mode, int32_t top, int32_t left,
                           int32_t right);
// The CREW STATISTICS panel at rows from 275, columns 344 to 610.
void service_crew_statistics(PLAYER* player);

// The value of statistics row i (0..17) into out.
void service_statistics_value(PLAYER* player, int32_t i, char* out, int32_t size);
// The active persons of the eight crew groups (command first, prisoners last).
void service_crew_counts(PLAYER* player, int32_t counts[SERVICE_CREW_GROUPS]);
// The label of crew statistics row i (0 command, 1..7 the groups' names from
// ITEMS.IDX made plural).
void service_crew_label(int32_t i, char* out, int32_t size);
