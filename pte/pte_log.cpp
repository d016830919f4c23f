/*
 * Writes text to the log stream and flushes it at once; formatted lines are first built in 1024
 * bytes and cut there.
 */
#include "pte/pte_log.h"

#include <cstdarg>

FILE* pte_log = nullptr;

void pteLogPrint(const char* text) {
    if (!pte_log || !text) return;
    std::fputs(text, pte_log);
    std::fflush(pte_log);
}

void pte_log_printf(const char* format, ...) {
    if (!pte_log) return;
    char line[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    pteLogPrint(line);
}
