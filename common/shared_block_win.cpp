#include "shared_block_win.h"

#include <aclapi.h>
#include <sddl.h>

#include <cstring>
#include <memory>
#include <string>

namespace tamber {

namespace {

// An abandoned mutex is still owned by the waiter: the other program ended
// without releasing it, and a whole-block copy puts the block right again.
bool Acquire(HANDLE guard) {
    const DWORD r = ::WaitForSingleObject(guard, INFINITE);
    return r == WAIT_OBJECT_0 || r == WAIT_ABANDONED;
}

struct LocalFreeDeleter {
    void operator()(void* p) const { ::LocalFree(p); }
};

std::wstring CurrentUserSid() {
    HANDLE token = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token)) return {};
    win::CHandle owner(token);
    DWORD size = 0;
    ::GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    auto buffer = std::make_unique<unsigned char[]>(size);
    if (!::GetTokenInformation(token, TokenUser, buffer.get(), size, &size)) return {};
    wchar_t* text = nullptr;
    if (!::ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer.get())->User.Sid, &text)) return {};
    std::unique_ptr<wchar_t, LocalFreeDeleter> owned(text);
    return text;
}

std::unique_ptr<unsigned char[]> TokenInformation(HANDLE token, TOKEN_INFORMATION_CLASS what) {
    DWORD size = 0;
    ::GetTokenInformation(token, what, nullptr, 0, &size);
    if (size == 0) return nullptr;
    auto buffer = std::make_unique<unsigned char[]>(size);
    if (!::GetTokenInformation(token, what, buffer.get(), size, &size)) return nullptr;
    return buffer;
}

// Whether a named object that exists already belongs to this user: its owner
// is the user of this process, or the owner this user's new objects get.
bool OwnedByCurrentUser(HANDLE object) {
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR sd = nullptr;
    if (::GetSecurityInfo(object, SE_KERNEL_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr, nullptr, nullptr,
                          &sd) != ERROR_SUCCESS)
        return false;
    std::unique_ptr<void, LocalFreeDeleter> ownedSd(sd);
    HANDLE token = nullptr;
    if (!owner || !::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token)) return false;
    win::CHandle tokenOwner(token);
    const auto user = TokenInformation(token, TokenUser);
    const auto defaultOwner = TokenInformation(token, TokenOwner);
    return (user && ::EqualSid(owner, reinterpret_cast<TOKEN_USER*>(user.get())->User.Sid)) ||
           (defaultOwner && ::EqualSid(owner, reinterpret_cast<TOKEN_OWNER*>(defaultOwner.get())->Owner));
}

// Full access for the current user and SYSTEM, nobody else; not inherited
// from the session's defaults.
class CUserOnlyAttributes {
public:
    CUserOnlyAttributes() {
        const std::wstring sid = CurrentUserSid();
        if (sid.empty()) return;
        const std::wstring sddl = L"D:P(A;;GA;;;SY)(A;;GA;;;" + sid + L")";
        PSECURITY_DESCRIPTOR sd = nullptr;
        if (!::ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1, &sd, nullptr))
            return;
        descriptor_.reset(sd);
        attributes_.nLength = sizeof attributes_;
        attributes_.lpSecurityDescriptor = sd;
        attributes_.bInheritHandle = TRUE;
    }
    // Null when the descriptor could not be built: the objects are then not
    // created at all rather than created open to everyone.
    SECURITY_ATTRIBUTES* Get() { return descriptor_ ? &attributes_ : nullptr; }

private:
    std::unique_ptr<void, LocalFreeDeleter> descriptor_;
    SECURITY_ATTRIBUTES attributes_{};
};

}  // namespace

bool CopyToShared(HANDLE guard, void* sharedView, const SettingsBlock& block) {
    if (!sharedView || !Acquire(guard)) return false;
    std::memcpy(sharedView, &block, sizeof block);
    ::ReleaseMutex(guard);
    return true;
}

bool CopyFromShared(HANDLE guard, const void* sharedView, SettingsBlock& block) {
    if (!sharedView || !Acquire(guard)) return false;
    std::memcpy(&block, sharedView, sizeof block);
    ::ReleaseMutex(guard);
    return true;
}

CSharedBlock::CreateResult CSharedBlock::Create() {
    CUserOnlyAttributes security;
    if (!security.Get()) return CreateResult::Failed;
    guard_.Attach(::CreateMutexW(security.Get(), FALSE, kGuardMutexName));
    if (!guard_) return CreateResult::Failed;
    // Only one Monitor runs (its instance mutex sees to that), so objects
    // found here are left over from one that ended abnormally and are kept
    // alive by an Option still open. They are taken over when they are this
    // user's; anyone else's are refused.
    const bool guardFound = ::GetLastError() == ERROR_ALREADY_EXISTS;
    if (guardFound && !OwnedByCurrentUser(guard_.Get())) {
        guard_.Close();
        return CreateResult::GuardExists;
    }
    mapping_.Attach(::CreateFileMappingW(INVALID_HANDLE_VALUE, security.Get(), PAGE_READWRITE, 0,
                                         sizeof(SettingsBlock), kSharedBlockName));
    const bool mappingFound = mapping_ && ::GetLastError() == ERROR_ALREADY_EXISTS;
    if (mappingFound && !OwnedByCurrentUser(mapping_.Get())) {
        Close();
        return CreateResult::GuardExists;
    }
    if (mapping_)
        view_.Attach(::MapViewOfFile(mapping_.Get(), FILE_MAP_READ | FILE_MAP_WRITE, 0, 0, sizeof(SettingsBlock)));
    if (!view_) ::OutputDebugStringW(L"Could not map view of file.\n");
    return guardFound || mappingFound ? CreateResult::TakenOver : CreateResult::Created;
}

bool CSharedBlock::Open() {
    guard_.Attach(::OpenMutexW(SYNCHRONIZE | MUTEX_MODIFY_STATE, FALSE, kGuardMutexName));
    mapping_.Attach(::OpenFileMappingW(FILE_MAP_READ | FILE_MAP_WRITE, FALSE, kSharedBlockName));
    if (guard_ && mapping_)
        view_.Attach(::MapViewOfFile(mapping_.Get(), FILE_MAP_READ | FILE_MAP_WRITE, 0, 0, sizeof(SettingsBlock)));
    if (view_) return true;
    Close();
    return false;
}

void CSharedBlock::Close() {
    view_.Close();
    mapping_.Close();
    guard_.Close();
}

}  // namespace tamber
