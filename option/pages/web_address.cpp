#include "web_address.h"

namespace tamber::settings_page {

namespace {

constexpr std::u16string_view kScheme = u"https://";
constexpr std::size_t kMaxLabelChars = 63;
constexpr std::size_t kMaxHostChars = 253;
constexpr unsigned kMaxPort = 65535;

bool IsLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool IsHexDigit(char16_t c) { return IsDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'); }
bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

char16_t Lower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c; }

bool StartsWithScheme(std::u16string_view text) {
    if (text.size() < kScheme.size()) return false;
    for (std::size_t i = 0; i < kScheme.size(); ++i)
        if (Lower(text[i]) != kScheme[i]) return false;
    return true;
}

// One label of a host name: 1..63 letters, digits and hyphens, with no
// hyphen at either end.
bool IsLabel(std::u16string_view label) {
    if (label.empty() || label.size() > kMaxLabelChars) return false;
    if (label.front() == u'-' || label.back() == u'-') return false;
    for (char16_t c : label)
        if (!IsLetter(c) && !IsDigit(c) && c != u'-') return false;
    return true;
}

bool IsHost(std::u16string_view host) {
    if (host.empty() || host.size() > kMaxHostChars) return false;
    for (;;) {
        const std::size_t dot = host.find(u'.');
        if (!IsLabel(host.substr(0, dot))) return false;
        if (dot == std::u16string_view::npos) return true;
        host.remove_prefix(dot + 1);
    }
}

bool IsPort(std::u16string_view port) {
    if (port.empty() || port.size() > 5) return false;
    unsigned value = 0;
    for (char16_t c : port) {
        if (!IsDigit(c)) return false;
        value = value * 10 + static_cast<unsigned>(c - u'0');
    }
    return value >= 1 && value <= kMaxPort;
}

// Characters a path, query or fragment may hold as they are. Left out:
// blanks, quotes, angle brackets, backslashes, braces, the bar, the caret,
// the backquote and square brackets, and everything outside printable ASCII.
bool IsPathCharacter(char16_t c) {
    if (IsLetter(c) || IsDigit(c)) return true;
    return std::u16string_view(u"-._~!$&'()*+,;=:@/?#").find(c) != std::u16string_view::npos;
}

bool IsPathPart(std::u16string_view rest) {
    for (std::size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] == u'%') {
            if (i + 2 >= rest.size() || !IsHexDigit(rest[i + 1]) || !IsHexDigit(rest[i + 2])) return false;
            i += 2;
        } else if (!IsPathCharacter(rest[i])) {
            return false;
        }
    }
    return true;
}

std::u16string_view Trimmed(std::u16string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

bool IsWebAddress(std::u16string_view address) {
    if (address.size() > kMaxWebAddressChars || !StartsWithScheme(address)) return false;
    address.remove_prefix(kScheme.size());
    const std::size_t end = address.find_first_of(u"/?#");
    const std::u16string_view authority = address.substr(0, end);
    const std::u16string_view rest = end == std::u16string_view::npos ? std::u16string_view{} : address.substr(end);
    // A user name before the host ("https://site@elsewhere") would show one
    // site and open another; such an '@' fails the host's characters.
    const std::size_t colon = authority.find(u':');
    if (!IsHost(authority.substr(0, colon))) return false;
    if (colon != std::u16string_view::npos && !IsPort(authority.substr(colon + 1))) return false;
    return IsPathPart(rest);
}

std::u16string WebAddressToOpen(std::u16string_view configured) {
    const std::u16string_view address = Trimmed(configured);
    return std::u16string(IsWebAddress(address) ? address : kDefaultWebAddress);
}

}  // namespace tamber::settings_page
