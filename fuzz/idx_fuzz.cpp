// The index tables: the first byte picks the table, the rest is its file.
#include <cstring>

#include "fuzz/fuzz_support.h"
#include "player/idx_tables.h"

FUZZ_TARGET(idx) {
    if (size < 1) return 0;
    IdxTable table = IdxTable(data[0] % IDX_TABLE_COUNT);
    fuzz_guard(
        [&] {
            idx_table_install(table, data + 1, size - 1);
            for (int32_t n = -1; n <= 400; ++n) {
                system_record(n);
                item_record(n);
                planet_record(n);
            }
            // The texts are read whole, as the screens that show them do.
            size_t read = 0;
            if (table == IDX_NAVDATA)
                for (int16_t id = -2; id < 600; ++id)
                    read += std::strlen(navdata_name(navdata_root, id));
            if (table == IDX_MESSAGE)
                for (const MessageEntry& m : message_table) {
                    if (m.text) read += std::strlen(m.text);
                    if (m.voice) read += std::strlen(m.voice);
                }
            volatile size_t sink = read;
            (void)sink;
        },
        [] { idx_tables_free(); });
    return 0;
}
