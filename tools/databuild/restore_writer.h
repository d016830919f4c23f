// The save and restore screens' pictures: "srs0.pcx" (restore), "srs1.pcx"
// (save) and "srs3.pcx" (restore or new game) over the settings room,
// "blnkbut0.pcx" to "blnkbut4.pcx" (the row buttons and the frames drawn
// over them), "srb%d%d.pcx" (OK, EXIT, DELETE, RESTORE, inactive and
// active) and the two boxes "ngbox.pcx" and "sabox.pcx".
#pragma once
#include <cstdint>
#include <vector>

#include "tools/databuild/transit_writer.h"

namespace databuild {

constexpr int ROW_BUTTON_WIDTH = 280, ROW_BUTTON_HEIGHT = 26;
constexpr int ACTION_BUTTON_WIDTH = 64, ACTION_BUTTON_HEIGHT = 30;
constexpr int NEW_GAME_BOX_WIDTH = 330, NEW_GAME_BOX_HEIGHT = 120;
constexpr int SAVE_BOX_WIDTH = 300, SAVE_BOX_HEIGHT = 80;

std::vector<NamedFile> restore_library_entries();

}  // namespace databuild
