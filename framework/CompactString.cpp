#include "framework/CompactString.h"

#include <cstring>
#include <ostream>
#include <utility>

namespace fw {

static_assert(sizeof(CompactString) == 16);

CompactString::CompactString(CompactString&& other) noexcept {
    std::memcpy(bytes_, other.bytes_, sizeof bytes_);
    other.setInPlaceSize(0);
}

CompactString& CompactString::operator=(CompactString&& other) noexcept {
    if (this != &other) {
        release();
        std::memcpy(bytes_, other.bytes_, sizeof bytes_);
        other.setInPlaceSize(0);
    }
    return *this;
}

std::string* CompactString::longText() const noexcept {
    std::string* text = nullptr;
    std::memcpy(&text, bytes_, sizeof text);
    return text;
}

void CompactString::release() noexcept {
    if (apart()) delete longText();
    setInPlaceSize(0);
}

void CompactString::assign(std::string_view text) {
    if (text.size() > kInPlace) {
        if (apart()) {
            longText()->assign(text);  // assign copes with a part of the string itself
            return;
        }
        auto* own = new std::string(text);  // copied before the bytes in place are overwritten
        std::memcpy(bytes_, &own, sizeof own);
        bytes_[kInPlace] = static_cast<char>(kApart);
        return;
    }
    char copy[kInPlace];
    // An empty view may have no data at all (clear() assigns one), and
    // memcpy may not be given a null pointer even for no bytes.
    if (!text.empty()) std::memcpy(copy, text.data(), text.size());  // before release: the text may be a part of this one
    release();
    std::memcpy(bytes_, copy, text.size());
    setInPlaceSize(text.size());
}

CompactString& CompactString::operator+=(std::string_view text) {
    if (apart()) {
        longText()->append(text);
        return *this;
    }
    std::string whole(view());
    whole.append(text);
    assign(whole);
    return *this;
}

std::string_view CompactString::view() const noexcept {
    if (apart()) return *longText();
    return {bytes_, kInPlace - static_cast<unsigned char>(bytes_[kInPlace])};
}

const char* CompactString::c_str() const noexcept { return apart() ? longText()->c_str() : bytes_; }

std::size_t CompactString::size() const noexcept {
    return apart() ? longText()->size() : kInPlace - static_cast<unsigned char>(bytes_[kInPlace]);
}

std::ostream& operator<<(std::ostream& out, const CompactString& text) { return out << text.view(); }

}  // namespace fw
