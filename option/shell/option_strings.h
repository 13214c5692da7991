// Texts of the language library that Option's shell and dialogs show.
#pragma once

namespace tamber::text {
// Main window buttons and labels.
inline constexpr unsigned kGameProgram = 105;
inline constexpr unsigned kRename = 108;
inline constexpr unsigned kRenameReload = 104;  // what a language change gives the rename button
inline constexpr unsigned kImport = 106;
inline constexpr unsigned kExport = 107;
inline constexpr unsigned kOk = 117;
inline constexpr unsigned kApply = 118;
inline constexpr unsigned kCancel = 119;
inline constexpr unsigned kSettings = 420;
inline constexpr unsigned kProfile = 1152;
inline constexpr unsigned kButtonAssignment = 1187;
inline constexpr unsigned kProfileSettings = 1186;
inline constexpr unsigned kLightingEffect = 400;
inline constexpr unsigned kLightingColour = 404;

// The legend the main window paints beside its lighting selectors.
inline constexpr unsigned kEffectBreathing = 401;
inline constexpr unsigned kEffectSteady = 402;
inline constexpr unsigned kEffectOff = 403;
inline constexpr unsigned kColourCycle = 405;
inline constexpr unsigned kColourRed = 406;
inline constexpr unsigned kColourYellow = 407;
inline constexpr unsigned kColourBlue = 408;
inline constexpr unsigned kColourMagenta = 409;
inline constexpr unsigned kColourGreen = 410;
inline constexpr unsigned kColourCyan = 411;
inline constexpr unsigned kColourWhite = 421;

// Program selection, rename and restore dialogs.
inline constexpr unsigned kSelectProgramTitle = 304;
inline constexpr unsigned kRenameTitle = 305;
inline constexpr unsigned kSelectProgramHelp = 307;
inline constexpr unsigned kDialogOk = 702;
inline constexpr unsigned kDialogCancel = 703;
inline constexpr unsigned kRestoreMessage = 802;
inline constexpr unsigned kRestoreTitle = 903;

// Refusals the main window explains in a message box.
inline constexpr unsigned kGamePathTooLong = 308;
inline constexpr unsigned kNotAProfileFile = 309;
inline constexpr unsigned kButtonPathTooLong = 310;
// Files that could not be written (a full disk, a read-only folder).
inline constexpr unsigned kExportFailed = 311;
inline constexpr unsigned kSaveFailed = 312;
}  // namespace tamber::text
