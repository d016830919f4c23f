#include "world/objtypes.h"

#include <cstring>
#include <new>
#include <vector>

#include "core/fatal.h"
#include "world/dynobject.h"
#include "world/world_data.h"

ObjectType* object_types = nullptr;
TypeName* type_names = nullptr;
int32_t object_type_count = 0;
uint16_t weapon_type_base = 0;
uint16_t projectile_end_type = 0;

// clang-format off
constexpr ImageField object_type_fields[] = {
    IMAGE_FIELD(ObjectType, energy, 0),
    IMAGE_FIELD(ObjectType, pilot_eye, 2),  // the one free 12-byte run
    IMAGE_FIELD(ObjectType, lifetime, 14),
    IMAGE_FIELD(ObjectType, shield_max, 18),
    IMAGE_FIELD(ObjectType, hull_max, 20),
    IMAGE_FIELD(ObjectType, flags, 22),
    IMAGE_FIELD(ObjectType, type_class, 24),
    IMAGE_FIELD(ObjectType, value, 26),
    IMAGE_FIELD(ObjectType, rebuild_delay, 28),
    IMAGE_FIELD(ObjectType, blast_radius, 32),
    IMAGE_FIELD(ObjectType, clearance, 36),
    IMAGE_FIELD(ObjectType, arming_time, 40),
    IMAGE_FIELD(ObjectType, gap_44, 44),
    IMAGE_FIELD(ObjectType, arrival_distance, 48),
    IMAGE_FIELD(ObjectType, acc, 52),
    IMAGE_FIELD(ObjectType, dec, 56),
    IMAGE_FIELD(ObjectType, vmax, 60),
    IMAGE_FIELD(ObjectType, vcrs, 64),
    IMAGE_FIELD(ObjectType, vmin, 68),
    IMAGE_FIELD(ObjectType, jump_duration, 72),
    IMAGE_FIELD(ObjectType, jump_cooldown, 76),
    IMAGE_FIELD(ObjectType, spin, 80),
    IMAGE_FIELD(ObjectType, rates, 86),
    IMAGE_FIELD(ObjectType, refit_time, 92),
    IMAGE_FIELD(ObjectType, grange, 96),
    IMAGE_FIELD(ObjectType, tgcharge, 100),
    IMAGE_FIELD(ObjectType, tmreload, 104),
    IMAGE_FIELD(ObjectType, tmacq, 108),
    IMAGE_FIELD(ObjectType, gap_112, 112),
    IMAGE_FIELD(ObjectType, min_r, 116),
    IMAGE_FIELD(ObjectType, max_r, 120),
    IMAGE_FIELD(ObjectType, weapon_kind, 124),
    IMAGE_FIELD(ObjectType, turret_count, 125),
    IMAGE_FIELD(ObjectType, turrets, 127),
    IMAGE_FIELD(ObjectType, gun_count, 131),
    IMAGE_FIELD(ObjectType, guns, 133),
    IMAGE_FIELD(ObjectType, tube_count, 137),
    IMAGE_FIELD(ObjectType, tubes, 139),
    IMAGE_FIELD(ObjectType, bay_count, 143),
    IMAGE_FIELD(ObjectType, bays, 145),
    IMAGE_FIELD(ObjectType, pod_count, 149),
    IMAGE_FIELD(ObjectType, pods, 151),
};
// clang-format on
IMAGE_LAYOUT(object_type_layout, "ObjectType", OBJECT_TYPE_IMAGE_SIZE, object_type_fields);

void object_type_read(ObjectType& type, const uint8_t* image) {
    image_read(object_type_layout, &type, image);
}

void object_type_write(const ObjectType& type, uint8_t* image) {
    image_write(object_type_layout, &type, image);
}

int64_t object_type_value(const ObjectType& type, size_t offset, int width, bool is_signed) {
    return image_value(object_type_layout.fields, object_type_layout.count, &type, offset, width,
                       is_signed);
}

namespace {

// Unlike objclass.dat, the L + 1 bytes are there also for L = 0.
char* read_type_text(ByteCursor& in) {
    int16_t length = in.s16("name length cut short");
    if (length < 0) world_bad_file(in.file, "negative name length");
    const uint8_t* text = in.take(size_t(length) + 1, "name cut short");
    char* copy = new (std::nothrow) char[size_t(length) + 1];
    if (!copy) alloc_failed("diruruvi", __LINE__);
    std::memcpy(copy, text, size_t(length));
    copy[length] = 0;
    return copy;
}

MountPoint* read_mounts(ByteCursor& in, int16_t count) {
    if (count == 0) return nullptr;
    if (count < 0) world_bad_file(in.file, "negative mount count");
    const uint8_t* p = in.take(size_t(count) * MOUNT_POINT_IMAGE_SIZE, "mount list cut short");
    MountPoint* mounts = new (std::nothrow) MountPoint[size_t(count)];
    if (!mounts) alloc_failed("diruruvi", __LINE__);
    for (int i = 0; i < count; ++i)
        image_read(mount_point_layout, &mounts[i], p + i * MOUNT_POINT_IMAGE_SIZE);
    return mounts;
}

}  // namespace

void objects_parse(const uint8_t* data, size_t size, const char* file_name) {
    objects_free();
    ByteCursor in{data, size, 0, file_name};
    uint16_t count = in.u16("type count cut short");
    in.take(2, "header cut short");
    const uint8_t* records =
        in.take(size_t(count) * OBJECT_TYPE_IMAGE_SIZE, "type records cut short");
    object_types = new (std::nothrow) ObjectType[count ? count : 1]();
    type_names = new (std::nothrow) TypeName[count ? count : 1]();
    if (!object_types || !type_names) alloc_failed("diruruvi", __LINE__);
    object_type_count = count;
    // The pointer slots come out null; each array is read after its names.
    for (int i = 0; i < count; ++i)
        object_type_read(object_types[i], records + i * OBJECT_TYPE_IMAGE_SIZE);
    for (int i = 0; i < count; ++i) {
        ObjectType& t = object_types[i];
        type_names[i].model_name = read_type_text(in);
        type_names[i].display_name = read_type_text(in);
        type_names[i].kind_code = in.s16("kind code cut short");
        t.pods = read_mounts(in, t.pod_count);
        t.guns = read_mounts(in, t.gun_count);
        t.tubes = read_mounts(in, t.tube_count);
        t.bays = read_mounts(in, t.bay_count);
        t.turrets = read_mounts(in, t.turret_count);
    }
    weapon_type_base = in.u16("weapon type base missing");
    projectile_end_type = in.u16("projectile end type missing");
}

bool objects_load() {
    std::vector<uint8_t> bytes;
    if (!world_data_read("objects.dat", &bytes)) return false;
    objects_parse(bytes.data(), bytes.size(), "objects.dat");
    return true;
}

void objects_free() {
    for (int i = 0; i < object_type_count; ++i) {
        delete[] type_names[i].model_name;
        delete[] type_names[i].display_name;
        ObjectType& t = object_types[i];
        delete[] t.turrets;
        delete[] t.guns;
        delete[] t.tubes;
        delete[] t.bays;
        delete[] t.pods;
    }
    delete[] object_types;
    delete[] type_names;
    object_types = nullptr;
    type_names = nullptr;
    object_type_count = 0;
    weapon_type_base = 0;
    projectile_end_type = 0;
}
