// The three clean-ups a text can get on its way back to the clipboard: trimming
// blanks, joining broken lines, and half-width letters and digits.
#pragma once

#include <QList>
#include <QString>

#include <optional>

enum class Tidy { trim = 1, join = 2, halfwidth = 3 };

namespace Tidies {

const QList<Tidy>& allCases();
std::optional<Tidy> fromRaw(int raw);
QString name(Tidy tidy);
QString symbol(Tidy tidy);
QString apply(Tidy tidy, const QString& text);
// Offered to the user only when it would change the text.
inline bool applies(Tidy tidy, const QString& text) { return apply(tidy, text) != text; }

}  // namespace Tidies
