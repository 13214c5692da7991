// Writing a file the user already has so that a failed write keeps it: the
// new content goes to a file beside it, and only a complete one replaces the
// old. Export uses it for the chosen file and its copy in config\.
#pragma once

#include <functional>
#include <string>

namespace tamber {

// `write` fills the empty file it is given and says whether that worked.
// Returns false when nothing replaced `path`; no temporary file is left.
bool WriteReplacing(const std::wstring& path, const std::function<bool(const std::wstring& temporary)>& write);

}  // namespace tamber
