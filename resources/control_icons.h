// Icons that a program using the skinned controls carries, added by
// tamber_control_icons() in resources/CMakeLists.txt.
#pragma once

// The arrow an owner-drawn menu draws after an item that opens a submenu.
#define IDI_SUBMENU_ARROW 147
