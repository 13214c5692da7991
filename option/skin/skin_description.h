// The skin folder's description files: INI files whose "BUTTONINFO" section
// places each button of a window and whose "SCREEN" section names the
// window's pictures. Reading a value is the platform's job; turning the text
// into a button entry happens here.
#pragma once

#include <string>
#include <string_view>

#include "skin_rect.h"

namespace tamber::skin {

inline constexpr char16_t kSkinFolderName[] = u"Skins\\";
inline constexpr char16_t kButtonSection[] = u"BUTTONINFO";
inline constexpr char16_t kScreenSection[] = u"SCREEN";

// Keys of the "SCREEN" section: the mask and the four state pictures;
// "Normal" is the window's background as well.
inline constexpr char16_t kScreenMaskKey[] = u"Mask";
inline constexpr char16_t kScreenNormalKey[] = u"Normal";
inline constexpr char16_t kScreenOverKey[] = u"Over";
inline constexpr char16_t kScreenDownKey[] = u"Down";
inline constexpr char16_t kScreenDisableKey[] = u"Disable";

// A description value is read into a buffer of this many characters.
inline constexpr std::size_t kDescriptionValueChars = 4096;

// What the fields of a button entry hold; longer names and texts are cut.
inline constexpr std::size_t kButtonNameMaxChars = 39;
inline constexpr std::size_t kButtonTextMaxChars = 99;

// One button of a window. It carries no check state: every button starts
// unchecked.
struct ButtonEntry {
    std::u16string name;
    SkinRect rect;
    std::u16string text;
};

// "name,x,y,width,height[,text]". The name is what precedes the first comma
// (empty without a comma). The four integers are scanned as a C scanner
// scans "%d,%d,%d,%d" after the first comma: blanks before a number are
// skipped, the comma must follow a number at once, and scanning stops at
// the first mismatch, leaving the rest 0. The text is what follows the last
// comma (the whole value without a comma), trimmed of white space; without a
// sixth field that is the height figure, which is why windows that use the
// text always give one.
ButtonEntry ParseButtonEntry(std::u16string_view value);

// The SCREEN section of a window that names its own pictures.
struct ScreenFiles {
    std::u16string mask;
    std::u16string normal;
    std::u16string over;
    std::u16string down;
    std::u16string disable;
};

// Every skin path is the program folder (with its trailing backslash), then
// "Skins\", then the file name.
std::u16string SkinPath(std::u16string_view programFolder, std::u16string_view fileName);

}  // namespace tamber::skin
