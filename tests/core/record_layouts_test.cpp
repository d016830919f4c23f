// Every file record's layout, walked the same way: its rows cover the image
// without gaps or overlaps, the members they map lie inside the native
// struct without overlapping, every embedded array steps by the native size
// of its element, and a filled image comes back byte for byte. A new file
// record is registered in the table below.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "core/joystick.h"
#include "core/record_image.h"
#include "core/reslib.h"
#include "platform/pcx_header.h"
#include "player/carried_craft.h"
#include "player/component.h"
#include "player/craft_table.h"
#include "player/idx_tables.h"
#include "player/player_record.h"
#include "player/probe_slot.h"
#include "pte/pte_files.h"
#include "pte/pte_pof.h"
#include "pte/v3d/records.h"
#include "sound/sound_cache.h"
#include "world/dynobject.h"
#include "world/model_group.h"
#include "world/objtypes.h"
#include "world/world_object.h"

namespace {

// Holds what the checks need once the C++ type is gone: the layout, the struct's real size and a
// way to create one.
struct Registered {
    const ImageRecord* layout;
    size_t native_size;
    // A value-initialised record on the heap, kept by the test.
    std::function<std::shared_ptr<void>()> make;
};

// S must be the struct the layout's member offsets were taken from, as the compiler cannot check
// the pairing. The deleter casts back to S because a void pointer cannot be deleted. S{} gives
// members that the layout does not map a defined value.
template <class S>
Registered entry(const ImageRecord& layout) {
    return {&layout, sizeof(S), [] {
                return std::shared_ptr<void>(new S{}, [](void* p) { delete static_cast<S*>(p); });
            }};
}

// Built on the first call, which comes from a running test, so layouts defined in other source
// files are already initialised. The vector is not changed afterwards, which keeps the pointers
// returned by find valid. One struct may be listed under several layouts, as LibraryHeader is, and
// a layout embedded in another needs an entry of its own.
const std::vector<Registered>& registered() {
    static const std::vector<Registered> all = {
        entry<JoystickAxis>(joystick_axis_layout),
        entry<JoystickSettings>(joystick_settings_layout),
        entry<LibraryHeader>(library_header_layout),
        entry<LibraryHeader>(library_undated_header_layout),
        entry<LibraryEntryImage>(library_entry_layout),
        entry<LibraryEntryImage>(library_undated_entry_layout),
        entry<WavHeader>(wav_header_layout),
        entry<WorldObject>(world_object_layout),
        entry<ObjectType>(object_type_layout),
        entry<ModelGroup>(model_group_layout),
        entry<Projectile>(projectile_layout()),
        entry<DynObject>(dyn_object_layout()),
        entry<TurretSlot>(turret_slot_layout),
        entry<TubeSlot>(tube_slot_layout),
        entry<TubeLoad>(tube_load_layout),
        entry<FighterSlot>(fighter_slot_layout),
        entry<CargoEntry>(cargo_entry_layout),
        entry<MountPoint>(mount_point_layout),
        entry<CraftRecord>(craft_record_layout()),
        entry<PowerChannel>(power_channel_layout),
        entry<WeaponPod>(weapon_pod_layout),
        entry<ProbeSlot>(probe_slot_layout),
        entry<ComponentStatus>(component_layout),
        entry<InterceptorRecord>(interceptor_layout),
        entry<ShuttleRecord>(shuttle_layout),
        entry<AtvRecord>(atv_layout),
        entry<MiningDroneRecord>(drone_layout),
        entry<PLAYER>(player_layout),
        entry<SystemRecord>(system_record_layout),
        entry<PowerRecord>(power_record_layout),
        entry<ItemRecord>(item_record_layout),
        entry<WeaponRecord>(weapon_record_layout),
        entry<PlanetRecord>(planet_record_layout),
        entry<StarRecord>(star_record_layout),
        entry<V3dFrame>(v3d_frame_layout),
        entry<PteHeader>(pte_header_layout),
        entry<pteObject>(pte_object_layout),
        entry<PteExtTexture>(pte_ext_texture_layout),
        entry<PofHeader>(pof_header_layout),
        entry<PofRecord>(pof_record_layout),
    };
    return all;
}

// Matches by address, not by name or contents, so an embedding field must point at the very object
// that is registered. Returns null when there is no match.
const Registered* find(const ImageRecord* layout) {
    for (const Registered& r : registered())
        if (r.layout == layout) return &r;
    return nullptr;
}

// The bytes a field occupies in the struct, as opposed to f.width, its bytes in the image.
size_t native_width(const ImageField& f) {
    switch (f.kind) {
        case ImageKind::Pointer:
            // A stride of 0 stands for adjacent pointers. Three slots are 12 image bytes, so 12 /
            // 4 * 8 = 24 bytes where pointers take 8.
            return f.width / f.element * (f.stride ? f.stride : sizeof(void*));
        case ImageKind::Record:
            // Two records of 10 image bytes and a native stride of 16 give 20 / 10 * 16 = 32.
            return f.width / f.sub->size * f.stride;
        default:
            return f.width;
    }
}

// The image bytes that hold pointer slots, which always come back as 0.
void pointer_bytes(const ImageRecord& layout, size_t base, std::vector<bool>& out) {
    // Bits are set and never cleared, and out must already cover the outermost image, since base
    // grows with each level of nesting. For two 10-byte records at offset 1 with a pointer at 6,
    // the recursion marks bytes 7 to 10 and 17 to 20.
    for (size_t i = 0; i < layout.count; ++i) {
        const ImageField& f = layout.fields[i];
        if (f.kind == ImageKind::Pointer)
            for (size_t k = 0; k < f.width; ++k) out[base + f.offset + k] = true;
        if (f.kind == ImageKind::Record)
            for (uint32_t k = 0; k < f.width / f.sub->size; ++k)
                pointer_bytes(*f.sub, base + f.offset + k * f.sub->size, out);
    }
}

TEST(RecordLayouts, CoverTheirImagesAndStructs) {
    for (const Registered& r : registered()) {
        const ImageRecord& layout = *r.layout;
        SCOPED_TRACE(layout.name);
        EXPECT_EQ(image_size(layout.fields, layout.count), layout.size);
        size_t next = 0;
        // Start and end of each field in the native struct, the end being one past its last byte.
        std::vector<std::pair<size_t, size_t>> members;
        for (size_t i = 0; i < layout.count; ++i) {
            const ImageField& f = layout.fields[i];
            SCOPED_TRACE(f.name);
            EXPECT_EQ(f.offset, next) << "a gap or an overlap in the image";
            next = f.offset + f.width;
            // A field of width 0 would slip through the offset check, as the next one could start
            // at the same place. A failed ASSERT leaves the whole test, so the records after it go
            // unchecked.
            ASSERT_GT(f.width, 0);
            if (f.kind == ImageKind::Int) {
                // An Int field may be an array, so its width has to be a whole number of elements:
                // 6 bytes fit three 2-byte elements but not 4-byte ones.
                EXPECT_TRUE(f.element == 1 || f.element == 2 || f.element == 4);
                EXPECT_EQ(f.width % f.element, 0);
            }
            if (f.kind == ImageKind::Pointer) {
                EXPECT_EQ(f.element, 4);
                EXPECT_EQ(f.stride ? f.stride : sizeof(void*), sizeof(void*));
            }
            if (f.kind == ImageKind::Record) {
                // Fatal because the lines below dereference f.sub, and then sub.
                ASSERT_NE(f.sub, nullptr);
                const Registered* sub = find(f.sub);
                ASSERT_NE(sub, nullptr) << "embedded layout not registered";
                // A wrong stride would still find the first element and go astray from the second
                // on.
                EXPECT_EQ(f.stride, sub->native_size) << "array stride";
                EXPECT_EQ(f.width % f.sub->size, 0);
            }
            members.emplace_back(f.member, f.member + native_width(f));
            EXPECT_LE(members.back().second, r.native_size) << "member past the struct";
        }
        // The last field must end exactly at the declared size; the loop compares a field with the
        // one before it and cannot see missing bytes at the end.
        EXPECT_EQ(next, layout.size);
        // Rows follow the image, and the struct may order its members differently. Once sorted by
        // start, comparing neighbours is enough, because if two ranges overlap, some neighbouring
        // pair does too. A gap is allowed here, for padding or members that are not stored.
        std::sort(members.begin(), members.end());
        for (size_t i = 1; i < members.size(); ++i)
            EXPECT_LE(members[i - 1].second, members[i].first) << "members overlap in memory";
    }
}

TEST(RecordLayouts, FilledImagesComeBackByteForByte) {
    for (const Registered& r : registered()) {
        const ImageRecord& layout = *r.layout;
        SCOPED_TRACE(layout.name);
        std::vector<bool> pointers(layout.size, false);
        // Pointer slots are zero in the input as well, since they are written as 0 whatever was
        // read and another value could not come back.
        pointer_bytes(layout, 0, pointers);
        std::vector<uint8_t> image(layout.size);
        // The pattern steps by 29 modulo 256: 7, 36, 65 and so on. As 29 is odd, a value repeats
        // only after 256 bytes, so shifted or swapped bytes show up.
        for (size_t i = 0; i < image.size(); ++i)
            image[i] = pointers[i] ? 0 : static_cast<uint8_t>(i * 29 + 7);
        std::shared_ptr<void> record = r.make();
        image_read(layout, record.get(), image.data());
        // A different fill from the input, so that bytes the writer leaves out are unlikely to
        // match.
        std::vector<uint8_t> again(layout.size, 0xEE);
        image_write(layout, record.get(), again.data());
        EXPECT_EQ(image, again);
    }
}

// The PCX header's table lives beside its reader in platform/, in the same
// shape.
TEST(RecordLayouts, PcxHeaderCoversItsImageAndComesBack) {
    // PcxHeaderField is a type of its own, without kinds or embedded records, so the header cannot
    // join the registered table and the same checks are repeated here.
    size_t next = 0;
    for (size_t i = 0; i < pcx_header_field_count; ++i) {
        const PcxHeaderField& f = pcx_header_fields[i];
        SCOPED_TRACE(f.name);
        EXPECT_EQ(f.offset, next);
        EXPECT_TRUE(f.element == 1 || f.element == 2);
        EXPECT_EQ(f.width % f.element, 0);
        EXPECT_LE(f.member + f.width, sizeof(PcxHeader));
        next = f.offset + f.width;
    }
    EXPECT_EQ(next, PCX_HEADER_SIZE);
    uint8_t image[PCX_HEADER_SIZE];
    for (size_t i = 0; i < sizeof image; ++i) image[i] = static_cast<uint8_t>(i * 29 + 7);
    PcxHeader h{};
    pcx_header_read(&h, image);
    // Byte 8 is 239 and byte 9 is 268 & 0xFF = 12, so x_max is 239 + 12 * 256 = 3311. This pins
    // the low byte first; a reader and writer that both swapped bytes would still pass the round
    // trip below.
    EXPECT_EQ(h.x_max, 8 * 29 + 7 + ((9 * 29 + 7) & 0xFF) * 256);
    uint8_t again[PCX_HEADER_SIZE];
    std::memset(again, 0xEE, sizeof again);
    pcx_header_write(h, again);
    EXPECT_EQ(std::memcmp(image, again, sizeof image), 0);
}

}  // namespace
