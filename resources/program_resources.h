// Resource identifiers that every program of the suite carries: its icon and
// its manifest come from program.rc.in, configured per program by
// tamber_program_resources() in resources/CMakeLists.txt.
#pragma once

// The program's icon: its window icons and the tray icon are loaded by this number.
#define IDI_PROGRAM 128
