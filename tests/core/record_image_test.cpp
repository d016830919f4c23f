// The record tables: each covers its image without gaps, and the fields
// land at the offsets other modules and files rely on.
#include <gtest/gtest.h>

#include <cstring>

#include "world/model_group.h"
#include "world/objtypes.h"
#include "world/world_object.h"

namespace {

// Pairs a field table with the image size it has to fill, so that one loop can check records of
// different types.
struct Table {
    const char* record;
    const ImageField* fields;
    size_t count;
    size_t size;
};

TEST(RecordImage, TablesCoverTheirImagesWithoutGaps) {
    const Table tables[] = {
        {"WorldObject", world_object_layout.fields, world_object_layout.count,
         WORLD_OBJECT_IMAGE_SIZE},
        {"ObjectType", object_type_layout.fields, object_type_layout.count, OBJECT_TYPE_IMAGE_SIZE},
        {"ModelGroup", model_group_layout.fields, model_group_layout.count,
         MODEL_GROUP_HEADER_SIZE},
    };
    for (const Table& t : tables) {
        SCOPED_TRACE(t.record);
        EXPECT_EQ(image_size(t.fields, t.count), t.size);
        // Each field must start where the previous one ended, and the first at 0. A 2-byte field
        // at 88, for instance, obliges the next to start at 90; a larger offset is a gap, a
        // smaller one an overlap.
        size_t next = 0;
        for (size_t i = 0; i < t.count; ++i) {
            EXPECT_EQ(t.fields[i].offset, next) << t.fields[i].name;
            next = t.fields[i].offset + t.fields[i].width;
        }
    }
}

TEST(RecordImage, WorldObjectFieldsSitAtTheirOffsets) {
    WorldObject o{};
    // The values have high bits set or differ from byte to byte, so a wrong width, sign or byte
    // order changes what is read back.
    o.flags = 0xFFFF8080u;
    o.position = {1, -2, 3};
    o.radius = 0x11223344;
    o.orientation.m[2][3] = -7;
    o.type_index = 0xBEEF;
    o.destruction = 128;
    o.hit_points = 255;
    o.race = 5;
    o.role = 6;
    o.disabled = 1;
    o.next = &o;  // pointer slots are written as 0
    // The address is not followed; it merely has to be non-null, so that a zero in the image comes
    // from the writer and not from the member.
    o.region = reinterpret_cast<Region*>(&o);
    uint8_t image[WORLD_OBJECT_IMAGE_SIZE];
    // With this fill, a byte the writer skips keeps 0xAA and does not pass for a written zero.
    std::memset(image, 0xAA, sizeof image);
    world_object_write(o, image);
    EXPECT_EQ(le_u32(image + 0), 0u);
    EXPECT_EQ(le_u32(image + 4), 0xFFFF8080u);
    EXPECT_EQ(le_s32(image + 12), -2);
    EXPECT_EQ(le_s32(image + 32), 0x11223344);
    // The matrix is stored by rows of four: m[2][3] is element 2 * 4 + 3 = 11, at byte 40 + 44 =
    // 84. Its twelve values end at 87, just before type_index.
    EXPECT_EQ(le_s32(image + 40 + 4 * 11), -7);  // row 2, translation
    EXPECT_EQ(le_u16(image + 88), 0xBEEF);
    EXPECT_EQ(image[90], 128);
    EXPECT_EQ(image[91], 255);
    EXPECT_EQ(le_u32(image + 92), 0u);
    EXPECT_EQ(image[96], 5);
    EXPECT_EQ(image[97], 6);
    EXPECT_EQ(image[98], 1);

    WorldObject back{};
    // Preset to non-null, so the null expected below proves that reading clears the pointer and
    // does not leave it alone.
    back.next = &back;
    world_object_read(back, image);
    EXPECT_EQ(back.next, nullptr);
    EXPECT_EQ(back.type_index, 0xBEEF);
    EXPECT_EQ(back.orientation.m[2][3], -7);
    uint8_t again[WORLD_OBJECT_IMAGE_SIZE];
    world_object_write(back, again);
    // Writing the record that was read must give the same image, which shows that nothing stored
    // in it is lost on the way in.
    EXPECT_EQ(std::memcmp(image, again, sizeof image), 0);
}

TEST(RecordImage, ObjectTypeValuesReadByOffsetIncludingKeptBytes) {
    uint8_t image[OBJECT_TYPE_IMAGE_SIZE] = {};
    put_le32(image + 14, 2000);                       // lifetime
    put_le16(image + 24, 26);                         // CLASS
    put_le32(image + 28, 1440);                       // rebuild delay
    put_le32(image + 92, 0xFFFFFFFE);                 // a kept word
    // The second 2-byte rate is at 88, so the array starts at 86.
    put_le16(image + 88, static_cast<uint16_t>(-5));  // RATES axis 1
    put_le16(image + 149, 3);                         // fifth list count
    ObjectType t{};
    object_type_read(t, image);
    EXPECT_EQ(t.lifetime, 2000);
    EXPECT_EQ(t.type_class, 26);
    EXPECT_EQ(t.rebuild_delay, 1440);
    EXPECT_EQ(t.rates[1], -5);
    EXPECT_EQ(t.pod_count, 3);
    // The count comes from the image but the list it counts does not, so after a read pods is null
    // even with pod_count 3.
    EXPECT_EQ(t.pods, nullptr);
    // The arguments are image offset, width in bytes and whether to sign-extend: 0xFFFFFFFE read
    // as signed is -2.
    EXPECT_EQ(object_type_value(t, 92, 4, true), -2);
    EXPECT_EQ(object_type_value(t, 24, 2, false), 26);
    // One byte of a 2-byte field gives its low half, since the image is little-endian.
    EXPECT_EQ(object_type_value(t, 149, 1, false), 3);
}

// Embedded records and arrays with a native stride wider than the image:
// a pointer array (8-byte slots in memory, 4 in the image) and an array of
// records whose native size differs from their image size.
struct Inner {
    int16_t a;
    int32_t b;  // native padding before it, none in the image
    int* link;
};
// In the image tag takes byte 0, inner 1 to 20, text 21 to 23 and slots 24 to 35, 36 bytes in all.
// In memory padding and wider pointers move everything after tag.
struct Outer {
    uint8_t tag;
    Inner inner[2];
    char text[3];
    int* slots[3];
};
const ImageField inner_fields[] = {IMAGE_FIELD(Inner, a, 0), IMAGE_FIELD(Inner, b, 2),
                                   IMAGE_FIELD(Inner, link, 6)};
// Three fields of 2 + 4 + 4 bytes make the 10-byte image, without the padding the compiler puts in
// Inner.
const ImageRecord inner_record = {"Inner", inner_fields, 3, 10};
const ImageField outer_fields[] = {IMAGE_FIELD(Outer, tag, 0),
                                   IMAGE_RECORD(Outer, inner, 1, inner_record, 10),
                                   IMAGE_FIELD(Outer, text, 21), IMAGE_FIELD(Outer, slots, 24)};

TEST(RecordImage, EmbeddedRecordsAndStridedArraysRoundTrip) {
    EXPECT_EQ(image_size(outer_fields, 4), 36u);
    EXPECT_EQ(outer_fields[1].width, 20);
    // Widths count image bytes: three slots of 4, whatever size a pointer has in memory.
    EXPECT_EQ(outer_fields[3].width, 12);
    int dummy = 0;
    Outer o{};
    o.tag = 0x81;
    o.inner[0] = {-2, 0x01020304, &dummy};
    // The second element is the one that shows a wrong stride: its image starts at 1 + 10 = 11, so
    // b is at 13 and link at 17, while in memory it lies sizeof(Inner) further on.
    o.inner[1] = {0x7FFF, -5, &dummy};
    std::memcpy(o.text, "ABC", 3);
    for (int*& slot : o.slots) slot = &dummy;
    uint8_t image[36];
    std::memset(image, 0xAA, sizeof image);
    image_write(outer_fields, 4, &o, image);
    EXPECT_EQ(image[0], 0x81);
    EXPECT_EQ(le_s16(image + 1), -2);
    EXPECT_EQ(le_u32(image + 3), 0x01020304u);
    EXPECT_EQ(le_u32(image + 7), 0u);  // pointer slot
    EXPECT_EQ(le_s16(image + 11), 0x7FFF);
    EXPECT_EQ(le_s32(image + 13), -5);
    EXPECT_EQ(le_u32(image + 17), 0u);
    EXPECT_EQ(std::memcmp(image + 21, "ABC", 3), 0);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(le_u32(image + 24 + 4 * k), 0u);
    // Offset 13 falls inside the embedded array, so the lookup has to go down into inner[1] to
    // find b.
    EXPECT_EQ(image_value(outer_fields, 4, &o, 13, 4, true), -5);
    // Two bytes taken across separate char elements: 'A' (0x41) is the low byte and 'B' (0x42) the
    // high one.
    EXPECT_EQ(image_value(outer_fields, 4, &o, 21, 2, false), 0x4241);
    EXPECT_EQ(image_value(outer_fields, 4, &o, 36, 1, false), 0);  // past the end

    Outer back{};
    for (int*& slot : back.slots) slot = &dummy;
    back.inner[1].link = &dummy;
    image_read(outer_fields, 4, &back, image);
    EXPECT_EQ(back.inner[1].b, -5);
    EXPECT_EQ(back.inner[1].link, nullptr);
    for (int* slot : back.slots) EXPECT_EQ(slot, nullptr);
    uint8_t again[36];
    image_write(outer_fields, 4, &back, again);
    EXPECT_EQ(std::memcmp(image, again, sizeof image), 0);
}

}  // namespace
