/*
 * Checks the settings page's address rule from both sides. IsWebAddress must take plain https
 * addresses, with an optional port, query and fragment. It must refuse anything that names a
 * program, a path, a share or a file address, anything that hides the real host, and any malformed
 * host, port or escape. WebAddressToOpen trims the configured text and falls back to
 * kDefaultWebAddress when what remains is empty or refused.
 */
#include "option/pages/web_address.h"

#include <gtest/gtest.h>

#include <string>

namespace tamber::settings_page {
namespace {

std::string Narrow(std::u16string_view text) {
    std::string out;
    for (char16_t c : text) out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}

TEST(WebAddress, PlainHttpsAddressesAreTaken) {
    const char16_t* accepted[] = {
        u"https://www.example.com/",
        u"HTTPS://Example.COM",
        u"https://example.com:8443/support?lang=en&model=1#top",
        u"https://a.b-c.d/path/%20x/%C3%A9",
        u"https://example.com/a(b)_c~d!$*+,;=:@'",
        u"https://intranet",
        u"https://example.com?q",
        u"https://192.168.0.1:443/",
    };
    for (const char16_t* address : accepted) EXPECT_TRUE(IsWebAddress(address)) << Narrow(address);
    // The built-in address must pass too, or the fallback in WebAddressToOpen would hand out
    // something the check refuses.
    EXPECT_TRUE(IsWebAddress(kDefaultWebAddress));
}

TEST(WebAddress, ProgramsPathsSharesAndTricksAreRefused) {
    const struct {
        const char16_t* address;
        const char* why;
    } refused[] = {
        {u"", "empty"},
        {u"C:\\Windows\\System32\\calc.exe", "a program"},
        {u"calc", "a program on the search path"},
        {u"..\\Monitor", "a relative path"},
        {u"\\\\server\\share\\setup.exe", "a share"},
        {u"file:///C:/Windows/notepad.exe", "a file address"},
        {u"file://server/share/x.exe", "a share by address"},
        {u"http://example.com/", "not encrypted"},
        {u"javascript:alert(1)", "another scheme"},
        {u"ms-settings:", "another scheme"},
        {u"https:example.com", "no slashes"},
        {u"https:\\\\example.com", "backslashes for slashes"},
        {u"https://", "no host"},
        {u"https:///path", "no host"},
        {u"https://:443/", "no host"},
        {u"https://user@example.com/", "a user name"},
        {u"https://example.com@elsewhere.test/", "one site shown, another opened"},
        {u"https://exa mple.com/", "a blank in the host"},
        {u"https://example.com/a b", "a blank in the path"},
        {u" https://example.com/", "blanks are not part of an address"},
        {u"https://example.com/\"&calc", "a quote"},
        {u"https://example.com/\\..\\x", "a backslash in the path"},
        {u"https://example.com/<x>", "angle brackets"},
        {u"https://example.com/a|b", "a bar"},
        {u"https://example.com/\n", "a line break"},
        {u"https://example.com/\t", "a tab"},
        {u"https://-bad.com/", "a label starting with a hyphen"},
        {u"https://bad-.com/", "a label ending with a hyphen"},
        {u"https://a..b/", "an empty label"},
        {u"https://example.com./", "a trailing dot"},
        {u"https://[::1]/", "an address literal"},
        {u"https://ex\u00E4mple.com/", "a host outside ASCII"},
        {u"https://example.com/\u00E9", "a path outside ASCII"},
        {u"https://example.com:0/", "port 0"},
        {u"https://example.com:65536/", "a port beyond 16 bits"},
        {u"https://example.com:/", "an empty port"},
        {u"https://example.com:8a/", "a port with a letter"},
        {u"https://example.com:00000443/", "a port of more than five digits"},
        {u"https://example.com/%zz", "a broken escape"},
        {u"https://example.com/%4", "an escape cut short"},
        {u"https://example.com/%", "a lone percent"},
    };
    // Each refusal prints its reason, so a failure names the rule that broke.
    for (const auto& c : refused) EXPECT_FALSE(IsWebAddress(c.address)) << Narrow(c.address) << ": " << c.why;

    // Built by appending, because a literal with an embedded NUL would end at the NUL once turned
    // into a view, and only the harmless prefix would be checked.
    std::u16string nul = u"https://example.com/";
    nul += u'\0';
    nul += u"x.exe";
    EXPECT_FALSE(IsWebAddress(nul)) << "a NUL inside";

    const std::u16string start = u"https://example.com/";
    // start is 20 units long, so the first address is exactly kMaxWebAddressChars long and must
    // pass, while one unit more must fail.
    EXPECT_TRUE(IsWebAddress(start + std::u16string(kMaxWebAddressChars - start.size(), u'a')));
    EXPECT_FALSE(IsWebAddress(start + std::u16string(kMaxWebAddressChars - start.size() + 1, u'a')));
    // Host labels may hold up to 63 characters: 63 passes, 64 fails.
    EXPECT_FALSE(IsWebAddress(u"https://" + std::u16string(64, u'a') + u".com/")) << "a label of 64";
    EXPECT_TRUE(IsWebAddress(u"https://" + std::u16string(63, u'a') + u".com/"));
}

TEST(WebAddress, TheButtonOpensTheConfiguredAddressOrTheBuiltInOne) {
    const struct {
        const char16_t* configured;
        std::u16string_view opened;
    } cases[] = {
        {u"https://support.example.org/mouse", u"https://support.example.org/mouse"},
        {u"  https://support.example.org/\t", u"https://support.example.org/"},
        {u"", kDefaultWebAddress},
        {u"   ", kDefaultWebAddress},
        {u"C:\\Windows\\System32\\cmd.exe", kDefaultWebAddress},
        {u"\\\\server\\share", kDefaultWebAddress},
        {u"http://example.org/", kDefaultWebAddress},
    };
    // Blanks and a tab around the text are trimmed before the check, although IsWebAddress alone
    // refuses a leading blank. Blank-only text, programs, shares and plain http all fall back to
    // kDefaultWebAddress.
    for (const auto& c : cases) EXPECT_EQ(WebAddressToOpen(c.configured), c.opened) << Narrow(c.configured);
}

}  // namespace
}  // namespace tamber::settings_page
