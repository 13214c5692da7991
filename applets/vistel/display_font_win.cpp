#include "display_font_win.h"

#include <algorithm>
#include <iterator>
#include <string_view>

namespace tamber::vistel {

namespace {

struct Candidate {
    const wchar_t* name;
    int weight;
};

constexpr Candidate kCandidates[] = {
    {kSuiteFace, FW_NORMAL},
    {L"Bahnschrift SemiBold Condensed", FW_NORMAL},  // ships with Windows 10 and later
    {L"Arial Narrow", FW_BOLD},
};

int CALLBACK NoteFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    return 0;  // one is enough
}

bool IsInstalled(const wchar_t* face) {
    LOGFONTW wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    const std::wstring_view name(face);
    std::copy_n(name.begin(), std::min(name.size(), std::size(wanted.lfFaceName) - 1), wanted.lfFaceName);
    bool found = false;
    win::CWindowDc screen(nullptr);
    ::EnumFontFamiliesExW(screen.Get(), &wanted, &NoteFound, reinterpret_cast<LPARAM>(&found), 0);
    return found;
}

DisplayFace DesktopMessageFace() {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (!::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) return {L"", FW_BOLD};
    return {metrics.lfMessageFont.lfFaceName, FW_BOLD};
}

}  // namespace

DisplayFace ChooseDisplayFace() {
    for (const Candidate& candidate : kCandidates)
        if (IsInstalled(candidate.name)) return {candidate.name, candidate.weight};
    return DesktopMessageFace();
}

win::CFont CreateDisplayFont(const DisplayFace& face, int pixelHeight) {
    return win::CFont(::CreateFontW(-pixelHeight, 0, 0, 0, face.weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                    OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY,
                                    DEFAULT_PITCH | FF_SWISS, face.name.c_str()));
}

}  // namespace tamber::vistel
