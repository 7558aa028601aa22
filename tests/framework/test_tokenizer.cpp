/*
 * Checks how numbers, booleans, characters and words are read from one line of text. Every reader
 * goes on from the position the previous call left, so the order of calls within a test matters.
 * Positions count from 1. A failed number read returns 0 and sets the end flag, so a 0 has to be
 * judged together with Eof. Reading the last item of a short line does not set the flag; the next
 * read does.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "framework/CtiRadek.h"

namespace {

// Reads integers until the end flag; the last read is the one that set it.
TEST(Tokenizer, Integers) {
    struct Case {
        const char* line;
        std::vector<int> values;  // every result, including the one that ends the line
    };
    // Text that belongs to no number is skipped, as "x=" is. In "5-3" the minus starts a new
    // number, giving 5 and -3. "+-4" and a value too large for 32 bits give 0 and end the line at
    // once.
    const Case cases[] = {
        {"x=12, y=-3", {12, -3, 0}},
        {"5-3", {5, -3, 0}},
        {"+-4", {0}},
        {"", {0}},
        {"  +7 008", {7, 8, 0}},
        {"99999999999", {0}},
    };
    for (const Case& c : cases) {
        TCtiRadekClass line(c.line);
        std::vector<int> got;
        while (true) {
            // Stored before the flag is tested, so the 0 of the read that ends the line is part of
            // the expected values.
            got.push_back(line.ReadInteger());
            if (line.Eof()) break;
        }
        EXPECT_EQ(got, c.values) << c.line;
        EXPECT_EQ(line.ReadLongint(), 0);  // nothing more once the flag is set
    }
}

TEST(Tokenizer, Floats) {
    TCtiRadekClass line("1.5e3 -0.25;.5");
    // Exponents are not read: "1.5e3" gives 1.5, and the 3 after the letter is a number of its
    // own.
    EXPECT_EQ(line.ReadExtended(), 1.5);
    EXPECT_EQ(line.ReadExtended(), 3);
    EXPECT_EQ(line.ReadExtended(), -0.25);
    EXPECT_EQ(line.ReadExtended(), 0.5);
    EXPECT_FALSE(line.Eof());
    EXPECT_EQ(line.ReadExtended(), 0);
    EXPECT_TRUE(line.Eof());

    // A second decimal point spoils the whole number; 1.2 is not returned as a partial result.
    TCtiRadekClass bad("1.2.3");
    EXPECT_EQ(bad.ReadExtended(), 0);
    EXPECT_TRUE(bad.Eof());
}

TEST(Tokenizer, RealsAreRoundedToTheSixByteReal) {
    // 39 bits of fraction: 0.1 keeps 0x1.999999999a p-4.
    TCtiRadekClass line("0.1 1234.567 2.5");
    EXPECT_EQ(line.ReadReal(), 0x1.999999999ap-4);
    EXPECT_EQ(line.ReadReal(), 0x1.34a449ba5ep+10);
    EXPECT_EQ(line.ReadReal(), 2.5);
    // Makes sure that the rounded value differs from the double 0.1, so the first check above
    // cannot pass without rounding.
    EXPECT_NE(0x1.999999999ap-4, 0.1);
    EXPECT_EQ(TCtiRadekClass::RoundToReal48(1e-40), 0.0);     // below the range
    EXPECT_TRUE(std::isnan(TCtiRadekClass::RoundToReal48(1e39)));  // above it
    TCtiRadekClass huge("1e39");
    huge.ReadReal();  // reads the mantissa 1 only
    // Written out as 2 followed by 39 zeros, because an exponent would not be read. The value is
    // above the range, so the reader gives 0 and sets the end flag.
    TCtiRadekClass tooBig("2" + std::string(39, '0'));
    EXPECT_EQ(tooBig.ReadReal(), 0);
    EXPECT_TRUE(tooBig.Eof());
}

// Characters that stand for no value are skipped. Both "xyz" and " n" read as false, and only the
// end flag tells the missing value from the real one.
TEST(Tokenizer, Booleans) {
    struct Case {
        const char* line;
        bool value;
        bool eof;
    };
    for (const Case& c : {Case{"??ano", true, false}, Case{"", false, true}, Case{"xyz", false, true},
                          Case{" n", false, false}, Case{"-1", true, false}, Case{"??T", true, false}}) {
        TCtiRadekClass line(c.line);
        EXPECT_EQ(line.ReadBoolean(), c.value) << c.line;
        EXPECT_EQ(line.Eof(), c.eof) << c.line;
    }
}

TEST(Tokenizer, CharactersAndWords) {
    TCtiRadekClass line("ab,cd;ef");
    // Stops in front of the comma, at position 3, so the separator has to be taken by a separate
    // call.
    EXPECT_EQ(line.ReadUntil(','), "ab");
    EXPECT_EQ(line.Position(), 3);
    EXPECT_EQ(line.ReadChar(), ',');
    EXPECT_EQ(line.ReadUntilAny(";"), "cd");
    line.StepForward();
    // Asking for more than is left returns the rest without setting the flag; the next ReadChar
    // sets it.
    EXPECT_EQ(line.ReadChars(5), "ef");
    EXPECT_FALSE(line.Eof());
    EXPECT_EQ(line.ReadChar(), '\0');
    EXPECT_TRUE(line.Eof());
    EXPECT_EQ(line.ReadChars(1), "");
    EXPECT_EQ(line.ReadUntil(','), "");

    TCtiRadekClass blanks("   x");
    blanks.SkipBlanks();
    EXPECT_EQ(blanks.ReadChar(), 'x');
    // After the read the position is 5, one past the x, so two steps back lead to 3.
    blanks.StepBack();
    blanks.StepBack();
    EXPECT_EQ(blanks.Position(), 3);

    TCtiRadekClass start("a");
    // Position 0, in front of the first character, is still allowed; only the next step back sets
    // the flag.
    start.StepBack();
    EXPECT_EQ(start.Position(), 0);
    EXPECT_FALSE(start.Eof());
    start.StepBack();
    EXPECT_TRUE(start.Eof());
}

TEST(Tokenizer, TheLineEndsAt254Characters) {
    std::string text(300, 'x');
    // Index 253 is position 254, the last one that can be read. Reading it sets the flag at once,
    // while merely stepping onto it does not.
    text[253] = 'K';
    TCtiRadekClass line(text);
    line.SetPosition(254);
    EXPECT_EQ(line.ReadChar(), 'K');
    EXPECT_TRUE(line.Eof());
    EXPECT_EQ(line.ReadChar(), '\0');

    TCtiRadekClass step(text);
    step.SetPosition(253);
    step.StepForward();
    EXPECT_EQ(step.Position(), 254);
    EXPECT_FALSE(step.Eof());
    step.StepForward();
    EXPECT_TRUE(step.Eof());
}

// A position left past the end of the line (by ReadChars, StepForward or
// SetPosition) holds no number: 0 with the end flag, whatever the reading.
TEST(Tokenizer, NumbersPastTheEndOfTheLine) {
    enum Read { Integer, Extended, Real };
    struct Case {
        const char* line;
        // Moves the position past the end before the number is read. In the last case the two
        // amounts add up to more than a 32-bit int can hold, so the sum must not wrap round to a
        // valid position.
        void (*move)(TCtiRadekClass&);
    };
    const Case cases[] = {
        {"12", [](TCtiRadekClass& l) { l.ReadChars(5); }},
        {"", [](TCtiRadekClass& l) { l.ReadChars(5); }},
        {"", [](TCtiRadekClass& l) { l.StepForward(); l.StepForward(); }},
        {"7", [](TCtiRadekClass& l) { l.SetPosition(100000); }},
        {"7", [](TCtiRadekClass& l) { l.SetPosition(2147483000); l.ReadChars(2147483000); }},
    };
    for (const Case& c : cases)
        for (Read read : {Integer, Extended, Real}) {
            // A new line for each kind of read, since the end flag set by one would hide the
            // result of the next.
            TCtiRadekClass line(c.line);
            c.move(line);
            const double value = read == Integer ? line.ReadInteger() : read == Extended ? line.ReadExtended()
                                                                                         : line.ReadReal();
            EXPECT_EQ(value, 0) << c.line << " " << read;
            EXPECT_TRUE(line.Eof()) << c.line << " " << read;
        }
    // One past the end is the end of the line: no number there either.
    TCtiRadekClass end("12");
    // Takes both characters and leaves the position at 3, just behind the text.
    end.ReadChars(2);
    EXPECT_EQ(end.ReadInteger(), 0);
    EXPECT_TRUE(end.Eof());
}

}  // namespace
