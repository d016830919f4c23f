// The eight .IDX database tables with our own sample content: ship systems,
// power consumers, item kinds, weapons, places, star systems, navigation
// names and crew messages. Plain concatenations of little-endian records.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "player/idx_tables.h"

namespace databuild {

// A text field of a record: the text cut to the width - 1 and NUL-padded.
void idx_put_text(char* field, size_t width, const std::string& text);
template <size_t N>
void idx_put_text(char (&field)[N], const std::string& text) {
    idx_put_text(field, N, text);
}

std::vector<uint8_t> idx_systems();
std::vector<uint8_t> idx_power();
std::vector<uint8_t> idx_items();
std::vector<uint8_t> idx_weapons();
// The sample WEAPONS.IDX name of weapon code 257..285; "" for other codes.
std::string sample_weapon_name(int32_t kind);
std::vector<uint8_t> idx_planets();
std::vector<uint8_t> idx_stars();
std::vector<uint8_t> idx_navdata();
std::vector<uint8_t> idx_messages();

// Building blocks for other tables: (name, id) entries, and (voice stem, text)
// records.
std::vector<uint8_t> idx_navdata_build(const std::vector<std::pair<std::string, int16_t>>& names);
std::vector<uint8_t> idx_message_build(
    const std::vector<std::pair<std::string, std::string>>& records);

// Where the marker of place p (0..75) lies on its star system's chart:
// column 0..383, row 0..287 of the chart's picture.
struct ChartPoint {
    int column, row;
};
ChartPoint chart_marker(int p);

// The sample table as (entry name, bytes) pairs, in loading order.
std::vector<std::pair<std::string, std::vector<uint8_t>>> idx_sample_tables();
// Puts the sample tables in memory as start-up would, without the libraries:
// every table but `skip` (the count skips none) that is not loaded yet.
void idx_sample_tables_install(IdxTable skip = IDX_TABLE_COUNT);

}  // namespace databuild
