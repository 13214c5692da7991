// The file in which the virtual mouse keeps its memory between runs, as a
// real mouse keeps its profiles while unplugged.
#pragma once

#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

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
// leaves the old image rather than half of the new one. Nothing is flushed.
bool WriteStateFile(const std::wstring& path, const vlink::Bytes& image);

// Writes the memory image on a thread of its own, so a client never waits
// for the disk: each save is written within kIntervalMs of the one before,
// and saves that come meanwhile are taken together, the latest winning. A
// storm of a thousand events a second then costs twenty writes. What is
// still waiting is written when the saver is destroyed.
class CStateSaver {
public:
    static constexpr unsigned kIntervalMs = 50;

    explicit CStateSaver(std::wstring path);
    ~CStateSaver();
    CStateSaver(const CStateSaver&) = delete;
    CStateSaver& operator=(const CStateSaver&) = delete;

    void Save(vlink::Bytes image);

private:
    void Run();

    const std::wstring path_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<vlink::Bytes> pending_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace tamber::vmouse
