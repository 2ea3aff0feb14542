// A sandbox for the paste tests: a history in a temporary folder with its own
// settings, a fake clipboard, keyboard and front application, the watcher and the paster.
#pragma once

#include "FakeKeyboard.h"
#include "FakePasteboard.h"
#include "TempFolder.h"

#include "capture/Watcher.h"
#include "paste/Paster.h"
#include "platform/MemoryWorkspace.h"
#include "store/Prefs.h"
#include "store/Store.h"

#include <QBuffer>
#include <QImage>
#include <QSettings>

#include <gtest/gtest.h>

// Joins a real Store, Watcher and Paster to fakes, so a test can follow a clip from the history
// through paster to pb and back through watcher.tick(). The declaration order of the members
// matters: folder comes before the settings and store kept in it, and the fakes before the watcher
// and paster built on them.
class PasteFixture : public ::testing::Test {
protected:
    PasteFixture()
    {
        Prefs::setD(&settings);
        paster.onPrompt = [this] { ++prompts; };
        // An editor's window is in front.
        workspace.front = AppIdentity{QStringLiteral("org.example.Editor"), QStringLiteral("Editor")};
        workspace.active = 1;
    }
    // This body runs before the members are destroyed, so Prefs lets go of settings while it still
    // exists.
    ~PasteFixture() override { Prefs::setD(nullptr); }

    static Captured captured(Kind kind, const QString& text, std::optional<QByteArray> rtf = std::nullopt)
    {
        Captured copy;
        copy.kind = kind;
        copy.text = text;
        copy.rtf = std::move(rtf);
        return copy;
    }

    Clip text(const QString& value) { return store.add(captured(Kind::text, value)); }

    static QByteArray png(QColor color, int width = 4, int height = 3)
    {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(color);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }

    // The width and height recorded here repeat the defaults of png(), 4 by 3; change them
    // together.
    Clip image(QColor color)
    {
        Captured copy = captured(Kind::image, QString());
        copy.png = png(color);
        copy.width = 4;
        copy.height = 3;
        return store.add(copy);
    }

    // Keeps the order of store.clips(), where the tests expect the latest entry first.
    QList<QString> historyTexts() const
    {
        QList<QString> texts;
        for (const Clip& clip : store.clips())
            texts.append(clip.text.toString());
        return texts;
    }

    TempFolder folder;
    QSettings settings{folder.file(QStringLiteral("settings.ini")), QSettings::IniFormat};
    Store store{folder.file(QStringLiteral("history"))};
    FakePasteboard pb;
    FakePasteboard primary;
    FakeKeyboard keyboard;
    MemoryWorkspace workspace;
    Watcher watcher{store, pb, workspace};
    // The primary selection goes in by pointer and is optional: a Paster can be built without it.
    Paster paster{store, watcher, keyboard, workspace, &primary};
    int prompts = 0;
};
