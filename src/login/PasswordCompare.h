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
template<typename A, typename B> bool passwordsMatchWithoutShortcuts(const A& tecleada, const B& esperada)
{
    const std::size_t largoTecleada = static_cast<std::size_t>(tecleada.size());
    const std::size_t largoEsperada = static_cast<std::size_t>(esperada.size());
    const std::size_t largo = std::max(largoTecleada, largoEsperada);
    // Any difference of length or of a character leaves a bit set here.
    std::size_t diferencia = largoTecleada ^ largoEsperada;
    for (std::size_t i = 0; i < largo; ++i) {
        // Past its end a text counts as character 0; whether a side is read
        // depends only on the lengths, never on the characters.
        const std::size_t a = i < largoTecleada ? static_cast<std::size_t>(tecleada[i].unicode()) : 0u;
        const std::size_t b = i < largoEsperada ? static_cast<std::size_t>(esperada[i].unicode()) : 0u;
        diferencia |= a ^ b;
    }
    return diferencia == 0;
}

inline bool passwordsMatch(QStringView tecleada, QStringView esperada)
{
    return passwordsMatchWithoutShortcuts(tecleada, esperada);
}
