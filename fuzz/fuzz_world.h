// The sample world for the harnesses that read world files: the fourth
// library written into the scratch directory with the builder's world
// tables, a model for every object type and the sample missions (one entry
// replaceable), opened and read as start-up reads it, and freed again.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/databuild/sample.h"

// The library's entries as the sample data has them.
std::vector<databuild::LibraryEntry> fuzz_world_entries();
// Writes the library (with the entry of that name replaced by the bytes,
// when a name is given), opens it and reads the object classes, types,
// region graph and stations. False when the sample world itself is refused.
bool fuzz_world_open(const std::string& replaced = "", const uint8_t* data = nullptr,
                     size_t size = 0);
// Frees the world, its tables and the libraries.
void fuzz_world_close();

// The small career world of the save-game harness: the capital ship and a
// raider and a cargo pod in the first region, an interceptor in the second,
// with references between them. Needs the craft table set up.
void fuzz_save_world_build();
// Clears every reference into the world, then the world.
void fuzz_save_world_clear();
// The save game of that small world as the game writes it (the seed).
std::vector<uint8_t> fuzz_save_world_image();
