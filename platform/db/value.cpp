/*
 * Converts values between their raw form, the checked form a field stores and the text shown to
 * the user, with dates held as ISO text. toFieldValue is the way in: it picks a parser by field
 * type and ends in one stored representation, or raises DbError through badValue. fieldText is the
 * way out: it parses the held ISO text again and passes it to the regional formatters. The date
 * and clock parsers answer nullopt instead of throwing, so a caller can try one form after another
 * before giving up. Nothing is remembered between calls.
 */
#include "platform/db/value.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/fs/fs.h"
#include "platform/text/text.h"

namespace platform::db {

namespace {

// Bytes outside a-z pass through unchanged, so UTF-8 sequences stay intact and the result does not
// depend on the locale.
char asciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Takes exactly n digits; a text that is too short, a sign or a blank gives -1, which no digits
// can produce. digits("2024-03-05", 5, 2) gives 3.
int digits(std::string_view s, std::size_t pos, std::size_t n) {
    if (pos + n > s.size()) return -1;
    int v = 0;
    for (std::size_t i = pos; i < pos + n; ++i) {
        if (s[i] < '0' || s[i] > '9') return -1;
        v = v * 10 + (s[i] - '0');
    }
    return v;
}

// "h:mm", "h:mm:ss", "h:mm:ss.zzz" (hours of one or two digits).
std::optional<text::DateTime> parseClock(std::string_view s) {
    std::size_t i = 0;
    // Advances the shared cursor i past at most maxDigits digits and leaves it on the first
    // character not taken; -1 means there was no digit. From "123" with a limit of 2 it takes 12,
    // and the "3" left over then fails the caller's test for ":".
    auto number = [&](int maxDigits) -> int {
        int v = 0, n = 0;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9' && n < maxDigits) {
            v = v * 10 + (s[i] - '0');
            ++i;
            ++n;
        }
        return n == 0 ? -1 : v;
    };
    while (i < s.size() && s[i] == ' ') ++i;
    text::DateTime t;
    t.hour = number(2);
    // An hour alone is not a time: "12" is refused, "12:30" is the shortest form.
    if (t.hour < 0 || i >= s.size() || s[i] != ':') return std::nullopt;
    ++i;
    t.minute = number(2);
    if (t.minute < 0) return std::nullopt;
    if (i < s.size() && s[i] == ':') {
        ++i;
        t.second = number(2);
        if (t.second < 0) return std::nullopt;
        if (i < s.size() && (s[i] == '.' || s[i] == ',')) {
            ++i;
            int ms = number(3);
            if (ms < 0) return std::nullopt;
            t.millisecond = ms;
        }
    }
    while (i < s.size() && s[i] == ' ') ++i;
    // Leftover characters reject the whole text instead of being cut off: "12:30:15.1234" leaves
    // "4" here and fails.
    if (i != s.size()) return std::nullopt;
    // Two digits can reach 99, so the ranges need their own test; 24:00 and a 60th second are
    // refused.
    if (t.hour > 23 || t.minute > 59 || t.second > 59) return std::nullopt;
    return t;
}

// The whole part of the serial is the day, the rest the time of day: a fraction of 0.5 is 43200000
// ms, 12:00. floor keeps that fraction from going below zero for negative serials too.
text::DateTime fromSerial(double serial) {
    text::DateTime t;
    double day = std::floor(serial);
    t.date = text::serialToDate(day);
    auto ms = static_cast<std::int64_t>(std::llround((serial - day) * 86400000.0));
    // A fraction just under 1 can round up to a full day, which would give hour 24, a value
    // parseClock refuses. It is held at 23:59:59.999 of the same day.
    if (ms >= 86400000) ms = 86399999;
    t.hour = static_cast<int>(ms / 3600000);
    t.minute = static_cast<int>(ms / 60000 % 60);
    t.second = static_cast<int>(ms / 1000 % 60);
    t.millisecond = static_cast<int>(ms % 1000);
    return t;
}

// "d.m.yyyy[ h:mm[:ss]]" or ISO.
std::optional<text::DateTime> parseAnyTimestamp(std::string_view s) {
    // ISO is tried first because its dashes stand at fixed places. Otherwise the text is split at
    // its first blank: "5.3.2024 7:30" becomes "5.3.2024" and "7:30".
    if (auto iso = parseIsoDateTime(s)) return iso;
    std::string t = text::trim(s);
    auto blank = t.find(' ');
    std::string datePart = blank == std::string::npos ? t : t.substr(0, blank);
    auto d = text::textToDate(datePart);
    if (!d) return std::nullopt;
    text::DateTime r;
    r.date = *d;
    if (blank != std::string::npos) {
        // parseClock skips leading blanks, so several blanks between date and time do no harm. A
        // bad time rejects the whole text; the date is not kept alone.
        auto c = parseClock(std::string_view(t).substr(blank + 1));
        if (!c) return std::nullopt;
        r.hour = c->hour;
        r.minute = c->minute;
        r.second = c->second;
        r.millisecond = c->millisecond;
    }
    return r;
}

// Since it does not return, a case of toFieldValue may end in this call without running into the
// next case, and an optional tested just before may be read after it.
[[noreturn]] void badValue(const Value& v, const FieldDef& def, std::string_view where,
                           const char* what) {
    std::string shown = v.text();
    if (shown.size() > 60) shown = text::substr(shown, 0, 60) + "…";
    throw DbError(std::string(where) + ": hodnota \"" + shown + "\" pole " + def.name + " není " +
                  what + ".");
}

}  // namespace

