// Pictures a window shares with the buttons cut from it, decoded by one
// decode thread of the program or, when one is wanted before that thread
// got to it, on the spot by the thread that wants it.
//
// Decoding is most of a window's start, the more so at the larger scales.
// What the first paint shows (outline, background, the pressed look of a
// checked button) is decoded first; the hover and pressed pictures wait
// until the windows have painted, unless a button needs one earlier.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "picture_win.h"

namespace tamber::skin {

enum class DecodeWhen {
    Ahead,       // by the decode thread, in the order asked
    Later,       // by the decode thread, once StartLaterDecodes was called
    OnFirstUse,  // by the first thread that asks for the bitmap
};

struct DecodeJob;

// Copies share one picture; it is deleted with the last of them.
class CSharedPicture {
public:
    CSharedPicture() = default;  // no picture

    // The picture of the file: the one DecodeAhead asked for, if it did,
    // else one decoded as `when` says.
    static CSharedPicture Of(const std::wstring& path, DecodeWhen when);

    // The bitmap, null when the file gave none. When it is not decoded yet,
    // this thread decodes it now, or waits for the decode thread if that
    // has begun on it.
    HBITMAP Get() const;
    SIZE Size() const;
    explicit operator bool() const { return Get() != nullptr; }

    // The outline of this mask picture (RegionFromMask): the one made with
    // the decode if DecodeAhead asked for it, else one made now. The caller
    // owns it.
    win::CRegion TakeRegion() const;

    // Get would neither decode nor wait.
    bool Decoded() const;
    // There is a file to decode (it may still give no bitmap).
    bool Named() const { return job_ != nullptr; }

    void Close() { job_.reset(); }

private:
    std::shared_ptr<DecodeJob> job_;
};

// Asks the decode thread for the picture of `path` before a window wants
// it; Of then finds it. A window asks for its own pictures this way before
// it makes what comes first. `withRegion`: the picture is a mask, and its
// outline is made with it, by the same thread.
void DecodeAhead(const std::wstring& path, DecodeWhen when, bool withRegion = false);

// The pictures asked for as Later are decoded from now on. Called once the
// windows have painted, so they do not take the second core from the start.
void StartLaterDecodes();

}  // namespace tamber::skin
