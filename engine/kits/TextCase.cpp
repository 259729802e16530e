/*
 * Upper-cases UTF-8 text with ICU by way of UTF-16: decode, map, encode. Each step runs twice,
 * first without a buffer to learn the length, then into a buffer of that size. If a writing pass
 * fails, the caller gets the input back unchanged.
 */
#include "engine/kits/TextCase.h"

#include <unicode/ustring.h>

#include <vector>

namespace engine::kits {

std::string TextCase::ToUpper(const std::string& text, const char* locale) {
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = 0;
    u_strFromUTF8WithSub(nullptr, 0, &length, text.data(), static_cast<int32_t>(text.size()), 0xFFFD, nullptr,
                         &status);
    std::vector<UChar> source(static_cast<size_t>(length) + 1);
    // Measuring without a buffer leaves an overflow error in status, and ICU functions do nothing
    // when handed a failed status, so it is reset before writing.
    status = U_ZERO_ERROR;
    u_strFromUTF8WithSub(source.data(), length, nullptr, text.data(), static_cast<int32_t>(text.size()),
                         0xFFFD, nullptr, &status);
    if (U_FAILURE(status)) return text;

    status = U_ZERO_ERROR;
    // Measured again because mapping can change the length.
    int32_t upperLength = u_strToUpper(nullptr, 0, source.data(), length, locale, &status);
    std::vector<UChar> upper(static_cast<size_t>(upperLength) + 1);
    status = U_ZERO_ERROR;
    u_strToUpper(upper.data(), upperLength, source.data(), length, locale, &status);
    if (U_FAILURE(status)) return text;

    status = U_ZERO_ERROR;
    int32_t outLength = 0;
    u_strToUTF8WithSub(nullptr, 0, &outLength, upper.data(), upperLength, 0xFFFD, nullptr, &status);
    std::string out(static_cast<size_t>(outLength), '\0');
    status = U_ZERO_ERROR;
    u_strToUTF8WithSub(out.data(), outLength, nullptr, upper.data(), upperLength, 0xFFFD, nullptr, &status);
    return U_SUCCESS(status) ? out : text;
}

}  // namespace engine::kits
