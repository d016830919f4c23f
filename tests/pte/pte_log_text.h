// pte.log as the run tests pin it: without the memory files' buffer
// addresses, and with the object file's generation folded after its first
// lines (the thousands of insertions are pinned by their count and checksum,
// and by the file they write); the rest stands as it is.
#pragma once
#include <cstdio>
#include <string>

#include "core/crc32.h"

inline std::string pte_log_without_addresses(const std::string& log) {
    std::string out;
    size_t from = 0;
    while (from < log.size()) {
        size_t end = log.find('\n', from);
        if (end == std::string::npos) end = log.size();
        const std::string line = log.substr(from, end - from);
        if (line.rfind("$MFS$ _ptr:", 0) != 0) out += line + "\n";
        from = end + 1;
    }
    return out;
}

inline std::string pte_log_folded(const std::string& log) {
    constexpr int SHOWN = 8;
    std::string out, rest;
    int inserts = 0;
    size_t from = 0;
    while (from < log.size()) {
        const size_t end = log.find('\n', from);
        const std::string line = log.substr(from, end - from + 1);
        from = end == std::string::npos ? log.size() : end + 1;
        if (line.rfind("$AG$   Inserting", 0) == 0 && ++inserts > SHOWN) {
            rest += line;
            continue;
        }
        if (inserts > SHOWN && !rest.empty()) {
            char fold[80];
            std::snprintf(fold, sizeof fold, "... %d more insertions, CRC %08x\n", inserts - SHOWN,
                          crc32_update(0, rest.data(), rest.size()));
            out += fold;
            rest.clear();
        }
        out += line;
    }
    return out;
}
