// Owners for the platform's handles: one owner each, never copied, closed
// exactly once. Close() and Detach() for the rare caller that needs them.
#pragma once

#include <windows.h>

#include <utility>

namespace tamber::win {

// Owns one handle of type T and closes it through Traits when the owner goes or attaches another.
// Traits supplies the empty value, the test for a live handle and the closing call, so an empty or
// closed owner holds Traits::Invalid().
template <typename T, typename Traits>
class CUnique {
public:
    CUnique() = default;
    explicit CUnique(T h) : h_(h) {}
    CUnique(const CUnique&) = delete;
    CUnique& operator=(const CUnique&) = delete;
    // Moving takes the handle and leaves the source empty, so only one owner ever closes it.
    CUnique(CUnique&& other) noexcept : h_(other.Detach()) {}
    CUnique& operator=(CUnique&& other) noexcept {
        if (this != &other) Attach(other.Detach());
        return *this;
    }
    ~CUnique() { Close(); }

    T Get() const { return h_; }
    // Tests the handle with the traits, so for files both INVALID_HANDLE_VALUE and null read as
    // empty.
    explicit operator bool() const { return Traits::IsValid(h_); }

    void Attach(T h) {
        // The old handle is closed before the new one is stored.
        Close();
        h_ = h;
    }
    // Hands the handle to the caller, who must then close it; the owner is left empty.
    T Detach() { return std::exchange(h_, Traits::Invalid()); }
    void Close() {
        // Calling this twice is harmless, because after the first call the owner holds the empty
        // value.
        if (Traits::IsValid(h_)) Traits::Close(h_);
        h_ = Traits::Invalid();
    }

private:
    T h_ = Traits::Invalid();
};

struct KernelHandleTraits {  // CreateMutex, OpenFileMapping, threads: null when absent
    static HANDLE Invalid() { return nullptr; }
    // Kernel and file traits both treat null and INVALID_HANDLE_VALUE as absent. They differ only
    // in which of the two an empty owner holds, matching what the creating function returns on
    // failure.
    static bool IsValid(HANDLE h) { return h != nullptr && h != INVALID_HANDLE_VALUE; }
    static void Close(HANDLE h) { ::CloseHandle(h); }
};

struct FileHandleTraits {  // CreateFile: INVALID_HANDLE_VALUE when absent
    static HANDLE Invalid() { return INVALID_HANDLE_VALUE; }
    static bool IsValid(HANDLE h) { return h != INVALID_HANDLE_VALUE && h != nullptr; }
    static void Close(HANDLE h) { ::CloseHandle(h); }
};

struct RegKeyTraits {
    static HKEY Invalid() { return nullptr; }
    static bool IsValid(HKEY h) { return h != nullptr; }
    static void Close(HKEY h) { ::RegCloseKey(h); }
};

struct ModuleTraits {
    static HMODULE Invalid() { return nullptr; }
    static bool IsValid(HMODULE h) { return h != nullptr; }
    static void Close(HMODULE h) { ::FreeLibrary(h); }
};

struct ViewTraits {
    static void* Invalid() { return nullptr; }
    static bool IsValid(void* p) { return p != nullptr; }
    static void Close(void* p) { ::UnmapViewOfFile(p); }
};

struct HookTraits {
    static HHOOK Invalid() { return nullptr; }
    static bool IsValid(HHOOK h) { return h != nullptr; }
    static void Close(HHOOK h) { ::UnhookWindowsHookEx(h); }
};

struct MenuTraits {
    static HMENU Invalid() { return nullptr; }
    static bool IsValid(HMENU h) { return h != nullptr; }
    static void Close(HMENU h) { ::DestroyMenu(h); }
};

struct IconTraits {
    static HICON Invalid() { return nullptr; }
    static bool IsValid(HICON h) { return h != nullptr; }
    static void Close(HICON h) { ::DestroyIcon(h); }
};

// One traits template serves every GDI object type, since DeleteObject takes them all.
template <typename T>
struct GdiObjectTraits {  // pens, brushes, fonts, bitmaps, regions
    static T Invalid() { return nullptr; }
    static bool IsValid(T h) { return h != nullptr; }
    static void Close(T h) { ::DeleteObject(h); }
};

// Memory DCs from CreateCompatibleDC are deleted; DCs from GetDC belong in CWindowDc, which
// releases them.
struct MemoryDcTraits {
    static HDC Invalid() { return nullptr; }
    static bool IsValid(HDC h) { return h != nullptr; }
    static void Close(HDC h) { ::DeleteDC(h); }
};

using CHandle = CUnique<HANDLE, KernelHandleTraits>;
using CFile = CUnique<HANDLE, FileHandleTraits>;
using CRegKey = CUnique<HKEY, RegKeyTraits>;
using CModule = CUnique<HMODULE, ModuleTraits>;
using CMappedView = CUnique<void*, ViewTraits>;
using CHook = CUnique<HHOOK, HookTraits>;
using CMenu = CUnique<HMENU, MenuTraits>;
using CIcon = CUnique<HICON, IconTraits>;
using CFont = CUnique<HFONT, GdiObjectTraits<HFONT>>;
using CBrush = CUnique<HBRUSH, GdiObjectTraits<HBRUSH>>;
using CPen = CUnique<HPEN, GdiObjectTraits<HPEN>>;
using CBitmap = CUnique<HBITMAP, GdiObjectTraits<HBITMAP>>;
using CRegion = CUnique<HRGN, GdiObjectTraits<HRGN>>;
using CMemoryDc = CUnique<HDC, MemoryDcTraits>;

// Selects an object into a DC for one scope and puts the old one back.
class CSelectObject {
public:
    // Keeps the object that was selected before, and the destructor selects it back, which also
    // deselects `object` so that it can be deleted afterwards.
    CSelectObject(HDC dc, HGDIOBJ object) : dc_(dc), old_(::SelectObject(dc, object)) {}
    ~CSelectObject() { ::SelectObject(dc_, old_); }
    CSelectObject(const CSelectObject&) = delete;
    CSelectObject& operator=(const CSelectObject&) = delete;

private:
    HDC dc_;
    HGDIOBJ old_;
};

// A window's DC from GetDC, released at the end of the scope.
class CWindowDc {
public:
    // A null window gives the DC of the whole screen, as CaptureScreen and IsFaceInstalled use it.
    explicit CWindowDc(HWND wnd) : wnd_(wnd), dc_(::GetDC(wnd)) {}
    ~CWindowDc() {
        // A failed GetDC leaves dc_ null, and then nothing is released.
        if (dc_) ::ReleaseDC(wnd_, dc_);
    }
    CWindowDc(const CWindowDc&) = delete;
    CWindowDc& operator=(const CWindowDc&) = delete;
    HDC Get() const { return dc_; }

private:
    HWND wnd_;
    HDC dc_;
};

}  // namespace tamber::win
