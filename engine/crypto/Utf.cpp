/*
 * Converts between UTF-8 and UTF-16 through ICU, and checks, measures and splits texts on top of
 * that. ConvertWith calls ICU twice, first for the length and then for the text, and the two
 * public conversions pass it their ICU call. Characters goes to UTF-16 to find the boundaries and
 * brings each piece back to UTF-8.
 */
#include "engine/crypto/Utf.h"

#include <unicode/ubrk.h>
#include <unicode/ustring.h>
#include <unicode/utypes.h>

#include <limits>
#include <memory>
#include <stdexcept>

namespace engine::crypto {
namespace {
constexpr UChar32 kReplacement = 0xFFFD;

int32_t CheckedLength(std::size_t size) {
    // A plain cast could turn a huge size negative, and ICU reads a length of -1 as "up to the
    // NUL".
    if (size > static_cast<std::size_t>(std::numeric_limits<int32_t>::max()))
        throw std::length_error("text too long for UTF conversion");
    return static_cast<int32_t>(size);
}

// Measures (destination null) or converts; the ICU calls share this two-pass shape.
template <typename Out, typename In, typename Convert>
Out ConvertWith(In input, Convert convert) {
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    // With no room to write, ICU reports an overflow and the needed length, so that status is the
    // expected one here. Empty text gives length 0 without a failure.
    convert(nullptr, 0, &length, input, &status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status))
        throw std::runtime_error(std::string("UTF conversion failed: ") + u_errorName(status));
    Out out(static_cast<std::size_t>(length), typename Out::value_type{});
    // ICU functions return at once when the status they are given is already a failure, so the
    // overflow has to be cleared.
    status = U_ZERO_ERROR;
    // The capacity leaves no room for a terminator; ICU reports that as a warning, which U_FAILURE
    // does not count.
    convert(out.data(), length, &length, input, &status);
    if (U_FAILURE(status))
        throw std::runtime_error(std::string("UTF conversion failed: ") + u_errorName(status));
    return out;
}
}  // namespace

std::u16string Utf::ToUtf16(std::string_view utf8) {
    int32_t size = CheckedLength(utf8.size());
    return ConvertWith<std::u16string>(utf8, [size](char16_t* dest, int32_t capacity, int32_t* length,
                                                    std::string_view in, UErrorCode* status) {
        u_strFromUTF8WithSub(reinterpret_cast<UChar*>(dest), capacity, length, in.data(), size, kReplacement,
                             nullptr, status);
    });
}

std::string Utf::ToUtf8(std::u16string_view utf16) {
    int32_t size = CheckedLength(utf16.size());
    return ConvertWith<std::string>(utf16, [size](char* dest, int32_t capacity, int32_t* length,
                                                  std::u16string_view in, UErrorCode* status) {
        u_strToUTF8WithSub(dest, capacity, length, reinterpret_cast<const UChar*>(in.data()), size,
                           kReplacement, nullptr, status);
    });
}

bool Utf::IsValidUtf8(std::string_view text) {
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    // Without a substitute character ICU refuses ill-formed input.
    u_strFromUTF8(nullptr, 0, &length, text.data(), CheckedLength(text.size()), &status);
    return status == U_BUFFER_OVERFLOW_ERROR || U_SUCCESS(status);
}

std::size_t Utf::Utf16Length(std::string_view utf8) {
    // An accented letter of two UTF-8 bytes counts 1, a character beyond U+FFFF of four bytes
    // counts 2.
    return ToUtf16(utf8).size();
}

std::vector<std::string> Utf::Characters(std::string_view utf8) {
    const std::u16string text = ToUtf16(utf8);
    UErrorCode status = U_ZERO_ERROR;
    // The iterator reads the text in place, so the string is declared first and outlives it.
    std::unique_ptr<UBreakIterator, void (*)(UBreakIterator*)> breaks(
        ubrk_open(UBRK_CHARACTER, "", reinterpret_cast<const UChar*>(text.data()), CheckedLength(text.size()),
                  &status),
        ubrk_close);
    if (U_FAILURE(status) || !breaks) return {};
    std::vector<std::string> characters;
    // Boundaries are UTF-16 offsets: "e", a combining accent and "x" give 0, 2, 3 and so two
    // characters.
    int32_t start = ubrk_first(breaks.get());
    for (int32_t end = ubrk_next(breaks.get()); end != UBRK_DONE; start = end, end = ubrk_next(breaks.get()))
        characters.push_back(ToUtf8(std::u16string_view(text).substr(static_cast<std::size_t>(start),
                                                                     static_cast<std::size_t>(end - start))));
    return characters;
}

}  // namespace engine::crypto
