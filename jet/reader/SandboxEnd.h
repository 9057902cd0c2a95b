#pragma once
// How the confinement ends the reader when it stops it: a line on standard error saying why,
// then the exit status that says the file is damaged (ReaderExit::Damaged). Safe in a signal
// handler: nothing here allocates or asks the system for more than the write and the exit.
namespace jet::sandbox {

void writeToStandardError(const char* text);
[[noreturn]] void endConfined(const char* why);

// Memory running out (the bound reached) ends the reader as endConfined does, from C++ (operator
// new); on Linux from GLib (g_malloc) too (SandboxLinux.cpp).
void endWhenOutOfMemory();

}  // namespace jet::sandbox
