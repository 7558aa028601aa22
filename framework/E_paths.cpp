/*
 * Follows a textual path from a start element, token by token, to a value, a list of lines or an
 * object. The three TElement methods at the end differ in the Mode they pass to walk and in the
 * Outcome field they take back. walk keeps the object reached so far and the reading position; a
 * step replaces both and a final name ends the path. Syntax errors it detects, and steps that
 * reach no object, raise EPathError, with byte positions turned into character positions for the
 * message.
 */
#include "framework/E_paths.h"

#include "framework/E_Class.h"
#include "framework/E_props.h"
#include "framework/StrHelpers.h"
#include "platform/text/text.h"

namespace {

enum class Mode { Value, List, Element };

constexpr std::string_view kSeparators = "().";

// The character position (from 1) of a byte position (from 1) of the path;
// positions past the end count on by one each.
int charPos(std::string_view path, int bytePos) {
    // Counts the characters that begin before bytePos and adds one. In "Šx" (3 bytes) byte
    // position 3 gives 2, the place of x, and byte position 5 gives 4; positions of 1 or less give
    // 1.
    int chars = 0;
    const auto end = static_cast<std::size_t>(bytePos > 1 ? bytePos - 1 : 0);
    for (std::size_t i = 0; i < end; ++i) {
        if (i >= path.size()) {
            ++chars;
            continue;
        }
        // Continuation bytes of UTF-8 belong to the character before them.
        if ((static_cast<unsigned char>(path[i]) & 0xC0) != 0x80) ++chars;
    }
    return chars + 1;
}

std::string at(std::string_view path, int bytePos) { return std::to_string(charPos(path, bytePos)); }

// Elements are asked through GetPropertyValue, which TInstanceProperties and TDynamicProperties
// define to answer further names; other objects have just their published properties.
std::string valueOf(TPersistent* object, std::string_view name) {
    if (auto* element = dynamic_cast<TElement*>(object)) return element->GetPropertyValue(name);
    return GetPropByName(object, name);
}

struct Outcome {
    TPersistent* object = nullptr;
    std::string value;
    std::vector<std::string> lines;
};

// "ELEMENT." and the final name: one line per member of the entity.
Outcome listStep(TPersistent* current, std::string_view path, int position) {
    auto* entity = dynamic_cast<TEntity*>(current);
    if (!entity) {
        if (dynamic_cast<TElement*>(current))
            throw EPathError("Poslední objekt není Entita - nelze vytvořit seznam !");
        throw EPathError("Poslední objekt není ani Element, natož Entita !");
    }
    // The name after "ELEMENT." must end the path; a further separator is refused, so no step can
    // follow it.
    std::string rest;
    int after = 0;
    char separator = '\0';
    ReadToken(path, kSeparators, position, rest, after, separator);
    if (separator != '\0') throw EPathError(std::string("Chybné zakončení příkazu: ") + separator);
    Outcome out;
    // A list of its own, so a property reading that changes the entity's member list does not
    // disturb the loop.
    const std::vector<TElement*> members = entity->Members();
    for (TElement* member : members)
        if (member) out.lines.push_back(member->GetPropertyValue(rest));
    return out;
}

Outcome walk(TElement* self, std::string_view path, Mode mode) {
    TPersistent* current = self;
    std::string lastArgument;
    int position = 1;
    while (current) {
        std::string token;
        int after = 0;
        char separator = '\0';
        ReadToken(path, kSeparators, position, token, after, separator);

        // In Element mode a final name that is no readable object property gives null without
        // raising; the same name followed by a point ends in the error after the loop.
        if (separator == '\0') {  // the final name
            Outcome out;
            switch (mode) {
                case Mode::Value: out.value = valueOf(current, token); break;
                case Mode::List: out.lines.push_back(valueOf(current, token)); break;
                case Mode::Element: out.object = GetObjectPropByName(current, token); break;
            }
            return out;
        }

        if (separator == '(') {  // a search of the members
            auto* entity = dynamic_cast<TEntity*>(current);
            if (!entity)
                throw EPathError("Objekt na pozici " + at(path, after - 2) + " není Entita ... nelze prohledávat");
            std::string argument;
            int afterArgument = 0;
            char close = '\0';
            ReadToken(path, kSeparators, after, argument, afterArgument, close);
            if (close != ')')
                throw EPathError("Chyba syntaxe. .. na pozici " + at(path, afterArgument - 1) + " očekávám \")\"");
            lastArgument = argument;
            // An unknown keyword leaves found null, just like a search without a match.
            TElement* found = nullptr;
            if (platform::text::equalAsciiNoCase(token, "FINDELEMENTBYNAME"))
                found = entity->FindByName(argument);
            else if (platform::text::equalAsciiNoCase(token, "FINDELEMENTBYCLASS"))
                found = entity->FindByClass(*GetElementClass(argument));
            // The token after ")" is ignored.
            std::string ignored;
            int afterNext = 0;
            char next = '\0';
            ReadToken(path, kSeparators, afterArgument, ignored, afterNext, next);
            // An element path may end at the search itself and then returns found, even when null.
            // Value and list paths still need a property name, hence the required point.
            if (mode == Mode::Element) {
                if (next == '\0') {
                    Outcome out;
                    out.object = found;
                    return out;
                }
            } else if (next != '.') {
                throw EPathError("Chyba syntaxe. .. na pozici " + at(path, afterArgument - 1) + " očekávám \".\"");
            }
            current = found;
            position = afterNext;
            continue;
        }

        if (separator == '.') {
            if (mode == Mode::List && platform::text::equalAsciiNoCase(token, "ELEMENT"))
                return listStep(current, path, after);
            current = GetObjectPropByName(current, token);
        }
        // ")" outside a search changes nothing.
        position = after;
    }
    // Reached when a step left current null; the message names the argument of the latest search.
    throw EPathError("Chyba ... nenalezl jsem objekt " + lastArgument);
}

}  // namespace

std::string TElement::GetValueByPath(std::string_view path) { return walk(this, path, Mode::Value).value; }

std::vector<std::string> TElement::GetValuesByPath(std::string_view path) {
    return walk(this, path, Mode::List).lines;
}

TPersistent* TElement::GetElementByPath(std::string_view path) { return walk(this, path, Mode::Element).object; }
