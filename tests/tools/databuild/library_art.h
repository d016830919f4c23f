// Checks of the builder's art in library 1 of the sample data: each named
// entry is there, within the library layer's read limit, a RIFF sound with
// its length (size 0, 0) or a picture that decodes to its width and height.
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

#include "core/mfs.h"
#include "platform/byte_order.h"
#include "platform/gkit.h"
#include "tools/databuild/sample.h"

// Writes the sample data into the directory and opens its ZRNLIB1A.RES: the
// library's id (1), or 0 when either fails.
inline int32_t open_sample_library(const std::string& dir) {
    if (!databuild::write_sample_data(dir)) return 0;
    mfs_reset();
    MfsSetLimits(128, 0);
    return MFS_INIT(0, "ZRNLIB1A.RES");
}

inline void expect_library_art(int32_t lib,
                               const std::map<std::string, std::pair<int, int>>& wanted) {
    for (const auto& [entry_name, size] : wanted) {
        SCOPED_TRACE(entry_name);
        MfsEntry* entry = MfsFindEntry(lib, entry_name.c_str());
        ASSERT_NE(entry, nullptr);
        EXPECT_LE(entry->size, MFS_MAX_READ);
        const uint8_t* bytes = static_cast<const uint8_t*>(DerefLink(lib, entry));
        ASSERT_NE(bytes, nullptr);
        if (entry_name.ends_with(".wav")) {
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes), 4), "RIFF");
            EXPECT_EQ(le_u32(bytes + 40), uint32_t(entry->size)) << "data length + 44";
        } else if (size.first) {
            int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
            ASSERT_EQ(gk_pcx_extents(bytes, size_t(entry->size), &x0, &x1, &y0, &y1), GK_PCX_OK);
            EXPECT_EQ(x1 - x0 + 1, size.first);
            EXPECT_EQ(y1 - y0 + 1, size.second);
        }
    }
}
