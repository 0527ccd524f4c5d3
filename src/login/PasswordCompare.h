#pragma once

#include <QStringView>

#include <algorithm>
#include <cstddef>

// Compares a typed password with the expected one: true only when both hold
// the same characters in the same order (exact, case sensitive, no trimming).
//
// Every character of both texts is read, and the loop runs over the longer
// of the two lengths whatever the texts hold, so the time the check takes
// tells nothing about where the first difference lies or how long the
// expected password is beyond the typed one.
//
// `A` and `B` are any sequences of characters with size() and operator[]
// (QStringView in the program).
template<typename A, typename B> bool passwordsMatchWithoutShortcuts(const A& typed, const B& expected)
{
    const std::size_t typedLength = static_cast<std::size_t>(typed.size());
    const std::size_t expectedLength = static_cast<std::size_t>(expected.size());
    const std::size_t length = std::max(typedLength, expectedLength);
    // Any difference of length or of a character leaves a bit set here.
    std::size_t difference = typedLength ^ expectedLength;
    for (std::size_t i = 0; i < length; ++i) {
        // Past its end a text counts as character 0; whether a side is read
        // depends only on the lengths, never on the characters.
        const std::size_t a = i < typedLength ? static_cast<std::size_t>(typed[i].unicode()) : 0u;
        const std::size_t b = i < expectedLength ? static_cast<std::size_t>(expected[i].unicode()) : 0u;
        difference |= a ^ b;
    }
    return difference == 0;
}

inline bool passwordsMatch(QStringView typed, QStringView expected)
{
    return passwordsMatchWithoutShortcuts(typed, expected);
}
