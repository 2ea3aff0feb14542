// The confirmation asked before the whole history is erased. Erasing cannot be
// undone, so Return and Escape both cancel: it takes its own click or key.
#pragma once

#include <QMessageBox>

class QPushButton;

class ClearAlert final : public QMessageBox {
public:
    explicit ClearAlert(QWidget* parent = nullptr);

    // True once the user chose "消す".
    bool erases() const;

private:
    QPushButton* erase = nullptr;
};