// --- Value -------------------------------------------------------------------------

Value Value::date(const text::Date& d) { return d.valid() ? Value(isoDate(d)) : Value(); }
// Reads the clock fields alone; the date part of t is neither checked nor kept.
Value Value::time(const text::DateTime& t) { return Value(isoTime(t)); }
Value Value::timestamp(const text::DateTime& t) {
    return t.date.valid() ? Value(isoTimestamp(t)) : Value();
}

std::int64_t Value::integer() const {
    switch (kind()) {
        case Kind::Null: return 0;
        case Kind::Integer: return std::get<std::int64_t>(v_);
        case Kind::Float: {
            double d = std::get<double>(v_);
            if (!std::isfinite(d)) return 0;
            // Rounding comes before the range test, so the cast gets the very number that was
            // tested.
            d = text::roundHalfEven(d);
            // A 64-bit integer ends near 9.22e18 and casting a double beyond that is undefined in
            // C++. The bound lies a little inside, and larger numbers read as 0.
            if (d >= 9.2e18 || d <= -9.2e18) return 0;
            return static_cast<std::int64_t>(d);
        }
        case Kind::Text: {
            const auto& s = std::get<std::string>(v_);
            if (auto i = text::textToInt(s)) return *i;
            // Goes through a temporary Float value to share its rounding and range test; the
            // recursion is one level deep.
            if (auto f = text::textToFloat(s)) return Value(*f).integer();
            return 0;
        }
    }
    return 0;
}

double Value::real() const {
    switch (kind()) {
        case Kind::Null: return 0;
        // A double is exact for whole numbers up to 2^53; larger ones may lose their last digits.
        case Kind::Integer: return static_cast<double>(std::get<std::int64_t>(v_));
        case Kind::Float: return std::get<double>(v_);
        case Kind::Text: {
            if (auto f = text::textToFloat(std::get<std::string>(v_))) return *f;
            return 0;
        }
    }
    return 0;
}

std::string Value::text() const {
    switch (kind()) {
        case Kind::Null: return {};
        case Kind::Integer: return std::to_string(std::get<std::int64_t>(v_));
        case Kind::Float: {
            char buf[40];
            // Fifteen significant digits hide binary noise: 0.1 + 0.2 comes out as 0.3. With sign,
            // point and exponent the text stays well within the buffer.
            std::snprintf(buf, sizeof buf, "%.15g", std::get<double>(v_));
            return buf;
        }
        case Kind::Text: return std::get<std::string>(v_);
    }
    return {};
}

// --- Field types -------------------------------------------------------------------

char fieldTypeCode(FieldType t) {
    // The letters must stay in step with fieldTypeFromCode, which reads them back. With no default
    // label a compiler can warn about a type added to the enum and left out here; it would come
    // out as 'A'.
    switch (t) {
        case FieldType::Alpha: return 'A';
        case FieldType::Short: return 'S';
        case FieldType::Integer: return 'I';
        case FieldType::Float: return 'N';
        case FieldType::Money: return '$';
        case FieldType::Logical: return 'L';
        case FieldType::Date: return 'D';
        case FieldType::Time: return 'T';
        case FieldType::Timestamp: return '@';
        case FieldType::Memo: return 'M';
        case FieldType::AutoInc: return '+';
    }
    return 'A';
}

