// The name of a table row's test from the rule it states in words: gtest takes
// letters and digits only, so every other character becomes an underscore.
#pragma once

#include <cctype>
#include <string>

inline std::string ruleName(std::string rule)
{
    for (char& c : rule) {
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    }
    return rule;
}
