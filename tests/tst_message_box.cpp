// The game's real message box, shown the way the examination window shows
// it, and answered as a player would.

#include "app/windows/message_presenter.h"
#include "exam/exam_texts.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

// Waits for the box to be on screen, then does `answer` with it. Gives up after a few seconds, closing the box, so
// that a box that never shows fails the test instead of hanging it.
void whenTheBoxShows(std::function<void(QMessageBox *)> answer)
{
    auto *poll = new QTimer(qApp);
    auto waited = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, waited, answer] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (box && box->isVisible()) {
            poll->deleteLater();
            answer(box);
        } else if (++*waited > 500) {
            poll->deleteLater();
            if (QWidget *modal = QApplication::activeModalWidget())
                modal->close();
        }
    });
    poll->start(10);
}

} // namespace

class MessageBoxTest : public QObject {
    Q_OBJECT

private slots:
    void showsTheTextAndAnswersOnceOkIsClicked();
    void staysQuietWhenItsOwnerIsUnloadedWhileItIsOpen();
};

// Catches a box that is not modal to its window, keeps its buttons or title
// from the player, is never answered or answered twice, holds up its caller,
// or is left behind after it was answered.
void MessageBoxTest::showsTheTextAndAnswersOnceOkIsClicked()
{
    QWidget owner;
    owner.show();
    app::MessageBoxPresenter presenter;
    QPointer<QMessageBox> shown;
    QString text, title;
    bool modal = false;
    Qt::WindowModality modality = Qt::NonModal;
    whenTheBoxShows([&](QMessageBox *box) {
        shown = box;
        text = box->text();
        title = box->windowTitle();
        modal = box->isModal();
        modality = box->windowModality();
        QPushButton *ok = qobject_cast<QPushButton *>(box->button(QMessageBox::Ok));
        QVERIFY(ok);
        QTest::mouseClick(ok, Qt::LeftButton);
    });

    int answers = 0;
    const QString announcement = QString::fromUtf8(exam::sourceText(exam::TextId::Level1Starts));
    presenter.present(&owner, announcement, [&answers] { ++answers; });
    QCOMPARE(answers, 0); // present() returned with the box still open
    QVERIFY(QTest::qWaitFor([&answers] { return answers > 0; }, 10000));
    QTest::qWait(50);

    QCOMPARE(answers, 1);
    QCOMPARE(text, announcement);
    QCOMPARE(title, QStringLiteral("ポムル"));
    QVERIFY(modal);
    QCOMPARE(modality, Qt::WindowModal);
    QVERIFY(owner.isVisible()); // the window the box was over is still there
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(shown.isNull());    // and the box is gone
}

// Catches the box being deleted twice (once with its owner, once by the
// presenter), or an answer reaching a window that is gone, when the owner
// goes while the box is open.
void MessageBoxTest::staysQuietWhenItsOwnerIsUnloadedWhileItIsOpen()
{
    auto owner = std::make_unique<QWidget>();
    owner->show();
    app::MessageBoxPresenter presenter;
    bool ownerGone = false;
    whenTheBoxShows([&](QMessageBox *) {
        ownerGone = true;
        owner.reset();
    });
    int answers = 0;
    presenter.present(owner.get(), QStringLiteral("消去"), [&answers] { ++answers; });

    QVERIFY(QTest::qWaitFor([&ownerGone] { return ownerGone; }, 10000));
    presenter.dismiss(); // nothing left to close
    QTest::qWait(50);
    QCOMPARE(answers, 0);
}

QTEST_MAIN(MessageBoxTest)
#include "tst_message_box.moc"
