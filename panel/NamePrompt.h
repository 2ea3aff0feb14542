// The small modal prompt that asks for a name (of a new or renamed pinboard, or
// of a clip): a message, one text field, "OK" and "やめる".
#pragma once

#include <QDialog>

#include <optional>

class QLineEdit;

class NamePrompt final : public QDialog {
public:
    NamePrompt(const QString& title, const QString& text, QWidget* parent);

    // The name typed, trimmed; none when cancelled or left blank.
    std::optional<QString> name() const;
    QLineEdit* field() const { return field_; }

private:
    QLineEdit* field_;
};
