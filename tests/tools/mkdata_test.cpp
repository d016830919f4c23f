// mkdata DIR writes a directory the game starts in: its ini passes both
// readers and the CD check, and its six libraries open through the Mfs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "core/mfs.h"
#include "core/paths.h"
#include "platform/files.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(Mkdata, WritesADataDirectoryTheGameOpens) {
    TempDir dir;
    std::string command = std::string(ORBITANE_BIN_DIR) + "/mkdata " + dir.path() + " >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    for (const char* d : {"ste", "anim", "pte", "pof", "save", "scripts", "pics"})
        EXPECT_TRUE(std::filesystem::is_directory(dir.host(d))) << d;

    testing::internal::CaptureStdout();
    file_init();  // would end the program if the CD check failed
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "CDROM path: 'D:\\'\n");
    ASSERT_EQ(ini_read_paths(), 0);
    EXPECT_STREQ(home_dir, ".");
    EXPECT_STREQ(cd_drive, "D:\\");

    mfs_reset();
    MfsSetLimits(128, 0);
    const char* names[6] = {"ZRNLIB1A.RES", "ZRNLIB2.RES", "ZRNLIB3.RES",
                            "RAVADO4.ZID",  "ZRNLIB5.RES", "ZRNLIB6.RES"};
    testing::internal::CaptureStdout();
    for (int i = 0; i < 6; ++i) {
        const char* path = file_path(DIR_CURRENT, names[i]);
        EXPECT_EQ(std::string(path), std::string(".\\") + names[i]);
        EXPECT_EQ(MFS_INIT(0, path), i + 1) << names[i];
    }
    testing::internal::GetCapturedStdout();
    // Every entry of every library can be found by its name and read.
    for (int slot = 1; slot <= 6; ++slot) {
        Library* lib = Get_Mfs_Lib(slot);
        for (uint32_t i = 0; i < lib->count; ++i) {
            LibraryDirEntry e = library_dir_entry(lib, i);
            std::string name = e.name;
            if (e.extension[0]) name += std::string(".") + e.extension;
            MfsEntry* entry = MfsFindEntry(slot, name.c_str());
            ASSERT_NE(entry, nullptr) << slot << " " << name;
            EXPECT_NE(DerefLink(slot, entry), nullptr);
            if (entry->kind == 0) {
                EXPECT_EQ(entry->size, library_record_size(lib, i)) << name;
            }
        }
    }
    mfs_reset();
    file_shutdown();
    ini_paths_free();
    plat_drives_clear();
}

TEST(Mkdata, UsageWithoutDirectory) {
    std::string command = std::string(ORBITANE_BIN_DIR) + "/mkdata 2>/dev/null";
    EXPECT_NE(std::system(command.c_str()), 0);
}

}  // namespace
