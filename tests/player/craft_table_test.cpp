// The craft table: the record image, construction, the start-up set-up and
// the defaults that world_reset puts back.
#include "player/craft_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <span>
#include <vector>

#include "world/region.h"

namespace {

// Besides checking the total, the test walks the table in order, so the fields must be listed by
// rising offset and the last one must end at 1334.
TEST(CraftRecordImage, TableCoversTheImageWithoutGaps) {
    const ImageRecord& layout = craft_record_layout();
    const std::span f(layout.fields, layout.count);
    EXPECT_EQ(image_size(f.data(), f.size()), CRAFT_RECORD_IMAGE_SIZE);
    size_t next = 0;
    for (const ImageField& x : f) {
        // Each field has to start where the one before it ended. One running offset therefore
        // shows an overlap as well as a gap.
        EXPECT_EQ(x.offset, next) << x.name;
        next = x.offset + x.width;
    }
    EXPECT_EQ(next, 1334u);
    // These sizes are also the strides of the arrays in the image: ten probe slots fill 759 to
    // 1038 (10 * 28), and five power channels fill 1186 to 1285 (5 * 20).
    EXPECT_EQ(image_size(probe_slot_layout.fields, probe_slot_layout.count), 28u);
    EXPECT_EQ(image_size(power_channel_layout.fields, power_channel_layout.count), 20u);
    EXPECT_EQ(image_size(weapon_pod_layout.fields, weapon_pod_layout.count), 18u);
    // The decided layout: the point at 703 runs to 714, the inputs follow.
    EXPECT_STREQ(image_field_at(f.data(), f.size(), 713)->name, "end_point");
    EXPECT_STREQ(image_field_at(f.data(), f.size(), 715)->name, "pitch_input");
    EXPECT_STREQ(image_field_at(f.data(), f.size(), 1158)->name, "reserved1158");
    // One word at 751, whose high byte is the launch byte at 752.
    EXPECT_EQ(image_field_at(f.data(), f.size(), 752)->offset, 751);
}

TEST(CraftRecordImage, RoundTripsByteForByte) {
    const ImageRecord& layout = craft_record_layout();
    const std::span f(layout.fields, layout.count);
    std::vector<uint8_t> image(CRAFT_RECORD_IMAGE_SIZE);
    // 13 is odd, so any 256 neighbouring bytes all differ (1, 14, 27 and so on). Two fields
    // swapped or shifted by a byte cannot pass unnoticed.
    for (size_t i = 0; i < image.size(); ++i) image[i] = static_cast<uint8_t>(i * 13 + 1);
    // The writer puts 0 in pointer slots, so the source must hold 0 there too or the images could
    // not compare equal.
    for (const ImageField& x : f)
        if (x.kind == ImageKind::Pointer) std::memset(&image[x.offset], 0, x.width);
    auto* r = new CraftRecord{};
    craft_record_read(*r, image.data());
    // Filled with another value first, so that a byte the writer skips does not match by being 0.
    std::vector<uint8_t> again(image.size(), 0xEE);
    craft_record_write(*r, again.data());
    EXPECT_EQ(image, again);
    // The launch byte is the word's high byte, both ways.
    EXPECT_EQ(craft_launch_byte(*r), image[752]);
    craft_set_launch_byte(*r, 0x5A);
    craft_record_write(*r, again.data());
    EXPECT_EQ(again[752], 0x5A);
    // Setting the launch byte must change only the high half of the word; the low byte at 751
    // keeps what was read.
    EXPECT_EQ(again[751], image[751]);
    delete r;
}

TEST(CraftRecordImage, NamedCraftFieldsSitAtTheirOffsets) {
    auto* r = new CraftRecord{};
    craft_record_construct(r);
    // These writes come after the construction, which would overwrite some of them. Expected
    // values below that are not set here are the constructor's own.
    r->pitch_input = -3;
    r->throttle = 77;
    r->control_bits = 3;
    r->probes[9].kind = 197;
    r->power[4].efficiency = 300;
    r->aiming.m[2][2] = 0x12345678;
    std::vector<uint8_t> im(CRAFT_RECORD_IMAGE_SIZE);
    craft_record_write(*r, im.data());
    EXPECT_EQ(le_s16(&im[715]), -3);
    EXPECT_EQ(le_s32(&im[727]), 25);
    EXPECT_EQ(im[735], 3);
    // 25593 is 0x63F9, so byte 751 holds 0xF9 and the launch byte at 752 holds 0x63.
    EXPECT_EQ(le_u16(&im[751]), 25593);
    EXPECT_EQ(im[754], 5);
    // Slot 9 starts at 759 + 252 = 1011, and its kind lies 20 bytes in, at 1031.
    EXPECT_EQ(le_s32(&im[759 + 28 * 9 + 20]), 197);
    EXPECT_EQ(le_s32(&im[1055]), 77);
    EXPECT_EQ(im[1061], 1);
    EXPECT_EQ(im[1068], 2);
    EXPECT_EQ(im[1073], 3);
    EXPECT_EQ(le_s32(&im[1123]), 29999);
    EXPECT_EQ(le_s32(&im[1139]), 100000000);
    EXPECT_EQ(le_s16(&im[1151]), 20);
    EXPECT_EQ(le_s32(&im[1186 + 12]), 256);
    EXPECT_EQ(le_s32(&im[1186 + 16]), 1000);
    EXPECT_EQ(le_s32(&im[1186 + 40 + 8]), 1000);
    EXPECT_EQ(le_s32(&im[1186 + 40 + 16]), 200);
    // Channel 4 starts at 1186 + 80 = 1266 and its efficiency lies 12 bytes in, so the 300 set
    // above replaces the constructor's 256 at 1278.
    EXPECT_EQ(le_s32(&im[1186 + 80 + 12]), 300);
    EXPECT_EQ(le_s32(&im[1286]), MATRIX_ONE);
    // Byte 40 is word 10, or 2 * 4 + 2. The frame takes 48 bytes, not the 36 of nine packed
    // entries, where m[2][2] would be word 8.
    EXPECT_EQ(le_s32(&im[1286 + 40]), 0x12345678);
    delete r;
}

// No set-up or reset is called first: the values must already be there from the construction of
// the global table.
TEST(CraftTable, ConstructedBeforeTheProgramStarts) {
    for (int i = 0; i < CRAFT_COUNT; ++i) {
        SCOPED_TRACE(i);
        const CraftRecord& r = craft_table[i];
        EXPECT_EQ(r.fuel, 100000000);
        EXPECT_EQ(r.second_reserve, 29999);
        EXPECT_EQ(r.shield_setting, 20);
        EXPECT_EQ(r.shield_charge, 0);
        EXPECT_EQ(r.active, 0);
        EXPECT_EQ(r.region, nullptr);
        for (const PowerChannel& c : r.power) EXPECT_EQ(c.efficiency, 256);
        for (const ProbeSlot& p : r.probes) EXPECT_EQ(p.kind, PROBE_KIND_NONE);
        EXPECT_EQ(r.aiming.m[1][1], MATRIX_ONE);
    }
    // world_reset reaches the craft records through this hook. It has to be in place without any
    // set-up call, or the reset tests below would find their changed values still there.
    EXPECT_EQ(world_reset_craft_records, craft_table_reset);
}

TEST(CraftTable, ConstructionLeavesTheRestOfTheObjectAlone) {
    auto* r = new CraftRecord{};
    // With every byte 0x11, a field the constructor skips reads 0x11 or 0x1111 according to its
    // width, while one it sets to 0 is told apart from memory that was 0 already.
    std::memset(static_cast<void*>(r), 0x11, sizeof *r);
    craft_record_construct(r);
    EXPECT_EQ(r->position.x, 0);
    EXPECT_EQ(r->step_start.y, 0);
    EXPECT_EQ(r->return_point.z, 0);
    EXPECT_EQ(r->region, nullptr);
    EXPECT_EQ(r->hull, 0x1111);  // not the constructor's
    EXPECT_EQ(r->id, 0x1111);
    EXPECT_EQ(r->weapon_rows, 0x11);  // 737 and 745 are not set
    EXPECT_EQ(r->saved_focus, 0x11);
    EXPECT_EQ(r->cvd_page, 0);
    EXPECT_EQ(r->is_capital_ship, 0);
    delete r;
}

TEST(CraftTable, SetUpGivesKindsIndicesAndPods) {
    craft_table_setup();
    for (int i = 0; i < CRAFT_COUNT; ++i) {
        SCOPED_TRACE(i);
        const CraftRecord& r = craft_table[i];
        EXPECT_EQ(r.craft_index, i);
        EXPECT_EQ(r.is_capital_ship, i == 0);
        EXPECT_EQ(r.is_interceptor, i >= 1 && i <= 4);
        EXPECT_EQ(r.is_shuttle, i >= 5 && i <= 8);
        EXPECT_EQ(r.is_atv, i >= 9 && i <= 12);
        EXPECT_EQ(r.is_spare, i == 13);
        // Only the shuttles, 5 to 8, go without a pod block; for every other index the pointer
        // must be set.
        EXPECT_EQ(r.pods == nullptr, i >= 5 && i <= 8);
        EXPECT_EQ(r.nid_on, i ? 1 : 0);
        EXPECT_EQ(r.tacscan_on, i ? 1 : 0);
        EXPECT_EQ(r.cvd_on, i ? 1 : 0);
    }
    // A second set-up replaces the blocks (nothing leaks under ASan).
    craft_table_setup();

    // world_reset puts the defaults back but keeps the kinds and indices.
    CraftRecord& ic = craft_table[2];
    Region somewhere{};
    // Each field is moved off its default first, so the checks after the reset cannot pass on a
    // value that was there all along.
    ic.region = &somewhere;
    ic.active = 1;
    ic.fuel = 5;
    ic.sensor_mode = 0;
    ic.probes[3].kind = 196;
    ic.power[2].period = 7;
    ic.aiming.m[0][0] = 0;
    ic.hull = 42;
    world_reset();
    EXPECT_EQ(ic.region, nullptr);
    EXPECT_EQ(ic.active, 0);
    EXPECT_EQ(ic.fuel, 100000000);
    EXPECT_EQ(ic.sensor_mode, 2);
    EXPECT_EQ(ic.probes[3].kind, PROBE_KIND_NONE);
    EXPECT_EQ(ic.power[2].period, 200);
    EXPECT_EQ(ic.aiming.m[0][0], MATRIX_ONE);
    // Kind, index and hull are outside what the reset writes. A reset that rebuilt the whole
    // record would lose the kind given by the set-up.
    EXPECT_EQ(ic.is_interceptor, 1);
    EXPECT_EQ(ic.craft_index, 2);
    EXPECT_EQ(ic.hull, 42);
    // A new record's display state: displays hidden, pages and focus 0,
    // the filter's start value, zoom 25, HUD colour 3.
    EXPECT_EQ(ic.nid_on, 0);  // the reset clears the mode bytes the set-up gave
    EXPECT_EQ(ic.tacscan_on, 0);
    EXPECT_EQ(ic.cvd_on, 0);
    EXPECT_EQ(ic.cvd_page, 0);
    EXPECT_EQ(ic.nid_page, 0);
    EXPECT_EQ(ic.display_focus, 0);
    EXPECT_EQ(ic.tacscan_mode, 0);
    EXPECT_EQ(ic.scan_lock, 0);
    EXPECT_EQ(ic.target_filter, 0x63F9);
    EXPECT_EQ(ic.map_zoom, 25);
    EXPECT_EQ(ic.hud_colour, 3);
    EXPECT_EQ(ic.bridge_readout, 3);
    EXPECT_EQ(ic.weapon_name_flag, 1);
    EXPECT_EQ(ic.gun_power, 5);
    EXPECT_EQ(ic.pta_power, 5);
    EXPECT_NE(ic.pods, nullptr);
    // The table owns the pod blocks, and world_reset leaves them in place, so they are released
    // here. The pointers must come back null, not dangling.
    craft_table_free_pods();
    for (const CraftRecord& r : craft_table) EXPECT_EQ(r.pods, nullptr);
}

// Every row of the reset table, by offset in the record image, from a record
// whose every byte was something else; the bytes outside the table keep it.
TEST(CraftTable, WorldResetSetsEveryDefaultByOffsetAndNothingElse) {
    // A width of 1, 2 or 4 is compared as one little-endian number; a width of 12 stands for
    // twelve bytes that must all be 0.
    struct Row {
        int offset, width;
        int64_t value;
    };
    std::vector<Row> rows = {
        {721, 2, 0},      {723, 4, 0},      {727, 4, 25},         {735, 1, 3},
        {736, 1, 3},      {751, 2, 25593},  {753, 1, 5},          {754, 1, 5},
        {1055, 4, 0},     {1061, 1, 1},     {1068, 1, 2},         {1099, 12, 0},
        {1111, 4, 0},     {1115, 4, 0},     {1119, 4, 0},         {1143, 4, 0},
        {1159, 4, 0},     {1163, 4, 0},     {1123, 4, 29999},     {1127, 4, 20000},
        {1131, 4, 20000}, {1135, 4, 20000}, {1139, 4, 100000000}, {1147, 2, 100},
        {1149, 2, 100},   {1153, 2, 100},   {1155, 2, 100},       {1151, 2, 20},
        {1157, 1, 0},
    };
    // 737 and 745 are missing from this run on purpose: the reset leaves them alone, so the last
    // loop expects them to keep 0x5A.
    for (int o : {738, 739, 740, 741, 742, 743, 744, 746, 747, 748, 749, 750, 1059, 1060})
        rows.push_back({o, 1, 0});
    // 1068 has its own row with the value 2, and 1074 to 1078 are not the reset's, which leaves 21
    // bytes of this range to be 0.
    for (int o = 1062; o <= 1088; ++o)
        if (o != 1068 && (o <= 1073 || o >= 1079)) rows.push_back({o, 1, 0});
    for (int o = 1171; o <= 1185; ++o) rows.push_back({o, 1, 0});
    for (int k = 0; k < POWER_CHANNEL_COUNT; ++k) {
        // Five words per channel. Channel 2 starts at 1226, so its 1000 is at 1234 and its 200 at
        // 1242; channel 0 has its 1000 at 1202.
        const int c = 1186 + 20 * k;
        rows.push_back({c, 4, 0});
        rows.push_back({c + 4, 4, 0});
        rows.push_back({c + 8, 4, k == 2 ? 1000 : 0});
        rows.push_back({c + 12, 4, 256});
        rows.push_back({c + 16, 4, k == 0 ? 1000 : k == 2 ? 200 : 0});
    }

    CraftRecord& r = craft_table[CRAFT_SPARE];
    // The table is global and shared with the other tests, so the record is copied here and put
    // back at the end.
    const CraftRecord saved = r;
    // No default in the rows contains a 0x5A byte, so a byte still reading 0x5A was not written by
    // the reset.
    std::vector<uint8_t> dirty(CRAFT_RECORD_IMAGE_SIZE, 0x5A);
    craft_record_read(r, dirty.data());
    // Pointer slots are written as 0 whatever they hold: they are checked on
    // the record itself.
    Region somewhere{};
    WorldObject thing{};
    r.region = &somewhere;
    // The cast only supplies a non-null address; the test compares the pointer with null and never
    // reads through it.
    r.static_at = reinterpret_cast<StaticInstance*>(&thing);
    r.selected = &thing;
    for (WorldObject*& d : r.drones) d = &thing;
    world_reset();
    EXPECT_EQ(r.region, nullptr);
    EXPECT_EQ(r.static_at, nullptr);
    EXPECT_EQ(r.selected, nullptr);
    for (WorldObject* d : r.drones) EXPECT_EQ(d, nullptr);
    for (const ProbeSlot& p : r.probes) EXPECT_EQ(p.kind, PROBE_KIND_NONE);

    std::vector<uint8_t> im(CRAFT_RECORD_IMAGE_SIZE);
    craft_record_write(r, im.data());
    // Marks the bytes accounted for as the checks proceed. Whatever stays unmarked must have
    // survived the reset.
    std::vector<bool> listed(CRAFT_RECORD_IMAGE_SIZE, false);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.offset);
        for (int i = 0; i < row.width; ++i) listed[row.offset + i] = true;
        if (row.width == 1) {
            EXPECT_EQ(im[row.offset], row.value);
        } else if (row.width == 2) {
            EXPECT_EQ(le_s16(&im[row.offset]), row.value);
        } else if (row.width == 4) {
            EXPECT_EQ(le_s32(&im[row.offset]), row.value);
        } else if (row.width == 12) {
            for (int i = 0; i < 12; ++i) EXPECT_EQ(im[row.offset + i], 0);
        }
    }
    // The aiming frame is the identity.
    CraftRecord* identity = new CraftRecord{};
    // The expected bytes come from matrix_identity itself, so the test does not repeat the
    // matrix's unit or word order.
    matrix_identity(identity->aiming);
    std::vector<uint8_t> id_image(CRAFT_RECORD_IMAGE_SIZE);
    craft_record_write(*identity, id_image.data());
    delete identity;
    for (int i = 1286; i < 1334; ++i) {
        EXPECT_EQ(im[i], id_image[i]) << "aiming byte " << i;
        listed[i] = true;
    }
    // All 280 bytes of the slots are exempted, although only the kind was checked above. This test
    // says nothing about the other slot fields.
    for (int i = 759; i < 1039; ++i) listed[i] = true;  // the probe slots
    // Pointer slots are written as 0 in any case and could never show 0x5A, so they must be
    // exempted from the last loop.
    for (const ImageField& f : std::span(craft_record_layout().fields, craft_record_layout().count))
        if (f.kind == ImageKind::Pointer)
            for (int i = 0; i < f.width; ++i) listed[f.offset + i] = true;
    for (size_t i = 0; i < im.size(); ++i)
        if (!listed[i]) {
            EXPECT_EQ(im[i], 0x5A) << "byte " << i << " is not the reset's";
        }
    r = saved;
}

}  // namespace
