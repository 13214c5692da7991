// Writing a file the user already has so that a crash or a full disk leaves
// either the old file or the new one, never part of one: the new content
// goes to a file beside it, reaches the disk, and only then, complete,
// replaces the old. Every file the programs write goes through here: the
// profile files, config.ini, sequence.dat and its backup, and exports.
#pragma once

#include <functional>
#include <string>

namespace tamber {

using FileStep = std::function<bool(const std::wstring& temporary)>;

// `write` fills the empty temporary file it is given and says whether that
// worked; `check`, when given, reads the temporary file back and says
// whether all of it is there. Writers of one file take turns, across
// threads and programs, from before `write` until the new file is in place,
// so one that builds on the old content cannot undo another's change.
// Returns false when nothing replaced `path`; no temporary file is left.
bool WriteReplacing(const std::wstring& path, const FileStep& write, const FileStep& check = {});

// A full disk, for tests. The hook is asked about every file written (by its
// final path) once the new content has been written:
//   Refuses   - the write fails, as when the system reports the disk full;
//   CutsShort - half of the new content is lost unnoticed, as when the
//               platform's private-profile functions run out of room (they
//               do not check their own writes); the check has to find it.
enum class DiskFull { No, Refuses, CutsShort };
using DiskFullHook = DiskFull (*)(const std::wstring& path);
void SetDiskFullHook(DiskFullHook hook);  // nullptr: the disk as it is

}  // namespace tamber
