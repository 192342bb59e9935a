/*
 * Brings a field's bytes to stored letters in two stages: a quick pass that handles printable
 * ASCII alone, then a decoding pass for whatever that one refuses. Blanks are trimmed first, so
 * both stages work on the shortened text and error positions are moved back to the whole field
 * afterwards. The single-byte sets share one character lookup between folding and the conversion
 * to UTF-8 for messages.
 */
#include "tools/mkdb/text_encoding.h"

namespace vx::mkdb {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

// Most fields of most files are plain ASCII: folded in one pass, without
// decoding.
bool foldAscii(std::string_view text, FoldedText& result) {
    // On a false return the result is left partly filled, so the caller has to replace it.
    result.text.resize(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Where char is signed, bytes from 0x80 up are negative and caught by the first test;
        // where it is unsigned, the second catches them.
        if (c < 0x20 || c > 0x7E) {  // a control, DEL or a byte past ASCII (char may be signed)
            return false;
        }
        result.text[i] = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    return true;
}

char32_t singleByteCharacter(std::uint8_t byte, TextEncoding encoding) {
    if (encoding == TextEncoding::Latin1) {
        return latin1ToUnicode(byte);
    }
    // An undefined byte stands for the control of its value, which has no
    // folding either.
    return cp1252ToUnicode(byte).value_or(byte);
}

FoldedText foldSingleBytes(std::string_view text, TextEncoding encoding) {
    FoldedText result;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char32_t codePoint = singleByteCharacter(static_cast<std::uint8_t>(text[at]), encoding);
        const std::optional<std::string_view> folded = foldLatin(codePoint);
        if (!folded) {
            return {FoldedText::Outcome::Unfoldable, {}, codePoint, at, false};
        }
        // A folding is a text, not a single letter, so the result can differ in length from the
        // input.
        result.text += *folded;
    }
    return result;
}

// "ISO-8859-1" becomes "iso88591", so encodingNamed compares against one spelling per name.
std::string normalisedName(std::string_view name) {
    std::string key;
    for (char c : name) {
        if (c != '-' && c != '_' && c != ' ') key += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return key;
}

}  // namespace

std::optional<TextEncoding> encodingNamed(std::string_view name) {
    const std::string key = normalisedName(name);
    if (key == "utf8") return TextEncoding::Utf8;
    if (key == "latin1" || key == "iso88591") return TextEncoding::Latin1;
    if (key == "cp1252" || key == "windows1252") return TextEncoding::Cp1252;
    return std::nullopt;
}

FoldedText foldField(std::string_view bytes, TextEncoding encoding) {
    const std::string_view text = trimmed(bytes);
    FoldedText result;
    if (foldAscii(text, result)) {
        // The lengths differ when blanks were trimmed, the texts when a letter was raised to a
        // capital. A field of blanks alone gives an empty, changed result.
        result.changed = text.size() != bytes.size() || result.text != text;
        return result;
    }
    result = encoding == TextEncoding::Utf8 ? foldLatinUtf8(text) : foldSingleBytes(text, encoding);
    // Offsets count from the field's first byte, blanks included.
    result.offset += static_cast<std::size_t>(text.data() - bytes.data());
    result.changed = result.ok();  // a byte past ASCII was folded
    return result;
}

std::string toUtf8(std::string_view bytes, TextEncoding encoding) {
    std::string out;
    for (std::size_t at = 0; at < bytes.size();) {
        if (encoding != TextEncoding::Utf8) {
            appendUtf8(out, singleByteCharacter(static_cast<std::uint8_t>(bytes[at]), encoding));
            ++at;
            continue;
        }
        const Utf8Character character = decodeUtf8(bytes.substr(at));
        appendUtf8(out, character.length == 0 ? 0xFFFD : character.codePoint);
        // Length 0 means nothing could be decoded here; stepping over one byte keeps the loop
        // moving.
        at += character.length == 0 ? 1 : character.length;
    }
    return out;
}

}  // namespace vx::mkdb
