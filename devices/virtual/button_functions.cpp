/*
 * Turns what the mouse stores into what a user reads and what a virtual mouse does. Function codes
 * and key usages become names, and a button entry with its macro payload becomes one line of text.
 * A press becomes an effect or a host event, and colour, polling and CPI bytes become values.
 * EffectOfPress hands every code it does not name itself to HostEventForPress, so the two agree on
 * which presses reach the host.
 */
#include "devices/virtual/button_functions.h"

#include <array>
#include <cstdio>

#include "monitor/device/report_protocol.h"
#include "monitor/events/event_rules.h"

namespace tamber::vmouse {

namespace {

// Pairs a byte with its display name; both the function-code table and the key-usage table use it.
struct CodeName {
    std::uint8_t code;
    const char* name;
};

// The catalogue's functions under the names a user knows them by. Shortcut
// codes never reach the mouse (the host sends them as key commands), so they
// have no entry.
constexpr CodeName kCodeNames[] = {
    {0, "Disabled"},          {1, "Left click"},       {2, "Right click"},       {3, "Middle click"},
    {4, "Double click"},      {5, "Key"},              {6, "Disabled"},          {7, "Back"},
    {8, "Forward"},           {9, "Scroll up"},        {10, "Scroll down"},      {11, "Scroll left"},
    {12, "Scroll right"},     {13, "Cycle CPI"},       {14, "CPI up"},           {15, "CPI down"},
    {16, "Macro"},            {17, "Run program"},     {18, "Next profile"},     {19, "Previous profile"},
    {20, "Cycle profiles"},   {21, "Rapid fire"},      {22, "Sniper"},           {23, "Mouse function 23"},
    {24, "Lighting on/off"},  {25, "Media player"},    {26, "Previous track"},   {27, "Next track"},
    {28, "Play/Pause"},       {29, "Stop"},            {30, "Volume up"},        {31, "Volume down"},
    {32, "Mute"},             {33, "File Explorer"},   {34, "Search"},           {35, "Home page"},
    {36, "Web forward"},      {37, "Web back"},        {38, "Refresh"},          {39, "Calculator"},
    {40, "Stop loading"},     {41, "E-mail"},          {42, "Web browser"},      {43, "Mouse function 43"},
    {44, "Mouse function 44"},
};

// Linear search where the first match wins, so codes 0 and 6 both read "Disabled". A code missing
// from the table, such as 45, gives nullptr, which DescribeButton turns into "Function 45".
const char* NameOfCode(std::uint8_t code) {
    for (const CodeName& entry : kCodeNames)
        if (entry.code == code) return entry.name;
    return nullptr;
}

// Names of the HID keyboard usages that have no single printable character.
constexpr CodeName kUsageNames[] = {
    {0x28, "Enter"},     {0x29, "Esc"},         {0x2A, "Backspace"},  {0x2B, "Tab"},       {0x2C, "Space"},
    {0x39, "Caps Lock"}, {0x46, "Print Screen"}, {0x47, "Scroll Lock"}, {0x48, "Break"},    {0x49, "Insert"},
    {0x4A, "Home"},      {0x4B, "Page Up"},     {0x4C, "Delete"},     {0x4D, "End"},       {0x4E, "Page Down"},
    {0x4F, "Right"},     {0x50, "Left"},        {0x51, "Down"},       {0x52, "Up"},        {0x53, "Num Lock"},
    {0x58, "Num Enter"}, {0x65, "Menu"},        {0xE0, "Left Ctrl"},  {0xE1, "Left Shift"}, {0xE2, "Left Alt"},
    {0xE3, "Left Win"},  {0xE4, "Right Ctrl"},  {0xE5, "Right Shift"}, {0xE6, "Right Alt"}, {0xE7, "Right Win"},
    {0xF1, "L Button"},  {0xF2, "R Button"},    {0xF3, "M Button"},   {0xF4, "Button 5"},  {0xF5, "Button 4"},
};

// Usages 0x2D..0x38 on a US keyboard.
constexpr char kPunctuation[] = "-=[]\\#;'`,./";

// Letters and digits are computed from their ranges rather than looked up: 0x04 gives "A", 0x1D
// gives "Z", 0x1E gives "1" and 0x26 gives "9". Only usages outside every range fall through to
// the name table.
std::string UsageName(std::uint8_t usage) {
    if (usage >= 0x04 && usage <= 0x1D) return std::string(1, static_cast<char>('A' + usage - 0x04));
    if (usage >= 0x1E && usage <= 0x26) return std::string(1, static_cast<char>('1' + usage - 0x1E));
    if (usage == 0x27) return "0";
    // kPunctuation holds twelve characters, exactly one per usage in 0x2D..0x38; for example, 0x2D
    // gives "-" and 0x38 gives "/".
    if (usage >= 0x2D && usage <= 0x38) return std::string(1, kPunctuation[usage - 0x2D]);
    char text[16];
    if (usage >= 0x3A && usage <= 0x45) {
        // 0x3A gives "F1" and 0x45 gives "F12".
        std::snprintf(text, sizeof text, "F%d", usage - 0x3A + 1);
        return text;
    }
    if (usage >= 0x59 && usage <= 0x62) {
        // The modulo puts the keypad's last usage at zero: 0x59 gives "Num 1", 0x61 gives "Num 9"
        // and 0x62 gives "Num 0".
        std::snprintf(text, sizeof text, "Num %d", (usage - 0x59 + 1) % 10);
        return text;
    }
    for (const CodeName& entry : kUsageNames)
        if (entry.code == usage) return entry.name;
    // Any usage left unnamed is shown in hex, for example 0x64 as "0x64"; the 16-byte buffer holds
    // this easily.
    std::snprintf(text, sizeof text, "0x%02X", usage);
    return text;
}

// The macro name as the mouse holds it: up to 24 bytes, padded with zeros
// or spaces; bytes outside printable ASCII are shown as '?', since the
// host's code page is not known here.
std::string MacroName(const MacroPayload& macro) {
    std::string name;
    for (int i = 0; i < firmware::macro::kNameBytes; ++i) {
        const std::uint8_t c = macro[firmware::macro::kName + i];
        // The first zero byte ends the name, and trailing spaces are trimmed afterwards. An
        // all-zero payload therefore gives an empty name, which DescribeButton shows as
        // "(unnamed)".
        if (c == 0) break;
        name.push_back(c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?');
    }
    while (!name.empty() && name.back() == ' ') name.pop_back();
    return name;
}

}  // namespace

// CPI and profile codes get their own effects because the mouse carries them out itself. Macro and
// run-program codes always reach the host. Every other code reaches the host only when
// HostEventForPress builds an event for it.
PressEffect EffectOfPress(std::uint8_t functionCode) {
    switch (functionCode) {
    case code::kCycleCpi: return PressEffect::kCycleCpi;
    case code::kCpiUp: return PressEffect::kCpiUp;
    case code::kCpiDown: return PressEffect::kCpiDown;
    case code::kNextProfile: return PressEffect::kNextProfile;
    case code::kPreviousProfile: return PressEffect::kPreviousProfile;
    case code::kCycleProfiles: return PressEffect::kCycleProfiles;
    case code::kMacro:
    case code::kRunProgram: return PressEffect::kHostEvent;
    default: return HostEventForPress(functionCode) ? PressEffect::kHostEvent : PressEffect::kNone;
    }
}

// Horizontal scroll codes become tilt events, one value for each direction. Codes in the media
// range become media events whose value MediaEventValue derives from the code.
std::optional<MouseEvent> HostEventForPress(std::uint8_t functionCode) {
    if (functionCode == code::kScrollLeft) return MouseEvent{event_class::kTilt, kTiltLeft};
    if (functionCode == code::kScrollRight) return MouseEvent{event_class::kTilt, kTiltRight};
    // A media key: the request Monitor carries out for the host's player.
    if (functionCode >= code::kFirstMedia && functionCode <= code::kLastMedia)
        return MouseEvent{event_class::kMedia, MediaEventValue(functionCode, true)};
    return std::nullopt;
}

// Bits 0..3 of the modifier byte add Ctrl, Shift, Alt and Win, always in that order, and higher
// bits are ignored. For example, modifiers 0x05 with usage 0x04 give "Ctrl+Alt+A".
std::string DescribeKey(std::uint8_t modifiers, std::uint8_t usage) {
    static constexpr const char* kModifierNames[] = {"Ctrl+", "Shift+", "Alt+", "Win+"};
    std::string text;
    for (int bit = 0; bit < 4; ++bit)
        if (modifiers >> bit & 1) text += kModifierNames[bit];
    return text + UsageName(usage);
}

std::string DescribeButton(const ButtonEntry& entry, const MacroPayload& macro) {
    if (entry.code == code::kKeyCommand) return "Key " + DescribeKey(entry.param1, entry.param2);
    if (entry.code == code::kMacro) {
        const std::string name = MacroName(macro);
        // The step count is the payload's pair-count byte as it stands, so a payload holding 1
        // reads "(1 step)".
        const int pairs = macro[firmware::macro::kPairCount];
        return "Macro " + (name.empty() ? std::string("(unnamed)") : name) + " (" + std::to_string(pairs) +
               (pairs == 1 ? " step)" : " steps)");
    }
    if (const char* name = NameOfCode(entry.code)) return name;
    return "Function " + std::to_string(entry.code);
}

std::optional<Lighting> LightingOf(int colourIndex) {
    // The host's colour choices in the order of its legend.
    static constexpr std::array<Lighting, kLightingColours> kColours = {{{0x0000FF, "Red"},
                                                          {0x00FFFF, "Yellow"},
                                                          {0x00FF00, "Green"},
                                                          {0xFFFF00, "Cyan"},
                                                          {0xFFFFFF, "White"},
                                                          {0xFF0000, "Blue"},
                                                          {0xFF00FF, "Magenta"}}};
    // Indices follow the legend from 0, which is Red. An index below 0 or at or past the table's
    // size gives nothing.
    if (colourIndex < 0 || colourIndex >= static_cast<int>(kColours.size())) return std::nullopt;
    return kColours[static_cast<std::size_t>(colourIndex)];
}

int PollingHz(int rate) {
    static constexpr int kHz[] = {125, 250, 500, 1000};
    // Rates 0..3 map to 125, 250, 500 and 1000 Hz, so rate 2 gives 500. Any other rate gives 0.
    return rate >= 0 && rate < 4 ? kHz[rate] : 0;
}

// The byte is first decoded in the form that depends on whether the mouse answers the probe, and
// that level is then multiplied by 100. A byte that decodes to 8 gives 800 CPI.
int CpiOfLevelByte(std::uint8_t byte, bool answersProbe) {
    constexpr int kCpiPerLevel = 100;
    return report::DecodeCpi(byte, answersProbe) * kCpiPerLevel;
}

}  // namespace tamber::vmouse
