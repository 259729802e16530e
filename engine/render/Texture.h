#pragma once
// Base of the pictures materials and images use. Headless: the pixels live on the CPU, and a GPU
// front end uploads them when `revision` changes.
#include <cstdint>
#include <string>

namespace engine {

class Texture {
public:
    virtual ~Texture() = default;

    const std::string& name() const { return name_; }
    void SetName(std::string value) { name_ = std::move(value); }
    int width() const { return width_; }
    int height() const { return height_; }
    // Raised each time the pixels are handed over with Apply (or recreated).
    std::uint64_t revision() const { return revision_; }

protected:
    Texture(int width, int height);
    void Resize(int width, int height);
    void BumpRevision() { ++revision_; }

private:
    std::string name_;
    int width_ = 0;
    int height_ = 0;
    std::uint64_t revision_ = 0;
};

}  // namespace engine