std::optional<FieldType> fieldTypeFromCode(char code) {
    // Small letters are accepted too, while '$', '@' and '+' pass the folding unchanged. An
    // unknown code is the caller's to handle.
    switch (asciiUpper(code)) {
        case 'A': return FieldType::Alpha;
        case 'S': return FieldType::Short;
        case 'I': return FieldType::Integer;
        case 'N': return FieldType::Float;
        case '$': return FieldType::Money;
        case 'L': return FieldType::Logical;
        case 'D': return FieldType::Date;
        case 'T': return FieldType::Time;
        case '@': return FieldType::Timestamp;
        case 'M': return FieldType::Memo;
        case '+': return FieldType::AutoInc;
        default: return std::nullopt;
    }
}

const char* fieldTypeName(FieldType t) {
    switch (t) {
        case FieldType::Alpha: return "alpha";
        case FieldType::Short: return "short";
        case FieldType::Integer: return "long integer";
        case FieldType::Float: return "number";
        case FieldType::Money: return "money";
        case FieldType::Logical: return "logical";
        case FieldType::Date: return "date";
        case FieldType::Time: return "time";
        case FieldType::Timestamp: return "timestamp";
        case FieldType::Memo: return "memo";
        case FieldType::AutoInc: return "autoincrement";
    }
    return "?";
}

bool isTextType(FieldType t) { return t == FieldType::Alpha || t == FieldType::Memo; }
// Logical is not counted, although its values are stored as the integers 1 and 0.
bool isIntegerType(FieldType t) {
    return t == FieldType::Short || t == FieldType::Integer || t == FieldType::AutoInc;
}

// The first match wins when a name repeats. The pointer leads into `fields` and is good until that
// vector is changed; null means no such field.
const FieldDef* TableDef::field(std::string_view name) const {
    for (const auto& f : fields)
        if (sameName(f.name, name)) return &f;
    return nullptr;
}

// The views share the caller's characters, so the text behind `list` must outlive the result; a
// temporary string would leave them dangling. "A; ;B" gives two names.
std::vector<std::string_view> splitFieldListViews(std::string_view list) {
    std::vector<std::string_view> out;
    forEachFieldName(list, [&](std::string_view name) { out.push_back(name); });
    return out;
}

// Copies the pieces, so the result does not depend on how long `list` lives.
std::vector<std::string> splitFieldList(std::string_view list) {
    const std::vector<std::string_view> pieces = splitFieldListViews(list);
    return {pieces.begin(), pieces.end()};
}

// Accented letters are compared byte by byte and so match only in the same case: "č" and "Č" are
// different names.
bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (asciiUpper(a[i]) != asciiUpper(b[i])) return false;
    return true;
}

// Uses the same folding as sameName: two names are the same there exactly when their results here
// are equal, which makes this fit for map keys.
std::string upperName(std::string_view name) {
    std::string s(name);
    for (auto& c : s) c = asciiUpper(c);
    return s;
}

// --- Dates -------------------------------------------------------------------------

std::optional<text::Date> parseIsoDate(std::string_view s) {
    // The length is tested first, so the fixed positions read here and below exist.
    if (s.size() < 10 || s[4] != '-' || s[7] != '-') return std::nullopt;
    text::Date d{digits(s, 0, 4), digits(s, 5, 2), digits(s, 8, 2)};
    // digits marks a malformed part with -1, which is sorted out before valid() judges the date as
    // a whole.
    if (d.year < 0 || d.month < 0 || d.day < 0 || !d.valid()) return std::nullopt;
    // A longer text must part from the date with a blank or "T", so "2024-03-051" is refused. What
    // follows the separator is left to parseIsoDateTime.
    if (s.size() > 10 && s[10] != ' ' && s[10] != 'T') return std::nullopt;
    return d;
}

