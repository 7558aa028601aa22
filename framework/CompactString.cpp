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

void CompactString::release() noexcept {
    if (apart()) delete longText();
    setInPlaceSize(0);
}

void CompactString::assignApart(std::string_view text) {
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
    // A short text over one apart: the text may be a part of the old one,
    // which goes only once the text is in place.
    std::string* old = longText();
    if (!text.empty()) std::memcpy(bytes_, text.data(), text.size());
    setInPlaceSize(text.size());
    delete old;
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

std::ostream& operator<<(std::ostream& out, const CompactString& text) { return out << text.view(); }

}  // namespace fw
