// The firmware model's memory as a byte image, so that a virtual mouse keeps
// its profiles from one run to the next.
//
// Layout, version 1:
//   magic "TMFW", version byte,
//   probe support (0 answers, 1 silent), current profile, host mode,
//   per profile 0..4: the settings bytes in StoredSettings order, 15 button
//   entries of 3 bytes, 15 macro payloads, the OTG speed,
//   CRC-32 of everything before it, little-endian.
// A pending read request and injected faults belong to one session with the
// host and are not kept.
#include "devices/firmware/firmware_model.h"

#include <algorithm>

namespace tamber {

namespace {

constexpr std::array<std::uint8_t, 4> kMagic = {'T', 'M', 'F', 'W'};
constexpr std::uint8_t kVersion = 1;
// One list of the settings bytes serves both directions, so the order the
// image is written in is the order it is read back in.
template <class Settings, class Visit>
constexpr void ForEachSettingsByte(Settings& s, Visit&& visit) {
    visit(s.sensitivityX);
    visit(s.sensitivityY);
    visit(s.stageMask);
    for (auto& b : s.levelX) visit(b);
    for (auto& b : s.levelY) visit(b);
    visit(s.cpiStage);
    for (auto& b : s.indicators) visit(b);
    visit(s.indicationType);
    visit(s.pollingRate);
    visit(s.buttonConfiguration);
    visit(s.color1Type);
    visit(s.color2Type);
    visit(s.effectSwitch1);
    visit(s.effectSwitch2);
    visit(s.effectType1);
    visit(s.effectType2);
    visit(s.colour);
    visit(s.colour2);
    visit(s.colourOn);
    visit(s.colourChangeMode2);
    visit(s.profileIndicator);
    visit(s.colourChangeMode1);
}

// The same for a whole profile.
template <class Profile, class Visit>
constexpr void ForEachProfileByte(Profile& p, Visit&& visit) {
    ForEachSettingsByte(p.settings, visit);
    for (auto& entry : p.buttons) {
        visit(entry.code);
        visit(entry.param1);
        visit(entry.param2);
    }
    for (auto& payload : p.macros)
        for (auto& b : payload) visit(b);
    visit(p.otgSpeed);
}

constexpr int CountProfileBytes() {
    ProfileMemory p;
    int count = 0;
    ForEachProfileByte(p, [&](std::uint8_t&) { ++count; });
    return count;
}

// Every member of a profile's memory is a byte, so its size is its byte
// count: a field added to the memory but not to the lists above fails here.
static_assert(CountProfileBytes() == sizeof(ProfileMemory));

constexpr int kHeaderBytes = static_cast<int>(kMagic.size()) + 1 + 3;
constexpr int kChecksumBytes = 4;
constexpr int kImageBytes = kHeaderBytes + kProfileCount * CountProfileBytes() + kChecksumBytes;

// CRC-32 as in zip and PNG (reflected polynomial 0xEDB88320): a damaged or
// foreign file is told apart from a mouse whose bytes merely look odd, since
// every byte value is a valid mouse byte.
std::uint32_t Crc32(const std::uint8_t* data, std::size_t size) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit) crc = crc >> 1 ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

}  // namespace

std::vector<std::uint8_t> FirmwareModel::Encode(const Memory& m) {
    std::vector<std::uint8_t> image(kMagic.begin(), kMagic.end());
    image.reserve(kImageBytes);
    image.push_back(kVersion);
    image.push_back(m.probe == ProbeSupport::kAnswers ? 0 : 1);
    image.push_back(static_cast<std::uint8_t>(m.currentProfile));
    image.push_back(m.hostMode);
    for (const ProfileMemory& p : m.profiles) ForEachProfileByte(p, [&](std::uint8_t b) { image.push_back(b); });
    const std::uint32_t crc = Crc32(image.data(), image.size());
    for (int shift = 0; shift < 32; shift += 8) image.push_back(static_cast<std::uint8_t>(crc >> shift));
    return image;
}

std::optional<FirmwareModel::Memory> FirmwareModel::Decode(const std::vector<std::uint8_t>& image) {
    if (image.size() != static_cast<std::size_t>(kImageBytes)) return std::nullopt;
    if (!std::equal(kMagic.begin(), kMagic.end(), image.begin()) || image[kMagic.size()] != kVersion)
        return std::nullopt;
    const std::size_t body = image.size() - kChecksumBytes;
    std::uint32_t stored = 0;
    for (int i = 0; i < kChecksumBytes; ++i) stored |= static_cast<std::uint32_t>(image[body + i]) << (8 * i);
    if (stored != Crc32(image.data(), body)) return std::nullopt;

    std::size_t at = kMagic.size() + 1;
    const std::uint8_t probe = image[at++];
    const std::uint8_t current = image[at++];
    if (probe > 1 || current >= kProfileCount) return std::nullopt;
    Memory m;
    m.probe = probe == 0 ? ProbeSupport::kAnswers : ProbeSupport::kSilent;
    m.currentProfile = current;
    m.hostMode = image[at++];
    for (ProfileMemory& p : m.profiles) ForEachProfileByte(p, [&](std::uint8_t& b) { b = image[at++]; });
    return m;
}

}  // namespace tamber
