// The transit screens' art and the screen-change video: the bay, room and
// transit-ride videos of every place and craft kind, the highlights drawn
// into them, their two sounds, and "menutran.smk".
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace databuild {

using NamedFile = std::pair<std::string, std::vector<uint8_t>>;

constexpr int HIGHLIGHT_WIDTH = 200, HIGHLIGHT_HEIGHT = 120;
constexpr int MENUTRAN_FRAMES = 24, PAGE_VIDEO_FRAMES = 8, RIDE_FRAMES = 16;

// "trans.wav", "seldest.wav", "dockx%d.pcx" and "dock%d%d.pcx" for library 1.
std::vector<NamedFile> transit_library_entries();
// The videos as (name, file) without their directory: "menutran.smk",
// "bay%d%d.smk", "room%d.smk", "loctran%d.smk".
std::vector<NamedFile> transit_video_files();
// The screen-change video alone.
std::vector<uint8_t> menutran_video();
// One of the videos by its name; empty for another name.
std::vector<uint8_t> transit_video(const std::string& name);

}  // namespace databuild
