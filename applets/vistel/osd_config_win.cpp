/*
 * Reads the display's settings record and the texts Monitor stores for it from the index file
 * named at construction, each call opening its own CIniSection on that path.
 */
#include "osd_config_win.h"

#include <utility>

#include "applets/vistel/osd_record.h"
#include "common/ini_file_win.h"
#include "common/profile_file.h"

namespace tamber::vistel {

COsdConfig::COsdConfig(std::wstring indexPath) : path_(std::move(indexPath)) {}

OsdSettings COsdConfig::LoadSettings() const {
    CIniSection section(path_, kOsdSettingSection);
    OsdSettings record;
    // Any failed read, whatever the cause, falls through to a fresh record.
    if (section.ReadStruct(kOsdSettingKey, record.bytes, sizeof record.bytes)) return record;
    record = FreshOsdSettings();
    // CIniSection keeps the file UTF-16, so the names Monitor stores beside it survive.
    section.WriteStruct(kOsdSettingKey, record.bytes, sizeof record.bytes);
    return record;
}

std::u16string COsdConfig::Message() const {
    CIniSection section(path_, kOsdDataSection);
    return section.ReadString(kOsdMessageKey);
}

COsdConfig::StartedMacro COsdConfig::Macro() const {
    CIniSection section(path_, kMacroOsdSection);
    StartedMacro macro;
    // The third argument is kept when the key is missing: -1, matching StartedMacro's default.
    macro.button = ReadInt(section, kMacroNumberKey, -1);
    macro.name = section.ReadString(kMacroNameKey);
    return macro;
}

}  // namespace tamber::vistel
