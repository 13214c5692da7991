/*
 * KeepsEveryKey compares an ini file's text before and after a write. It reports whether each key
 * the old text had is still present in its own section, together with the keys the write names, so
 * that a file that was cut short or damaged can be told from a whole one. Section and key names
 * match in any case, spaces around '=' and LF-only line endings are accepted, section order may
 * change, and values may differ. An IniWrite names the section, the keys written, and whether that
 * section was rewritten whole.
 */
#include "common/ini_write_check.h"

#include <gtest/gtest.h>

using namespace tamber;

namespace {

// config.ini as Monitor, Option and the display leave it.
constexpr char16_t kIndex[] =
    u"[Setting]\r\nCurrentProfile=2\r\nMouseType=1\r\nDevice=1\r\n"
    u"[OSDData]\r\nMessage=Profile 3\r\n"
    u"[Profile3]\r\nFileName=Sniper\r\n";

}  // namespace

TEST(IniWriteCheck, AFileCutShortAnywhereIsFoundAndAWholeOneIsNot) {
    // Device written into Setting; the section is not rewritten whole, so its other keys must all
    // survive.
    const IniWrite device{u"Setting", {u"Device"}, false};
    const std::u16string before = kIndex;
    const std::u16string written = before;  // the same value written again
    const struct {
        const char* name;
        std::u16string after;
        bool whole;
    } cases[] = {
        {"the whole file", written, true},
        {"names in another case, spaces round the '='", u"[setting]\r\ncurrentprofile = 2\r\nMOUSETYPE=1\r\ndevice=0\r\n"
                                                        u"[osddata]\r\nmessage=x\r\n[PROFILE3]\r\nfilename=y\r\n", true},
        {"the sections in another order", u"[OSDData]\r\nMessage=Profile 3\r\n[Profile3]\r\nFileName=Sniper\r\n"
                                         u"[Setting]\r\nCurrentProfile=2\r\nMouseType=1\r\nDevice=1\r\n", true},
        {"lines ended by LF alone", u"[Setting]\nCurrentProfile=2\nMouseType=1\nDevice=1\n[OSDData]\nMessage=Profile 3\n"
                                    u"[Profile3]\nFileName=Sniper\n", true},
        {"the last line cut in its value", written.substr(0, written.size() - 4), false},
        {"the last line without its line feed", written.substr(0, written.size() - 1), false},
        {"the last key gone", written.substr(0, written.find(u"FileName")), false},
        {"the other program's section gone", u"[Setting]\r\nCurrentProfile=2\r\nMouseType=1\r\nDevice=1\r\n", false},
        {"the written key gone", u"[Setting]\r\nCurrentProfile=2\r\nMouseType=1\r\n[OSDData]\r\nMessage=Profile 3\r\n"
                                 u"[Profile3]\r\nFileName=Sniper\r\n", false},
        {"a key moved to another section", u"[Setting]\r\nCurrentProfile=2\r\nMouseType=1\r\nDevice=1\r\n"
                                           u"[OSDData]\r\nMessage=Profile 3\r\nFileName=Sniper\r\n", false},
        {"a key left only as a comment", u"[Setting]\r\nCurrentProfile=2\r\nMouseType=1\r\nDevice=1\r\n"
                                         u"[OSDData]\r\nMessage=Profile 3\r\n[Profile3]\r\n;FileName=Sniper\r\n", false},
        {"nothing", u"", false},
    };
    // A last line lacking its line feed counts as cut, even when the key is still there; so does a
    // key found only under another section or behind a ';'.
    for (const auto& c : cases) EXPECT_EQ(KeepsEveryKey(before, c.after, device), c.whole) << c.name;
}

TEST(IniWriteCheck, ASectionRewrittenWholeNeedsOnlyTheKeysWritten) {
    // Top sits above any section and must survive like any other key; the comment line is not a
    // key.
    const std::u16string before =
        u"; kept by hand\r\nTop=1\r\n[Setting]\r\nProFileName=Old\r\nDropped=1\r\n[Other]\r\nKept=1\r\n";
    // The section name matches in upper case too; since the section is rewritten whole, Dropped
    // may go, but both written keys must be there.
    const IniWrite profile{u"SETTING", {u"ProFileName", u"MacroKeyInfo14"}, true};
    EXPECT_TRUE(KeepsEveryKey(
        before, u"Top=1\r\n[Setting]\r\nProFileName=New\r\nMacroKeyInfo14=00\r\n[Other]\r\nKept=1\r\n", profile));
    // The keys before the first section, and the other sections, still count.
    EXPECT_FALSE(KeepsEveryKey(
        before, u"[Setting]\r\nProFileName=New\r\nMacroKeyInfo14=00\r\n[Other]\r\nKept=1\r\n", profile));
    // The Other section is gone.
    EXPECT_FALSE(KeepsEveryKey(before, u"Top=1\r\n[Setting]\r\nProFileName=New\r\nMacroKeyInfo14=00\r\n", profile));
    // MacroKeyInfo14, a written key, is missing.
    EXPECT_FALSE(KeepsEveryKey(
        before, u"Top=1\r\n[Setting]\r\nProFileName=New\r\n[Other]\r\nKept=1\r\n", profile));
    // A new file: only what was written.
    EXPECT_TRUE(KeepsEveryKey(u"", u"[Setting]\r\nProFileName=New\r\nMacroKeyInfo14=00\r\n", profile));
}
