// Sequential paste: the queue hands clips out in order, treats a repeated image as
// the same clip, and keeps what it waits on out of pruning until it stops.
#include "selfcheck/Checks.h"

#include "paste/Stack.h"
#include "selfcheck/Scenario.h"
#include "selfcheck/SelfTest.h"
#include "store/Prefs.h"

#include <QFile>

void Checks::sequentialPaste(Scenario& s)
{
    const QStringList texts = {QStringLiteral("架空の1つ目"), QStringLiteral("架空の2つ目"), QStringLiteral("架空の3つ目")};
    // The clips as the store returned them, since the queue is fed with stored clips and not with
    // captures.
    QList<Clip> recorded;
    for (const QString& text : texts)
        recorded.append(s.store().add(Scenario::capturedText(text)));
    Stack stack(s.paster);
    stack.setOnForTest();
    for (const Clip& clip : std::as_const(recorded))
        stack.add(clip);
    QStringList pasted;
    // Four steps for three clips: the last one must leave the third text in place, so the expected
    // list is 1, 2, 3, 3.
    for (int i = 0; i < 4; ++i) {
        stack.next(&s.pb());
        // A pasteboard without text counts as an empty string, which makes the comparison below
        // fail.
        pasted.append(s.pb().string().value_or(QString()));
    }
    SelfTest::check(pasted == texts + QStringList{texts.last()}, QStringLiteral("順番に貼るは集めた順に1つずつ（最後で止まる）"));
    SelfTest::check(stack.remaining() == 0, QStringLiteral("順番に貼るの残り数"));

    Stack images(s.paster);
    images.setOnForTest();
    const Clip red = s.store().add(Scenario::capturedImage(Qt::red));
    images.add(red);
    images.add(s.store().add(Scenario::capturedImage(Qt::blue)));
    // Red comes back after blue. The store must answer with the clip it already has, so the queue
    // now names the same id at its first and third places.
    const Clip redAgain = s.store().add(Scenario::capturedImage(Qt::red));
    images.add(redAgain);
    SelfTest::check(redAgain.id == red.id, QStringLiteral("同じ画像は同じものとして一番上へ（作り直さない）"));

    // The first step asks for red, whose image must still be readable after the second copy.
    images.next(&s.pb());
    SelfTest::check(s.pb().data(PasteboardType::png).has_value(),
        QStringLiteral("順番に貼る：同じ画像を2回コピーしても1つ目が貼れる"));

    Prefs::setMaxCount(1);
    s.store().purge();
    // Asked for only after the purge; both the path and the file on disk have to be there.
    const std::optional<QString> redFile = s.store().imageURL(red);
    SelfTest::check(redFile && QFile::exists(*redFile), QStringLiteral("順番に貼るで待っている分は件数の上限でも消さない"));

    // The limit is shared by all checks, so it is raised again before later ones add clips that a
    // limit of one would prune.
    Prefs::setMaxCount(1000);
    images.stop();
    SelfTest::check(s.store().hold().isEmpty(), QStringLiteral("順番に貼るを止めると守りも外れる"));
}
