/*
 * Orders texts with an ICU collator kept behind Impl, so users of the class need no ICU headers.
 * If ICU fails, at creation or in a comparison, Compare falls back to byte order.
 */
#include "engine/kits/TextCollator.h"

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/stringpiece.h>

namespace engine::kits {

struct TextCollator::Impl {
    std::unique_ptr<icu::Collator> collator;
};

TextCollator::TextCollator(const char* locale) : impl_(std::make_unique<Impl>()) {
    UErrorCode status = U_ZERO_ERROR;
    impl_->collator.reset(icu::Collator::createInstance(icu::Locale(locale), status));
    if (U_FAILURE(status)) impl_->collator.reset();
}

// Defined here, where Impl is complete, because unique_ptr must be able to delete it.
TextCollator::~TextCollator() = default;

int TextCollator::Compare(const std::string& a, const std::string& b) const {
    if (!impl_->collator) return a.compare(b);
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult result =
        impl_->collator->compareUTF8(icu::StringPiece(a), icu::StringPiece(b), status);
    if (U_FAILURE(status)) return a.compare(b);
    return result == UCOL_LESS ? -1 : result == UCOL_GREATER ? 1 : 0;
}

}  // namespace engine::kits
