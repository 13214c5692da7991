#include "font_face.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "handles.h"

namespace tamber::win {

namespace {

struct StandIn {
    const wchar_t* name;
    int weight;
};

constexpr StandIn kStandIns[] = {
    {L"Bahnschrift SemiBold Condensed", FW_NORMAL},  // ships with Windows 10 and later
    {L"Arial Narrow", FW_BOLD},
};

// Any match sets the flag behind lParam; the face that was found is not looked at.
int CALLBACK NoteFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    return 0;  // one is enough
}

FontFace DesktopMessageFace() {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (!::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) return {L"", FW_BOLD};
    return {metrics.lfMessageFont.lfFaceName, FW_BOLD};
}

FontFace ChooseSuiteFace() {
    if (IsFaceInstalled(kSuiteFace)) return {kSuiteFace, FW_NORMAL};
    for (const StandIn& standIn : kStandIns)
        if (IsFaceInstalled(standIn.name)) return {standIn.name, standIn.weight};
    return DesktopMessageFace();
}

}  // namespace

bool IsFaceInstalled(const wchar_t* face) {
    LOGFONTW wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    const std::wstring_view name(face);
    // A name longer than the 32-character LOGFONT field is cut to 31 characters, keeping the zero
    // left by value-initialisation as its terminator.
    std::copy_n(name.begin(), std::min(name.size(), std::size(wanted.lfFaceName) - 1), wanted.lfFaceName);
    bool found = false;
    CWindowDc screen(nullptr);
    ::EnumFontFamiliesExW(screen.Get(), &wanted, &NoteFound, reinterpret_cast<LPARAM>(&found), 0);
    return found;
}

const FontFace& SuiteFace() {
    static const FontFace face = ChooseSuiteFace();
    return face;
}

FontFace ResolveFace(const std::wstring& face, int weight) {
    if (face != kSuiteFace) return {face, weight};
    const FontFace& chosen = SuiteFace();
    // A stand-in is made bolder only where the suite's face would have been
    // drawn at its own weight.
    return {chosen.name, chosen.name == kSuiteFace || weight != FW_NORMAL ? weight : chosen.weight};
}

}  // namespace tamber::win
