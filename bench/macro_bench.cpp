// Figures of the macro library, in a scratch application-data folder:
//   load and save of sequence.dat with 10, 100 and 1,000 macros
//   synchronise: 75 macro buttons against a library of 1,000 macros
// Each the median of several runs, in milliseconds.
#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "common/text_field.h"
#include "option/macros/sequence_store_win.h"

using namespace tamber;

namespace {

constexpr int kRuns = 15;
constexpr double kAimMs = 20.0;

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double MsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Full macros: every record 40 events, as the longest files hold them.
MacroRecord BenchMacro(int n) {
    MacroRecord record;
    std::memset(&record, 0, sizeof record);
    SetFieldText(record.Name, u"Macro " + DecimalText(n));
    record.RepeatCount = 1 + n % 255;
    record.EventCount = kMaxMacroEvents;
    for (int i = 0; i < kMaxMacroEvents; ++i)
        record.Events[i] = {static_cast<std::uint8_t>(4 + i % 30), static_cast<std::uint8_t>(1 + i % 2),
                            static_cast<std::uint16_t>(10 * i)};
    return record;
}

std::vector<MacroRecord> BenchMacros(int count) {
    std::vector<MacroRecord> records;
    for (int n = 0; n < count; ++n) records.push_back(BenchMacro(n));
    return records;
}

void RemoveTree(const std::wstring& folder) {
    std::wstring from = folder;
    from.push_back(L'\0');
    SHFILEOPSTRUCTW op{};
    op.wFunc = FO_DELETE;
    op.pFrom = from.c_str();
    op.fFlags = FOF_NO_UI;
    ::SHFileOperationW(&op);
}

void FileFigures(const std::wstring& appData, int count) {
    CSequenceStore store(appData);
    CMacroLibrary library;
    store.Load(library);
    library.Assign(BenchMacros(count));

    std::vector<double> save, load;
    for (int i = 0; i < kRuns; ++i) {
        const auto start = std::chrono::steady_clock::now();
        store.Save(library);
        save.push_back(MsSince(start));
    }
    for (int i = 0; i < kRuns; ++i) {
        CSequenceStore session(appData);
        CMacroLibrary loaded;
        const auto start = std::chrono::steady_clock::now();
        session.Load(loaded);
        load.push_back(MsSince(start));
        if (loaded.Count() != count) std::printf("  (loaded %d of %d macros)\n", loaded.Count(), count);
    }
    std::printf("sequence.dat save, %4d macros: %6.2f ms (median of %d; aim: under %.0f ms)\n", count, Median(save),
                kRuns, kAimMs);
    std::printf("sequence.dat load, %4d macros: %6.2f ms (median of %d; aim: under %.0f ms)\n", count, Median(load),
                kRuns, kAimMs);
}

// The slow case: every one of the 75 slots is a macro the library holds
// near its end, with one delay changed, so each search walks nearly the
// whole list and each slot's events are copied in.
void SynchroniseFigure() {
    const std::vector<MacroRecord> records = BenchMacros(kMaxMacros);
    auto block = std::make_unique<SettingsBlock>();
    std::memset(block.get(), 0, sizeof *block);
    ClearBlock(*block);
    DefaultFillAll(*block);
    int n = kMaxMacros - kProfileCount * kSlotCount;
    for (ProfileRecord& profile : block->Profiles)
        for (ButtonSlot& slot : profile.MacroKeyInfo) {
            MacroRecord changed = records[static_cast<std::size_t>(n++)];
            changed.Events[20].Delay += 200;
            CopyMacroToSlot(changed, slot);
        }

    std::vector<double> sync;
    int updated = 0;
    for (int i = 0; i < kRuns; ++i) {
        CMacroLibrary library;
        library.Assign(records);
        const auto start = std::chrono::steady_clock::now();
        updated = library.Synchronise(*block).updated;
        sync.push_back(MsSince(start));
    }
    std::printf("synchronise, 75 slots against %d macros: %6.2f ms (median of %d; aim: under %.0f ms; %d updated)\n",
                kMaxMacros, Median(sync), kRuns, kAimMs, updated);
}

}  // namespace

int main() {
    wchar_t temp[MAX_PATH + 1] = {};
    ::GetTempPathW(MAX_PATH, temp);
    const std::wstring appData =
        std::wstring(temp) + L"tamber_macro_bench_" + std::to_wstring(::GetCurrentProcessId());
    ::CreateDirectoryW(appData.c_str(), nullptr);
    for (int count : {10, 100, 1000}) FileFigures(appData, count);
    SynchroniseFigure();
    RemoveTree(appData);
    return 0;
}
