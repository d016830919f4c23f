// The terrain engine's log, pte.log. It is open only while logging is on;
// every module of the engine writes its lines through pteLogPrint, each line
// starting with its module's prefix ("$CFG$", "$MFS$", "$OBJ$  ", ...).
#pragma once
#include <cstdio>

// The stream of pte.log, or null when logging is off.
extern FILE* pte_log;

// Writes the text to the log and flushes it; nothing when the log is closed.
void pteLogPrint(const char* text);
// Our own: formats like printf, then pteLogPrint.
void pte_log_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
