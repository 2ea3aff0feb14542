// How a clip goes back to the clipboard: as copied, as plain text, or tidied.
#pragma once

#include "paste/Tidy.h"

#include <optional>

struct PasteMode {
    enum class Kind { normal, plain, tidy };

    Kind kind = Kind::normal;
    std::optional<Tidy> tidy;  // set exactly when kind is tidy

    static PasteMode normal() { return {}; }
    static PasteMode plain() { return {Kind::plain, std::nullopt}; }
    static PasteMode tidied(Tidy transform) { return {Kind::tidy, transform}; }

    bool operator==(const PasteMode&) const = default;
};
