// A history in a throw-away folder with its own settings, filled the way the
// panel's tests need it.
#pragma once

#include "support/TempFolder.h"

#include "store/Clock.h"
#include "store/Prefs.h"
#include "store/Store.h"

#include <QBuffer>
#include <QImage>
#include <QSettings>

#include <memory>

class PanelFixture {
public:
    PanelFixture()
        : settings(folder.file(QStringLiteral("settings.ini")), QSettings::IniFormat),
          store(std::make_unique<Store>(folder.file(QStringLiteral("history"))))
    {
        Prefs::setD(&settings);
    }
    ~PanelFixture() { Prefs::setD(nullptr); }

    // Records a copy a little later than the one before, so it lists first.
    Clip add(const Captured& captured) { return store->add(captured, Clock::now() - 1000 + ++added); }
    Clip addText(const QString& text) { return add(captured(Kind::text, text)); }
    static Captured captured(Kind kind, const QString& text)
    {
        Captured copy;
        copy.kind = kind;
        copy.text = text;
        return copy;
    }
    // "架空の文字 1" … "架空の文字 n", the last newest.
    void addTexts(int count)
    {
        for (int i = 1; i <= count; ++i)
            addText(QStringLiteral("架空の文字 %1").arg(i));
    }
    Clip addImage(int width, int height)
    {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(QColor::fromHsv((added * 37) % 360, 160, 200));
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        Captured copy = captured(Kind::image, QString());
        copy.png = png;
        copy.width = width;
        copy.height = height;
        return add(copy);
    }

    TempFolder folder;
    QSettings settings;
    std::unique_ptr<Store> store;

private:
    int added = 0;
};
