// Owners for the platform's handles: one owner each, never copied, closed
// exactly once. Close() and Detach() for the rare caller that needs them.
#pragma once

#include <windows.h>

#include <utility>

namespace tamber::win {

template <typename T, typename Traits>
class CUnique {
public:
    CUnique() = default;
    explicit CUnique(T h) : h_(h) {}
    CUnique(const CUnique&) = delete;
    CUnique& operator=(const CUnique&) = delete;
    CUnique(CUnique&& other) noexcept : h_(other.Detach()) {}
    CUnique& operator=(CUnique&& other) noexcept {
        if (this != &other) Attach(other.Detach());
        return *this;
    }
    ~CUnique() { Close(); }

    T Get() const { return h_; }
    explicit operator bool() const { return Traits::IsValid(h_); }

    void Attach(T h) {
        Close();
        h_ = h;
    }
    T Detach() { return std::exchange(h_, Traits::Invalid()); }
    void Close() {
        if (Traits::IsValid(h_)) Traits::Close(h_);
        h_ = Traits::Invalid();
    }

private:
    T h_ = Traits::Invalid();
};

struct KernelHandleTraits {  // CreateMutex, OpenFileMapping, threads: null when absent
    static HANDLE Invalid() { return nullptr; }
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

using CHandle = CUnique<HANDLE, KernelHandleTraits>;
using CFile = CUnique<HANDLE, FileHandleTraits>;
using CRegKey = CUnique<HKEY, RegKeyTraits>;
using CModule = CUnique<HMODULE, ModuleTraits>;
using CMappedView = CUnique<void*, ViewTraits>;

}  // namespace tamber::win
