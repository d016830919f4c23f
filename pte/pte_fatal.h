// The terrain engine's ways out. Every failure of the engine and of its 3D
// library ends in one of these three; none of them returns.
//
//   pteFatalError   the engine's own errors: undoes the 3D library's timer,
//                   mouse and video mode, writes the message to pte.log and
//                   closes it, frees the configuration, then pteFatalExit.
//   pteEngineAbort  the 3D library's errors: undoes timer, mouse and video
//                   mode, then pteFatalExit.
//   pteFatalExit    the game's orderly shutdown, "FATAL ERROR, PTE: %s\n" on
//                   the error stream, exit code 1.
//
// pteFatalError and pteEngineAbort take a printf format.
#pragma once

[[noreturn]] void pteFatalExit(const char* message);
[[noreturn]] void pteEngineAbort(const char* format, ...) __attribute__((format(printf, 1, 2)));
[[noreturn]] void pteFatalError(const char* format, ...) __attribute__((format(printf, 1, 2)));
