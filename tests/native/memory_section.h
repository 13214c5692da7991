// An INI section held in memory, for exercising the profile-file codec
// without the platform. Structures are kept as raw bytes: checksums are the
// platform's business and are tested under Wine.
#pragma once

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "common/profile_file.h"

namespace tamber::test {

class MemorySection final : public ProfileSection {
public:
    std::map<std::u16string, std::u16string, std::less<>> strings;
    std::map<std::u16string, std::vector<unsigned char>, std::less<>> structs;
    std::vector<std::u16string> writeOrder;

    std::u16string ReadString(std::u16string_view key) override {
        const auto it = strings.find(key);
        return it == strings.end() ? std::u16string() : it->second;
    }
    bool ReadStruct(std::u16string_view key, void* data, std::size_t size) override {
        const auto it = structs.find(key);
        if (it == structs.end() || it->second.size() != size) return false;
        std::memcpy(data, it->second.data(), size);
        return true;
    }
    void WriteString(std::u16string_view key, std::u16string_view value) override {
        writeOrder.emplace_back(key);
        strings[std::u16string(key)] = value;
    }
    void WriteStruct(std::u16string_view key, const void* data, std::size_t size) override {
        writeOrder.emplace_back(key);
        const auto* b = static_cast<const unsigned char*>(data);
        structs[std::u16string(key)].assign(b, b + size);
    }
};

}  // namespace tamber::test
