#include "world/spawn.h"

#include <cstring>

#include "world/objtypes.h"

int32_t wing_type_first = 0;
int32_t wing_type_last = 0;

namespace {

bool equal_ignoring_case(const char* a, const char* b) {
    for (;; ++a, ++b) {
        char x = *a, y = *b;
        if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
        if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
        if (x != y) return false;
        if (!x) return true;
    }
}

}  // namespace

void iam_init() {
    wing_type_first = 0;
    wing_type_last = 0;
    bool first_found = false;
    for (int32_t t = 1; t < object_type_count; ++t) {
        const char* model = type_names[t].model_name ? type_names[t].model_name : "";
        if (equal_ignoring_case(model, "ICBODY.3DC")) continue;
        if (!first_found && object_types[t].type_class == TYPE_CLASS_WING_FIRST) {
            wing_type_first = t;
            first_found = true;
        }
        if (std::strcmp(model, "ZODIAC.3DC") == 0) wing_type_last = t;
    }
}
