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
const ImageField object_type_fields[] = {
    IMAGE_INT(ObjectType, energy, 0, 2, 2),
    IMAGE_BYTES(ObjectType, gap_2, 2, 12),
    IMAGE_INT(ObjectType, lifetime, 14, 4, 4),
    IMAGE_INT(ObjectType, shield_max, 18, 2, 2),
    IMAGE_INT(ObjectType, hull_max, 20, 2, 2),
    IMAGE_INT(ObjectType, flags, 22, 2, 2),
    IMAGE_INT(ObjectType, type_class, 24, 2, 2),
    IMAGE_INT(ObjectType, value, 26, 2, 2),
    IMAGE_INT(ObjectType, rebuild_delay, 28, 4, 4),
    IMAGE_BYTES(ObjectType, gap_32, 32, 20),
    IMAGE_INT(ObjectType, acc, 52, 4, 4),
    IMAGE_INT(ObjectType, dec, 56, 4, 4),
    IMAGE_INT(ObjectType, vmax, 60, 4, 4),
    IMAGE_INT(ObjectType, vcrs, 64, 4, 4),
    IMAGE_INT(ObjectType, vmin, 68, 4, 4),
    IMAGE_BYTES(ObjectType, gap_72, 72, 8),
    IMAGE_INT(ObjectType, spin, 80, 6, 2),
    IMAGE_INT(ObjectType, rates, 86, 6, 2),
    IMAGE_BYTES(ObjectType, gap_92, 92, 4),
    IMAGE_INT(ObjectType, grange, 96, 4, 4),
    IMAGE_INT(ObjectType, tgcharge, 100, 4, 4),
    IMAGE_INT(ObjectType, tmreload, 104, 4, 4),
    IMAGE_INT(ObjectType, tmacq, 108, 4, 4),
    IMAGE_BYTES(ObjectType, gap_112, 112, 4),
    IMAGE_INT(ObjectType, min_r, 116, 4, 4),
    IMAGE_INT(ObjectType, max_r, 120, 4, 4),
    IMAGE_BYTES(ObjectType, gap_124, 124, 1),
    IMAGE_INT(ObjectType, turret_count, 125, 2, 2),
    IMAGE_PTR(ObjectType, turrets, 127),
    IMAGE_INT(ObjectType, gun_count, 131, 2, 2),
    IMAGE_PTR(ObjectType, guns, 133),
    IMAGE_INT(ObjectType, tube_count, 137, 2, 2),
    IMAGE_PTR(ObjectType, tubes, 139),
    IMAGE_INT(ObjectType, bay_count, 143, 2, 2),
    IMAGE_PTR(ObjectType, bays, 145),
    IMAGE_INT(ObjectType, pod_count, 149, 2, 2),
    IMAGE_PTR(ObjectType, pods, 151),
};
// clang-format on
const size_t object_type_field_count = sizeof object_type_fields / sizeof object_type_fields[0];

void object_type_read(ObjectType& type, const uint8_t* image) {
    image_read(object_type_fields, object_type_field_count, &type, image);
}

void object_type_write(const ObjectType& type, uint8_t* image) {
    image_write(object_type_fields, object_type_field_count, &type, image);
}

int64_t object_type_value(const ObjectType& type, size_t offset, int width, bool is_signed) {
    return image_value(object_type_fields, object_type_field_count, &type, offset, width,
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
        image_read(mount_point_fields, mount_point_field_count, &mounts[i],
                   p + i * MOUNT_POINT_IMAGE_SIZE);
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
