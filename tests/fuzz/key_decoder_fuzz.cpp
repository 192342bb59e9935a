// The key decoder on any bytes: the keys a sequence gives fed whole are the
// keys it gives fed one byte at a time (a key decoded from a prefix must be
// the key the whole input starts with), every complete decode consumes at
// least one byte and never more than it was given, and both hold with and
// without UTF-8.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/platform/key_decoder.h"
#include "fuzz_support.h"

namespace {

using vx::platform::DecodedKey;
using vx::platform::KeyDecoder;

// Decodes what is pending as the terminal input does while more may come,
// and, at the end, as it does once the wait for the rest has run out.
void drain(const KeyDecoder& decoder, std::string& pending, bool moreMayFollow, std::vector<std::uint16_t>& keys) {
    while (!pending.empty()) {
        DecodedKey key = decoder.decode(pending, moreMayFollow);
        if (!key.complete) {
            VX_FUZZ_CHECK(moreMayFollow);  // without more to come every byte is decided
            return;
        }
        VX_FUZZ_CHECK(key.length >= 1 && key.length <= pending.size());
        pending.erase(0, key.length);
        keys.push_back(key.code);
    }
}

std::vector<std::uint16_t> fedWhole(const KeyDecoder& decoder, std::string_view bytes) {
    std::vector<std::uint16_t> keys;
    std::string pending(bytes);
    drain(decoder, pending, true, keys);
    drain(decoder, pending, false, keys);
    return keys;
}

// Fed in pieces cut at the given positions, with no pause between them.
std::vector<std::uint16_t> fedInPieces(const KeyDecoder& decoder, std::string_view bytes, std::size_t step) {
    std::vector<std::uint16_t> keys;
    std::string pending;
    for (std::size_t at = 0; at < bytes.size(); at += step) {
        pending.append(bytes.substr(at, step));
        drain(decoder, pending, true, keys);
    }
    drain(decoder, pending, false, keys);
    return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 4096) return 0;
    static const KeyDecoder utf8Decoder(true);
    static const KeyDecoder latin1Decoder(false);
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (const KeyDecoder* decoder : {&utf8Decoder, &latin1Decoder}) {
        std::vector<std::uint16_t> whole = fedWhole(*decoder, bytes);
        VX_FUZZ_CHECK(whole.size() <= size);
        VX_FUZZ_CHECK(fedInPieces(*decoder, bytes, 1) == whole);
        VX_FUZZ_CHECK(fedInPieces(*decoder, bytes, 3) == whole);
        // Cut once at every position.
        for (std::size_t cut = 1; cut < size && size <= 256; ++cut) {
            std::vector<std::uint16_t> keys;
            std::string pending(bytes.substr(0, cut));
            drain(*decoder, pending, true, keys);
            pending.append(bytes.substr(cut));
            drain(*decoder, pending, true, keys);
            drain(*decoder, pending, false, keys);
            VX_FUZZ_CHECK(keys == whole);
        }
    }
    return 0;
}
