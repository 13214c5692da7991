// The file in which the virtual mouse keeps its memory between runs, as a
// real mouse keeps its profiles while unplugged.
#pragma once

#include <optional>
#include <string>

#include "devices/virtual/virtual_link.h"

namespace tamber::vmouse {

// %LOCALAPPDATA%\Tamber\VirtualMouse\mouse.bin: per user and per machine,
// like the mouse on the desk. Empty when the folder is not known.
std::wstring DefaultStatePath();

// The file's bytes; nothing when there is no such file. A file that exists
// but cannot be read comes back empty, which no image decoder accepts.
std::optional<vlink::Bytes> ReadStateFile(const std::wstring& path);

// Replaces the file as a whole, creating its folder when needed: a new copy
// is written beside it and moved over it, so a virtual mouse ended mid-write
// leaves the old image rather than half of the new one. Nothing is flushed:
// the save happens while a client waits for its reply.
bool WriteStateFile(const std::wstring& path, const vlink::Bytes& image);

}  // namespace tamber::vmouse