std::optional<text::DateTime> parseIsoDateTime(std::string_view s) {
    auto d = parseIsoDate(s);
    if (!d) return std::nullopt;
    text::DateTime t;
    t.date = *d;
    // Position 11 lies just behind the separator. "2024-03-05 " with nothing after it hands
    // parseClock an empty text and is refused, while the bare date is accepted.
    if (s.size() > 10) {
        auto c = parseClock(s.substr(11));
        if (!c) return std::nullopt;
        t.hour = c->hour;
        t.minute = c->minute;
        t.second = c->second;
        t.millisecond = c->millisecond;
    }
    return t;
}

std::string isoDate(const text::Date& d) {
    char buf[32];
    // Leading zeros keep the parts at the places parseIsoDate expects, and make texts with
    // four-digit years sort in date order.
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year, d.month, d.day);
    return buf;
}

std::string isoTime(const text::DateTime& t) {
    char buf[32];
    // Milliseconds are written only when not zero, so a whole second has a single form. Values
    // compare by their text, and "12:30:00" would not equal "12:30:00.000".
    if (t.millisecond)
        std::snprintf(buf, sizeof buf, "%02d:%02d:%02d.%03d", t.hour, t.minute, t.second,
                      t.millisecond);
    else
        std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", t.hour, t.minute, t.second);
    return buf;
}

std::string isoTimestamp(const text::DateTime& t) { return isoDate(t.date) + " " + isoTime(t); }

std::filesystem::path nativePath(std::string_view path, const std::filesystem::path& base) {
    // Callers working with tables then have a single error type to catch for a path that cannot be
    // mapped.
    try {
        return fs::toNative(path, base);
    } catch (const fs::PathError& e) {
        throw DbError(e.what());
    }
}

// --- Field conversions -------------------------------------------------------------

