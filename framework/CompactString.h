#pragma once
// A text in 16 bytes, where a std::string takes 32.  The elements of a plan
// keep many texts, nearly all of them short codes and labels ("DR SM", "2a",
// "SM"), and a loaded unit holds hundreds of thousands of elements: so up to
// 15 bytes are kept in place and only a longer text takes a string of its
// own.  It stands in for std::string as a stored field: it reads as a
// std::string_view, converts to a std::string, compares with any text, and
// c_str() needs no copy.
#include <compare>
#include <cstddef>
#include <cstring>
#include <iosfwd>
#include <string>
#include <string_view>

namespace fw {

class CompactString {
public:
    CompactString() noexcept { setInPlaceSize(0); }
    // Implicit, as a std::string field takes any text.
    CompactString(std::string_view text) : CompactString() { assign(text); }      // NOLINT
    CompactString(const std::string& text) : CompactString(std::string_view(text)) {}  // NOLINT
    CompactString(const char* text) : CompactString(std::string_view(text)) {}   // NOLINT
    CompactString(const CompactString& other) : CompactString(other.view()) {}
    CompactString(CompactString&& other) noexcept;
    ~CompactString() {
        if (apart()) delete longText();
    }

    CompactString& operator=(const CompactString& other) {
        assign(other.view());
        return *this;
    }
    CompactString& operator=(CompactString&& other) noexcept;
    CompactString& operator=(std::string_view text) {
        assign(text);
        return *this;
    }
    CompactString& operator=(const std::string& text) { return *this = std::string_view(text); }
    CompactString& operator=(const char* text) { return *this = std::string_view(text); }
    // Appends the text (which may be a part of this one).
    CompactString& operator+=(std::string_view text);

    // The text may be a part of this one.
    void assign(std::string_view text) {
        if (text.size() <= kInPlace && !apart()) {
            // memmove copes with a part of this text; an empty view may have
            // no data at all, which memmove may not be given.
            if (!text.empty()) std::memmove(bytes_, text.data(), text.size());
            setInPlaceSize(text.size());
            return;
        }
        assignApart(text);
    }
    void clear() noexcept { assign({}); }

    std::string_view view() const noexcept {
        if (apart()) return *longText();
        return {bytes_, inPlaceSize()};
    }
    operator std::string_view() const noexcept { return view(); }  // NOLINT: implicit on purpose
    std::string str() const { return std::string(view()); }
    operator std::string() const { return str(); }  // NOLINT: implicit on purpose
    // Ends with a zero byte, in place as apart.
    const char* c_str() const noexcept { return apart() ? longText()->c_str() : bytes_; }
    const char* data() const noexcept { return c_str(); }
    std::size_t size() const noexcept { return apart() ? longText()->size() : inPlaceSize(); }
    std::size_t length() const noexcept { return size(); }
    bool empty() const noexcept { return size() == 0; }
    char operator[](std::size_t i) const noexcept { return c_str()[i]; }
    char front() const noexcept { return c_str()[0]; }
    char back() const noexcept { return c_str()[size() - 1]; }

    friend bool operator==(const CompactString& a, const CompactString& b) noexcept { return a.view() == b.view(); }
    friend bool operator==(const CompactString& a, std::string_view b) noexcept { return a.view() == b; }
    friend bool operator==(const CompactString& a, const std::string& b) noexcept { return a.view() == b; }
    friend bool operator==(const CompactString& a, const char* b) noexcept { return a.view() == b; }
    friend std::strong_ordering operator<=>(const CompactString& a, const CompactString& b) noexcept {
        return a.view() <=> b.view();
    }
    friend std::strong_ordering operator<=>(const CompactString& a, std::string_view b) noexcept {
        return a.view() <=> b;
    }
    friend std::strong_ordering operator<=>(const CompactString& a, const std::string& b) noexcept {
        return a.view() <=> std::string_view(b);
    }
    friend std::strong_ordering operator<=>(const CompactString& a, const char* b) noexcept {
        return a.view() <=> std::string_view(b);
    }
    friend std::string operator+(const CompactString& a, std::string_view b) { return a.str().append(b); }
    friend std::string operator+(const CompactString& a, const std::string& b) { return a.str().append(b); }
    friend std::string operator+(const CompactString& a, const char* b) { return a.str().append(b); }
    friend std::string operator+(const CompactString& a, char b) { return a.str() + b; }
    friend std::string operator+(std::string_view a, const CompactString& b) { return std::string(a).append(b.view()); }
    friend std::string operator+(const std::string& a, const CompactString& b) { return std::string(a).append(b.view()); }
    friend std::string operator+(std::string&& a, const CompactString& b) { return std::move(a.append(b.view())); }
    friend std::string operator+(const char* a, const CompactString& b) { return std::string(a).append(b.view()); }
    friend std::string operator+(char a, const CompactString& b) { return a + b.str(); }
    friend std::string operator+(const CompactString& a, const CompactString& b) { return a.str().append(b.view()); }

private:
    static constexpr std::size_t kInPlace = 15;
    // The last byte: 15 minus the length of a text in place (so a text of 15
    // bytes ends with the zero byte a shorter one has after it), or kApart
    // when the first eight bytes hold the address of a string of its own.
    static constexpr unsigned char kApart = 0xFF;
    bool apart() const noexcept { return static_cast<unsigned char>(bytes_[kInPlace]) == kApart; }
    std::string* longText() const noexcept {
        std::string* text = nullptr;
        std::memcpy(&text, bytes_, sizeof text);
        return text;
    }
    std::size_t inPlaceSize() const noexcept { return kInPlace - static_cast<unsigned char>(bytes_[kInPlace]); }
    void setInPlaceSize(std::size_t size) noexcept {
        bytes_[size] = 0;
        bytes_[kInPlace] = static_cast<char>(kInPlace - size);
    }
    void release() noexcept;
    // assign for a text longer than the room in place, or over a text apart.
    void assignApart(std::string_view text);

    alignas(std::string*) char bytes_[16];
};

std::ostream& operator<<(std::ostream& out, const CompactString& text);

}  // namespace fw
