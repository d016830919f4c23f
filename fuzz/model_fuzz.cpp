// Compiled .3DC models: the group tree with its nodes.
#include "fuzz/fuzz_support.h"
#include "world/model_group.h"

FUZZ_TARGET(model) {
    ModelGroup* group = nullptr;
    fuzz_guard([&] { group = group_parse(data, size, "FUZZ.3DC"); },
               [&] {
                   if (group) group_free_tree(group);
               });
    return 0;
}
