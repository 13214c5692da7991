/*
 * Binds devgate.dll's six entry points by name and wraps each in a call that does nothing, or
 * answers 0 or false, while its pointer is null. Load resolves all six before judging, so the
 * debugger output names every missing one, and any miss unbinds the lot through Unload.
 */
#include "device_library_win.h"

#include "winlib/debug_out.h"

namespace tamber {

namespace {

template <typename Fn>
bool Resolve(HMODULE module, const char* name, Fn& out) {
    // The address passes through void* on its way to the typed pointer; a missing name leaves it
    // null.
    out = reinterpret_cast<Fn>(reinterpret_cast<void*>(::GetProcAddress(module, name)));
    if (!out) win::DebugOutF(L"devgate: entry point %hs is missing\n", name);
    return out != nullptr;
}

}  // namespace

bool CDeviceLibrary::Load(const std::wstring& folder) {
    // The name is appended as it stands, so folder must end with its separator, as in "C:\\App\\"
    // giving "C:\\App\\devgate.dll".
    const std::wstring path = folder + kDeviceLibraryName;
    // The full path, and the library's own folder for what it loads in turn.
    module_.Attach(::LoadLibraryExW(path.c_str(), nullptr,
                                    LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_DEFAULT_DIRS));
    if (!module_) {
        win::DebugOut(L"devgate: devgate.dll could not be loaded; running without the mouse\n");
        return false;
    }
    const HMODULE m = module_.Get();
    bool all = Resolve(m, devgate::kOpenDevMonitor, open_dev_monitor_);
    // &= does not short-circuit, so every Resolve runs even after one has failed.
    all &= Resolve(m, devgate::kCloseDevMonitor, close_dev_monitor_);
    all &= Resolve(m, devgate::kOpenFeatureDevice, open_feature_device_);
    all &= Resolve(m, devgate::kCloseFeatureDevice, close_feature_device_);
    all &= Resolve(m, devgate::kSetFeature, set_feature_);
    all &= Resolve(m, devgate::kGetFeature, get_feature_);
    if (!all) {
        win::DebugOut(L"devgate: running without the mouse\n");
        // Clears the pointers resolved before the miss, so IsBound turns false and no pointer into
        // the released module remains.
        Unload();
    }
    return all;
}

void CDeviceLibrary::Unload() {
    open_dev_monitor_ = nullptr;
    close_dev_monitor_ = nullptr;
    open_feature_device_ = nullptr;
    close_feature_device_ = nullptr;
    set_feature_ = nullptr;
    get_feature_ = nullptr;
    module_.Close();
}

void CDeviceLibrary::OpenDevMonitor(HWND window, UINT eventMessage, UINT presenceMessage) {
    if (open_dev_monitor_) open_dev_monitor_(window, eventMessage, presenceMessage);
}

void CDeviceLibrary::CloseDevMonitor() {
    if (close_dev_monitor_) close_dev_monitor_();
}

// Only a non-zero answer from the library counts as open; with nothing bound the answer is false.
bool CDeviceLibrary::OpenFeatureDevice() { return open_feature_device_ && open_feature_device_() != 0; }

void CDeviceLibrary::CloseFeatureDevice() {
    if (close_feature_device_) close_feature_device_();
}

int CDeviceLibrary::SetFeature(std::uint8_t* report, int length) {
    return set_feature_ ? set_feature_(report, length) : 0;
}

int CDeviceLibrary::GetFeature(std::uint8_t* report, int length) {
    return get_feature_ ? get_feature_(report, length) : 0;
}

}  // namespace tamber
