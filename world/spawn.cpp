#include "world/spawn.h"

#include <cstring>

#include "world/objtypes.h"
#include "world/world_data.h"

int32_t wing_type_first = 0;
int32_t wing_type_last = 0;

void iam_init() {
    wing_type_first = 0;
    wing_type_last = 0;
    bool first_found = false;
    for (int32_t t = 1; t < object_type_count; ++t) {
        const char* model = type_names[t].model_name ? type_names[t].model_name : "";
        if (names_equal(model, "ICBODY.3DC")) continue;
        if (!first_found && object_types[t].type_class == TYPE_CLASS_WING_FIRST) {
            wing_type_first = t;
            first_found = true;
        }
        if (std::strcmp(model, "ZODIAC.3DC") == 0) wing_type_last = t;
    }
}
