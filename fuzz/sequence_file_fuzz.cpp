// sequence.dat as it may come from disk: any bytes at all.
#include <string_view>

#include "fuzz/fuzz_answer.h"
#include "option/macros/sequence_file.h"

using namespace tamber;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const DecodedSequence decoded = DecodeSequenceFile({reinterpret_cast<const char*>(data), size});

    // The decoder returns at most kMaxMacros records, whatever count the file claims. A larger
    // claim is capped, and each record up to the cap is either returned or counted as skipped.
    const int count = std::min(decoded.claimed, kMaxMacros);
    fuzz::Require(decoded.claimed >= 0, "a negative count");
    fuzz::Require(static_cast<int>(decoded.records.size()) + decoded.skipped == count,
                  "records and skipped ones do not add up to the count");
    for (const MacroRecord& record : decoded.records) {
        fuzz::Require(record.EventCount >= 0 && record.EventCount <= kMaxMacroEvents, "an event count out of 0..40");
        const std::size_t length = FieldText(record.Name).size();
        fuzz::Require(length < static_cast<std::size_t>(kMacroNameChars), "a name without its terminator");
        // Every unit past the terminator must be zero. Without that, the byte-wise comparison of
        // re-read records below would depend on leftover text.
        for (std::size_t i = length; i < static_cast<std::size_t>(kMacroNameChars); ++i)
            fuzz::Require(record.Name[i] == 0, "a unit after the terminator");
    }

    // What was read is written and read again unchanged.
    CMacroLibrary library;
    // The records pass through a library and its encoder, so the round trip tests the writing side
    // as well as the reader.
    library.Assign(decoded.records);
    const DecodedSequence again = DecodeSequenceFile(EncodeSequenceFile(library));
    // The second reading may skip nothing and must give back as many records as the first one
    // returned.
    fuzz::Require(again.skipped == 0 && again.records.size() == decoded.records.size(), "a record lost on re-reading");
    for (std::size_t i = 0; i < again.records.size(); ++i)
        fuzz::Require(std::memcmp(&again.records[i], &decoded.records[i], sizeof(MacroRecord)) == 0,
                      "a record changed on re-reading");
    return 0;
}
