// The parts the self-check drives, built on a sandbox, with the fictitious
// applications and the helpers its steps share.
#pragma once

#include "capture/Watcher.h"
#include "paste/Paster.h"
#include "selfcheck/Sandbox.h"
#include "selfcheck/SandboxKeyboard.h"
#include "platform/MemoryWorkspace.h"

#include <QColor>
#include <QStringList>

#include <optional>

class Scenario final {
public:
    // Fictitious applications, on no ignored list.
    static inline const QString editor = QStringLiteral("jp.example.KakuuEditor");
    static inline const QString editorName = QStringLiteral("架空エディタ");
    static inline const QString paint = QStringLiteral("jp.example.KakuuPaint");
    static inline const QString paintName = QStringLiteral("架空ペイント");
    // Added to the ignored list by the checks.
    static inline const QString userIgnored = QStringLiteral("jp.example.KakuuKinko");
    static inline const QString fileManager = QStringLiteral("org.gnome.Nautilus");
    static inline const QString fileManagerName = QStringLiteral("Files");
    // The first password manager of the default ignored list that is not part of the system.
    static QString passwordManager();

    Scenario();

    Store& store() { return sandbox.store(); }
    MemoryPasteboard& pb() { return sandbox.pb(); }

    // Puts a copy of `text` on the pasteboard, with empty data under every extra
    // type, and polls as if `app` were in front; the name is always the editor's.
    void copy(const QString& text, const QStringList& extra = {}, const QString& app = editor);
    // An 8 × 8 image filled with the colour, as PNG.
    static QByteArray png(const QColor& colour);
    // What a copy of a text, or of png(colour), yields, from no known application.
    static Captured capturedText(const QString& text);
    static Captured capturedImage(const QColor& colour);

    // The history, newest first, and its entries by position; none past its end.
    QList<Clip> history(const QString& query = {}) const;
    qsizetype count() const { return history().size(); }
    std::optional<Clip> entry(qsizetype index) const;
    std::optional<Clip> newest() const { return entry(0); }

    Sandbox sandbox;
    MemoryWorkspace workspace;
    SandboxKeyboard keyboard;
    Watcher watcher;
    Paster paster;

    // What later steps build on: the first pinboard and the copy pinned to it.
    std::optional<Board> board;
    std::optional<Clip> pinned;
};
