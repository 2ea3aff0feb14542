// A workspace whose front application the test sets.
#pragma once

#include "platform/Workspace.h"

// Answers front-application queries with whatever identity the test last stored, and gives every
// other query a fixed empty, zero or false answer; activating a window does nothing.
class FakeWorkspace final : public Workspace {
public:
    std::optional<AppIdentity> front;

    std::optional<AppIdentity> frontmost() override { return front; }
    bool frontIsSelf() override { return false; }
    WindowHandle activeWindow() override { return 0; }
    void activate(WindowHandle) override {}
    bool isInstalled(const QString&) override { return false; }
    std::optional<QString> displayName(const QString&) override { return std::nullopt; }
    QIcon icon(const QString&) override { return {}; }
};
