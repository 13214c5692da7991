// The config.ini keys the display reads and writes: its own settings record,
// and the texts Monitor leaves there just before it asks for a show.
#pragma once

#include <string>

#include "monitor/events/osd_settings.h"

namespace tamber::vistel {

class COsdConfig {
public:
    explicit COsdConfig(std::wstring indexPath);

    // The record in [OSDSetting] config. A record that is missing, of another
    // length or fails its checksum is replaced by a fresh one, written back
    // so that Monitor finds the displays switched on; a good record is only
    // read, and the file is left untouched.
    OsdSettings LoadSettings() const;

    // [OSDData] Message as stored, not yet cut (see osd_texts.h).
    std::u16string Message() const;

    struct StartedMacro {
        int button = -1;  // 0-based; -1 when missing
        std::u16string name;
    };
    // [MacroOSD] Number and MacroName as stored, not yet cut.
    StartedMacro Macro() const;

private:
    std::wstring path_;
};

}  // namespace tamber::vistel