Value toFieldValue(const Value& v, const FieldDef& def, std::string_view where) {
    // Null passes for every type; `required` is not looked at here.
    if (v.isNull()) return {};
    if (v.isText() && v.textPtr()->empty()) return {};
    switch (def.type) {
        case FieldType::Alpha:
        case FieldType::Memo: {
            // A real goes through the regional formatter, as in fieldText, so a number put into a
            // text field reads as it does when shown.
            std::string s = v.kind() == Value::Kind::Float ? text::floatToText(v.real()) : v.text();
            if (s.empty()) return {};
            // A text of no more bytes than the width has no more characters
            // either; only a longer one is counted.
            if (def.type == FieldType::Alpha && def.size > 0 && s.size() > static_cast<std::size_t>(def.size)) {
                // Width counts characters, not bytes: "čšžř" takes 8 bytes, so with a width of 4
                // it is counted, found to be 4 long and accepted.
                auto n = text::length(s);
                if (n > static_cast<std::size_t>(def.size))
                    throw DbError(std::string(where) + ": hodnota pole " + def.name + " má " +
                                  std::to_string(n) + " znaků, pole jich pojme nejvýše " +
                                  std::to_string(def.size) + ".");
            }
            return Value(std::move(s));
        }
        case FieldType::Short:
        case FieldType::Integer:
        case FieldType::AutoInc: {
            std::int64_t i = 0;
            if (v.kind() == Value::Kind::Integer) {
                i = v.integer();
            } else if (v.kind() == Value::Kind::Float) {
                // Must come before integer(), which would turn such a number into 0 without a
                // word.
                if (!std::isfinite(v.real()) || std::fabs(v.real()) > 9.2e18)
                    badValue(v, def, where, "celé číslo");
                i = v.integer();
            } else {
                auto s = text::trim(*v.textPtr());
                if (s.empty()) return {};
                // Text that is no plain integer still passes when its value is whole. A text with
                // a fraction such as "5,5" fails the floor test and is refused, whereas the number
                // 5.5 is rounded.
                if (auto p = text::textToInt(s)) {
                    i = *p;
                } else if (auto f = text::textToFloat(s); f && *f == std::floor(*f) &&
                                                          std::fabs(*f) < 9.2e18) {
                    i = static_cast<std::int64_t>(*f);
                } else {
                    badValue(v, def, where, "celé číslo");
                }
            }
            // Tested after the branches have met, so numbers and texts face the same limits: 40000
            // suits a long integer but not a short one.
            if (def.type == FieldType::Short && (i < -32768 || i > 32767))
                badValue(v, def, where, "krátké celé číslo (-32768 až 32767)");
            // Local long integers are 32-bit; dBase numbers carry their own width.
            if (def.type != FieldType::Short && def.size == 0 && (i < INT32_MIN || i > INT32_MAX))
                badValue(v, def, where, "celé číslo v rozsahu pole");
            return Value(static_cast<long long>(i));
        }
        case FieldType::Float:
        case FieldType::Money: {
            // Whole numbers are turned into reals so that the field holds one kind: an Integer 5
            // and a Float 5 are unequal as values.
            if (v.isNumber()) return Value(v.real());
            auto f = text::textToFloat(text::trim(*v.textPtr()));
            if (!f) badValue(v, def, where, "číslo");
            return Value(*f);
        }
        case FieldType::Logical: {
            // Stored as the integer 1 or 0; a number other than zero counts as true.
            if (v.isNumber()) return Value(v.real() != 0);
            auto s = upperName(text::trim(*v.textPtr()));
            if (s == "TRUE" || s == "T" || s == "1" || s == "ANO" || s == "A" || s == "Y" ||
                s == "YES")
                return Value(true);
            if (s == "FALSE" || s == "F" || s == "0" || s == "NE" || s == "N" || s == "NO")
                return Value(false);
            badValue(v, def, where, "logická hodnota");
        }
        case FieldType::Date: {
            // floor drops the time of day, so 45356.75 and 45356 give the same date.
            if (v.isNumber()) return Value(isoDate(text::serialToDate(std::floor(v.real()))));
            const auto& s = *v.textPtr();
            // The date is written out anew, so a time that came with it is dropped and one form is
            // stored whatever the input looked like.
            if (auto d = parseIsoDate(s)) return Value(isoDate(*d));
            if (auto t = parseAnyTimestamp(s)) return Value(isoDate(t->date));
            badValue(v, def, where, "datum");
        }
        case FieldType::Time: {
            // Only the fraction of the serial matters: 45356.25 gives 06:00:00.
            if (v.isNumber()) return Value(isoTime(fromSerial(v.real())));
            const auto& s = *v.textPtr();
            // A timestamp fails the clock parser early: in "2024-03-05 7:30" the digits "20" are
            // followed by "2" and not ":". It is then read as ISO and its date dropped.
            if (auto c = parseClock(s)) return Value(isoTime(*c));
            if (auto t = parseIsoDateTime(s)) return Value(isoTime(*t));
            badValue(v, def, where, "čas");
        }
        case FieldType::Timestamp: {
            if (v.isNumber()) return Value(isoTimestamp(fromSerial(v.real())));
            if (auto t = parseAnyTimestamp(*v.textPtr())) return Value(isoTimestamp(*t));
            badValue(v, def, where, "datum a čas");
        }
    }
    return v;
}

std::string fieldText(const Value& v, FieldType type) {
    // Must come first: integer() reads null as 0, and a blank logical field would show as "False".
    if (v.isNull()) return {};
    switch (type) {
        case FieldType::Alpha:
        case FieldType::Memo:
            return v.kind() == Value::Kind::Float ? text::floatToText(v.real()) : v.text();
        case FieldType::Short:
        case FieldType::Integer:
        case FieldType::AutoInc:
            // Text found in a number field is shown as it is, since integer() would turn
            // unreadable text into 0.
            if (v.isText()) return v.text();
            return std::to_string(v.integer());
        case FieldType::Float:
        case FieldType::Money:
            if (v.isText()) return v.text();
            return text::floatToText(v.real());
        case FieldType::Logical: return v.integer() != 0 ? "True" : "False";
        case FieldType::Date:
            // Text that is not an ISO date is shown raw, so an odd stored value stays visible.
            if (v.isText())
                if (auto d = parseIsoDate(*v.textPtr())) return text::dateToText(*d);
            return v.text();
        case FieldType::Time:
            if (v.isText())
                if (auto c = parseClock(*v.textPtr())) return text::timeToText(*c);
            return v.text();
        case FieldType::Timestamp:
            if (v.isText())
                if (auto t = parseIsoDateTime(*v.textPtr())) return text::dateTimeToText(*t);
            return v.text();
    }
    return v.text();
}

}  // namespace platform::db
