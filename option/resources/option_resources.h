// Dialog templates of Option and the controls they carry. Templates are
// empty frames (apart from the edit boxes the dialog manager should own):
// every skinned control is built in code from the skin folder.
#pragma once

#define IDD_OPTION_MAIN 102
#define IDD_START_PAGE 129
#define IDD_LAYOUT_PAGE 130
#define IDD_SPECIAL_FUNCTION_PAGE 131
#define IDD_MACRO_MANAGER 132
#define IDD_KEY_COMMAND_PAGE 133
#define IDD_NO_BUTTON_TAB_PAGE 135
#define IDD_PROGRAM_SELECTION 136
#define IDD_SETTINGS_PAGE 137
#define IDD_RESTORE 139
#define IDD_RENAME 140
#define IDD_BUTTON_TAB_PAGE 148
#define IDD_MOUSE_FUNCTION_PAGE 149
#define IDD_SYSTEM_PAGE 150
#define IDD_SENSITIVITY_PAGE 151

#define IDC_PROGRAM_PATH 1000
#define IDC_PROFILE_NAME 1003
