// The keyboard and the front application for the paste tests, under the tests' control.
#pragma once

#include "platform/Keyboard.h"
#include "platform/Workspace.h"

// Two fakes driven through public fields: a test sets isTrusted, refuseTap, front or selfInFront,
// runs the code under test, then reads posted, beeps or looks. To play a key press it calls onKey,
// which startTap fills unless refuseTap is set and stopTap empties.
class FakeKeyboard final : public Keyboard {
public:
    bool trusted() override { return isTrusted; }
    void postPaste() override { ++posted; }
    void beep() override { ++beeps; }
    bool startTap(std::function<void(const TappedKey&)> handler) override
    {
        // Refusing returns before the move, so onKey keeps what it held.
        if (refuseTap)
            return false;
        onKey = std::move(handler);
        return true;
    }
    void stopTap() override { onKey = nullptr; }

    bool isTrusted = true;
    bool refuseTap = false;
    int posted = 0;
    int beeps = 0;
    std::function<void(const TappedKey&)> onKey;
};

class FakeWorkspace final : public Workspace {
public:
    QList<AppIdentity> installedApps() override { return {}; }
    std::optional<AppIdentity> frontmost() override { return AppIdentity{front, front}; }
    bool frontIsSelf() override
    {
        // Counting the question lets a test wait until it has been asked often enough before
        // changing the answer.
        ++looks;
        return selfInFront;
    }
    WindowHandle activeWindow() override { return 1; }
    void activate(WindowHandle) override {}
    bool isInstalled(const QString&) override { return false; }
    std::optional<QString> displayName(const QString&) override { return std::nullopt; }
    QIcon icon(const QString&) override { return {}; }

    QString front = QStringLiteral("org.example.Editor");
    bool selfInFront = false;
    int looks = 0;
};
