// The game's real message box, shown through its nested event loop the way
// the examination window shows it, and answered as a player would.

#include "app/windows/message_presenter.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

// Waits, inside the box's own event loop, for the box to be on screen, then
// does `answer` with it. Gives up after a few seconds, closing the box, so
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
    void showsTheTextAndReturnsOnceOkIsClicked();
    void returnsWhenItsOwnerIsUnloadedWhileItIsOpen();
};

// Catches a box that is not shown modally, keeps its buttons or title from
// the player, never returns, or is left behind after it was answered.
void MessageBoxTest::showsTheTextAndReturnsOnceOkIsClicked()
{
    QWidget owner;
    owner.show();
    app::MessageBoxPresenter presenter;
    QPointer<QMessageBox> shown;
    QString text, title;
    bool modal = false;
    whenTheBoxShows([&](QMessageBox *box) {
        shown = box;
        text = box->text();
        title = box->windowTitle();
        modal = box->isModal();
        QPushButton *ok = qobject_cast<QPushButton *>(box->button(QMessageBox::Ok));
        QVERIFY(ok);
        QTest::mouseClick(ok, Qt::LeftButton);
    });

    presenter.present(&owner, QStringLiteral("レベル１を開始します"));

    QCOMPARE(text, QStringLiteral("レベル１を開始します"));
    QCOMPARE(title, QStringLiteral("ポムル"));
    QVERIFY(modal);
    QVERIFY(owner.isVisible()); // the window the box was over is still there
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(shown.isNull());    // and the box is gone
}

// Catches the box being deleted twice (once with its owner, once by the
// presenter) when the owner goes while the box is open.
void MessageBoxTest::returnsWhenItsOwnerIsUnloadedWhileItIsOpen()
{
    auto owner = std::make_unique<QWidget>();
    owner->show();
    app::MessageBoxPresenter presenter;
    bool answered = false;
    whenTheBoxShows([&](QMessageBox *) {
        answered = true;
        owner.reset();
    });

    presenter.present(owner.get(), QStringLiteral("消去"));

    QVERIFY(answered);
    presenter.dismiss(); // nothing left to close
}

QTEST_MAIN(MessageBoxTest)
#include "tst_message_box.moc"
