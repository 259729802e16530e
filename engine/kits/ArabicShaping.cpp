/*
 * Prepares text with right-to-left letters for a renderer that draws characters strictly from left
 * to right. Shape converts UTF-8 to UTF-16 for ICU, joins the Arabic letters, reorders each line
 * into visual order and converts back. Joining comes first because it works on the logical order,
 * where a letter's neighbours are those it is read with. Text without such letters skips both
 * steps, and ICU errors are logged and answered with the text as far as it got.
 */
#include "engine/kits/ArabicShaping.h"

#include <unicode/ubidi.h>
#include <unicode/ushape.h>
#include <unicode/ustring.h>

#include <memory>
#include <optional>

#include "engine/core/Log.h"

namespace engine::kits {
namespace {
std::u16string FromUtf8(const std::string& text) {
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = 0;
    // The first pass has no buffer and only measures. Malformed bytes become U+FFFD instead of
    // failing the conversion.
    u_strFromUTF8WithSub(nullptr, 0, &length, text.data(), static_cast<int32_t>(text.size()), 0xFFFD, nullptr,
                         &status);
    std::u16string out(static_cast<size_t>(length), u'\0');
    // Measuring leaves a buffer overflow status, and ICU functions do nothing when entered with a
    // failure, so it must be reset before the second pass.
    status = U_ZERO_ERROR;
    u_strFromUTF8WithSub(reinterpret_cast<UChar*>(out.data()), length, nullptr, text.data(),
                         static_cast<int32_t>(text.size()), 0xFFFD, nullptr, &status);
    return U_SUCCESS(status) ? out : std::u16string();
}

std::string ToUtf8(const std::u16string& text) {
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = 0;
    auto* src = reinterpret_cast<const UChar*>(text.data());
    u_strToUTF8WithSub(nullptr, 0, &length, src, static_cast<int32_t>(text.size()), 0xFFFD, nullptr, &status);
    std::string out(static_cast<size_t>(length), '\0');
    status = U_ZERO_ERROR;
    u_strToUTF8WithSub(out.data(), length, nullptr, src, static_cast<int32_t>(text.size()), 0xFFFD, nullptr,
                       &status);
    // The buffer has no room for a terminator, which ICU reports as a warning only; U_SUCCESS
    // accepts that.
    return U_SUCCESS(status) ? out : std::string();
}

// Covers the Hebrew and Arabic blocks and their presentation forms, so text already shaped is
// recognised too.
bool HasRightToLeft(const std::u16string& text) {
    for (char16_t c : text)
        if ((c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFEFC)) return true;
    return false;
}

// Lets unique_ptr close the ICU object on each return path.
struct BidiDeleter {
    void operator()(UBiDi* bidi) const { ubidi_close(bidi); }
};

std::optional<std::u16string> VisualOrder(const std::u16string& line) {
    if (line.empty()) return line;
    std::unique_ptr<UBiDi, BidiDeleter> bidi(ubidi_open());
    UErrorCode status = U_ZERO_ERROR;
    // The line's base direction comes from its first strongly directional character, and is left
    // to right if it has none.
    ubidi_setPara(bidi.get(), reinterpret_cast<const UChar*>(line.data()), static_cast<int32_t>(line.size()),
                  UBIDI_DEFAULT_LTR, nullptr, &status);
    std::u16string visual(line.size(), u'\0');
    int32_t length = 0;
    // Mirroring swaps paired characters such as brackets in right-to-left runs, so they still
    // enclose their text after reordering.
    if (U_SUCCESS(status))
        length = ubidi_writeReordered(bidi.get(), reinterpret_cast<UChar*>(visual.data()),
                                      static_cast<int32_t>(visual.size()), UBIDI_DO_MIRRORING, &status);
    if (U_FAILURE(status)) {
        Log::Error(std::string("ArabicShaping.Shape: ") + u_errorName(status));
        return std::nullopt;
    }
    visual.resize(static_cast<size_t>(length));
    return visual;
}
}  // namespace

std::string ArabicShaping::Shape(const std::string& text) {
    std::u16string source = FromUtf8(text);
    if (!HasRightToLeft(source)) return ToUtf8(source);

    // Letters to their joined forms; lam-alef pairs shrink to one ligature.
    const uint32_t options =
        U_SHAPE_LETTERS_SHAPE | U_SHAPE_LENGTH_GROW_SHRINK | U_SHAPE_TEXT_DIRECTION_LOGICAL;
    UErrorCode status = U_ZERO_ERROR;
    const auto* src = reinterpret_cast<const UChar*>(source.data());
    const auto srcLength = static_cast<int32_t>(source.size());
    int32_t shapedLength = u_shapeArabic(src, srcLength, nullptr, 0, options, &status);
    // An overflow is the expected answer to a call without a buffer; other failures give back the
    // caller's text unchanged.
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) {
        Log::Error(std::string("ArabicShaping.Shape: ") + u_errorName(status));
        return text;
    }
    std::u16string shaped(static_cast<size_t>(shapedLength), u'\0');
    status = U_ZERO_ERROR;
    u_shapeArabic(src, srcLength, reinterpret_cast<UChar*>(shaped.data()), shapedLength, options, &status);
    if (U_FAILURE(status)) {
        Log::Error(std::string("ArabicShaping.Shape: ") + u_errorName(status));
        return text;
    }

    // Then into visual order, each line on its own.
    std::u16string visual;
    size_t begin = 0;
    for (;;) {
        size_t end = shaped.find(u'\n', begin);
        // For "ab\ncd" the pieces are "ab" and, from index 3, "cd". The newline stays out of the
        // reordering, so the lines keep their order from top to bottom.
        auto line = shaped.substr(begin, end == std::u16string::npos ? std::u16string::npos : end - begin);
        auto reordered = VisualOrder(line);
        // If one line fails, the whole text is returned joined but in logical order, not with some
        // lines reordered and others not.
        if (!reordered) return ToUtf8(shaped);
        visual += *reordered;
        if (end == std::u16string::npos) break;
        visual += u'\n';
        begin = end + 1;
    }
    return ToUtf8(visual);
}

}  // namespace engine::kits
