#pragma once
// Compares texts as people of a locale order them ("en_US": case and accents count after the
// letters, so "apple" < "Banana" < "cherry").
#include <memory>
#include <string>

namespace engine::kits {

class TextCollator {
public:
    explicit TextCollator(const char* locale = "en_US");
    ~TextCollator();
    TextCollator(const TextCollator&) = delete;
    TextCollator& operator=(const TextCollator&) = delete;

    // Negative, zero or positive as a comes before, with or after b (UTF-8 texts; a collator that
    // could not be made compares bytes).
    int Compare(const std::string& a, const std::string& b) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine::kits
