// The clipboard's type names against X11 selection targets, both ways.
#include "platform/Pasteboard.h"
#include "platform/SelectionTargets.h"

#include <gtest/gtest.h>

namespace {

// Checks the translation between the application's type names and X11 targets in both directions.
// Reading folds the targets an owner lists into type names and gives the targets to ask for, in
// order of preference; writing expands one type into the targets to offer, each with its data type
// and bytes.
TEST(SelectionTargetsTest, OwnersTargetsStandForTypeNames)
{
    // The three text targets fold into one string type, TARGETS and TIMESTAMP vanish because they
    // describe the selection rather than its contents, and an unfamiliar name such as the marker
    // passes through unchanged.
    const QStringList targets = {QStringLiteral("TARGETS"), QStringLiteral("TIMESTAMP"), QStringLiteral("UTF8_STRING"),
        QStringLiteral("STRING"), QStringLiteral("application/rtf"), QStringLiteral("image/png"),
        QStringLiteral("x-kde-passwordManagerHint"), QStringLiteral("text/plain;charset=utf-8")};
    EXPECT_EQ(SelectionTargets::types(targets),
        (QStringList{PasteboardType::string, PasteboardType::rtf, PasteboardType::png, QStringLiteral("x-kde-passwordManagerHint")}));
    // UTF-8 forms are preferred to Latin-1.
    EXPECT_EQ(SelectionTargets::readable(PasteboardType::string).last(), QStringLiteral("STRING"));
    EXPECT_EQ(SelectionTargets::readable(PasteboardType::rtf), (QStringList{PasteboardType::rtf, QStringLiteral("application/rtf")}));
}

TEST(SelectionTargetsTest, WhatWeWroteIsOfferedInEachCommonForm)
{
    const QList<SelectionTargets::Offer> text = SelectionTargets::offers(PasteboardType::string, QStringLiteral("café").toUtf8());
    ASSERT_EQ(text.size(), 5);
    EXPECT_EQ(text[0], (SelectionTargets::Offer{QStringLiteral("UTF8_STRING"), QStringLiteral("UTF8_STRING"), QStringLiteral("café").toUtf8()}));
    // STRING is Latin-1, so é becomes the single byte E9 instead of its two UTF-8 bytes.
    EXPECT_EQ(text[3], (SelectionTargets::Offer{QStringLiteral("STRING"), QStringLiteral("STRING"), QByteArray("caf\xe9")}));
    EXPECT_EQ(text[4].dataType, QStringLiteral("UTF8_STRING"));

    const QList<SelectionTargets::Offer> files = SelectionTargets::offers(PasteboardType::fileURL, QByteArray("file:///a\r\nfile:///b\r\n"));
    ASSERT_EQ(files.size(), 2);
    // The second form puts the word copy first and separates the URLs with bare line feeds, with
    // none at the end.
    EXPECT_EQ(files[1].bytes, QByteArray("copy\nfile:///a\nfile:///b"));

    // A declared type without data is listed but has nothing to give.
    const QList<SelectionTargets::Offer> marker = SelectionTargets::offers(QStringLiteral("org.nspasteboard.ConcealedType"), std::nullopt);
    ASSERT_EQ(marker.size(), 1);
    EXPECT_FALSE(marker[0].bytes);
}

}  // namespace
