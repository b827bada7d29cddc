/*
 * Tests the form runtime. Forms are loaded on the first get, kept by name, and discarded by
 * unload, which asks the form's Form_Unload and can be refused. cleanup discards every loaded form
 * after each test, so each test starts with none loaded; the file-wide loads counter and the
 * fields of frmSample carry what a form did back to the checks. Later tests cover where a shown
 * dialog is placed, which window it is told it belongs to, the keyboard going back to that window,
 * scripted modal showing, End, Raise and the current error, the untrapped-error reporter and
 * scripted message boxes.
 */
#include "platform/End.h"
#include "platform/Err.h"
#include "platform/Form.h"
#include "tests/support/Seams.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>

namespace {

// Counts Form_Load calls across every frmSample instance; a test resets it before relying on it.
int loads = 0;

class frmSample : public rt::Form {
public:
    frmSample() : rt::Form(QStringLiteral("frmSample")) {}
    // Form_Load sets this to 1, so a fresh instance after an unload shows 1 even if the old one
    // was changed.
    int state = 0;
    // Copied into the cancel flag by Form_Unload, so setting it makes both unload and a window
    // close fail.
    bool refuse = false;

protected:
    void Form_Load() override
    {
        ++loads;
        state = 1;
    }
    void Form_Unload(bool& cancel) override { cancel = refuse; }
};

// A dialog with a fixed 300x200 size set before it is shown, for the placement tests.
class frmDialog : public rt::Form {
public:
    frmDialog() : rt::Form(QStringLiteral("frmDialog"))
    {
        setWindowFlags(Qt::Dialog);
        resize(300, 200);
    }
};

// Given no size: sized to its contents as it is shown.
class frmLaidOut : public rt::Form {
public:
    frmLaidOut() : rt::Form(QStringLiteral("frmLaidOut"))
    {
        setWindowFlags(Qt::Dialog);
        auto* contents = new QWidget(this);
        // The fixed-size child makes the form's size hint its contents plus the layout margins,
        // which the test compares with the size the form gets when shown.
        contents->setFixedSize(250, 120);
        (new QVBoxLayout(this))->addWidget(contents);
    }
};

// The window the form's window was told it belongs to when it was shown, before it went
// on the screen (the window manager reads that only when the window is mapped).
class OwnerAtShow : public QObject {
public:
    // Filters from construction on, so it must be made before the form is shown to see the Show
    // event.
    explicit OwnerAtShow(QWidget& form) : m_form(form) { form.installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &m_form && event->type() == QEvent::Show) {
            shown = true;
            // Read at the Show event, so the check sees the owner set before the window was
            // mapped, and null when the widget has no native window yet.
            owner = m_form.windowHandle() != nullptr ? m_form.windowHandle()->transientParent()
                                                     : nullptr;
        }
        // Returning false lets the Show event go on unchanged.
        return false;
    }
    bool shown = false;
    QWindow* owner = nullptr;

private:
    QWidget& m_form;
};

class frmOther : public rt::Form {
public:
    frmOther() : rt::Form(QStringLiteral("frmOther")) {}
    // A form unloading itself from one of its own methods; the test checks that nothing stays
    // loaded.
    void closeYourself() { rt::Forms::unload(this); }
};

} // namespace

class tst_forms : public QObject {
    Q_OBJECT
private slots:
    // Runs after each test function; without it a form left loaded would break the "not loaded
    // yet" checks of the next test.
    void cleanup() { rt::Forms::discardAll(); }

    void firstTouchLoadsOnce()
    {
        loads = 0;
        QVERIFY(!rt::Forms::isLoaded(QStringLiteral("frmSample")));
        QVERIFY(rt::Forms::find<frmSample>() == nullptr);
        frmSample& a = rt::Forms::get<frmSample>();
        frmSample& b = rt::Forms::get<frmSample>();
        // The second get returns the same instance, and Form_Load ran only once.
        QCOMPARE(&a, &b);
        QCOMPARE(loads, 1);
        QCOMPARE(a.state, 1);
        QCOMPARE(a.objectName(), QStringLiteral("frmSample"));
    }

    void unloadDiscardsState()
    {
        frmSample& a = rt::Forms::get<frmSample>();
        a.state = 42;
        QPointer<frmSample> old(&a);
        QVERIFY(rt::Forms::unload(&a));
        QVERIFY(!rt::Forms::isLoaded(QStringLiteral("frmSample")));
        // The old instance goes by deferred delete, so the QPointer turns null only once those
        // events are sent.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(old.isNull());
        // The next get makes a new instance, whose Form_Load sets 1, not the 42 set above.
        QCOMPARE(rt::Forms::get<frmSample>().state, 1);
    }

    void cancelledUnloadKeepsForm()
    {
        frmSample& a = rt::Forms::get<frmSample>();
        a.refuse = true;
        // refuse makes Form_Unload cancel, so unload returns false and the form stays registered
        // by name.
        QVERIFY(!rt::Forms::unload(&a));
        QVERIFY(rt::Forms::isLoaded(QStringLiteral("frmSample")));
        a.refuse = false;
        QVERIFY(rt::Forms::unload<frmSample>());
    }

    void isLoadedIsExactAndNeverLoads()
    {
        QVERIFY(!rt::Forms::isLoaded(QStringLiteral("frmSample")));
        QVERIFY(rt::Forms::find<frmSample>() == nullptr);
        // Only get loads a form; the checks above did not.
        rt::Forms::get<frmSample>();
        QVERIFY(rt::IsFormLoaded(QStringLiteral("frmSample")));
        // Names are matched exactly, case included: "frmsample" is not found.
        QVERIFY(!rt::IsFormLoaded(QStringLiteral("frmsample")));
    }

    void methodMayUnloadItsOwnForm()
    {
        rt::Forms::get<frmOther>().closeYourself();
        QVERIFY(!rt::IsFormLoaded(QStringLiteral("frmOther")));
        QCOMPARE(rt::Forms::loaded().size(), 0);
    }

    void loadedKeepsLoadOrder()
    {
        rt::Forms::get<frmOther>();
        rt::Forms::get<frmSample>();
        const QList<rt::Form*> forms = rt::Forms::loaded();
        QCOMPARE(forms.size(), 2);
        // loaded() lists forms in the order they were first got.
        QCOMPARE(forms.at(0)->Name(), QStringLiteral("frmOther"));
        QCOMPARE(forms.at(1)->Name(), QStringLiteral("frmSample"));
    }

    // A dialog opens over the window it was opened from, as near as the screen allows;
    // one that placed itself is left where it is.
    void aDialogOpensOverItsOwner_data()
    {
        QTest::addColumn<QRect>("owner");     // relative to the available area; none when empty
        QTest::addColumn<QPoint>("placedAt"); // where the form put itself, if anywhere
        QTest::addColumn<QString>("wanted");  // "owner", "screen" or "own place"
        QTest::addColumn<bool>("laidOut");    // sized by its contents, not by the form
        // With the owner at 150,200 and 500x400, its centre is 400,400 from the top-left of the
        // available area, and the dialog's frame is centred there.
        QTest::newRow("over a window in the middle")
            << QRect(150, 200, 500, 400) << QPoint() << "owner" << false;
        QTest::newRow("over a window far off the centre")
            << QRect(20, 30, 400, 300) << QPoint() << "owner" << false;
        QTest::newRow("over a window lower right")
            << QRect(600, 500, 320, 240) << QPoint() << "owner" << false;
        // A null QRect means no main window is shown, so there is no active window to open over.
        QTest::newRow("no window active") << QRect() << QPoint() << "screen" << false;
        // A non-null placedAt makes the test move the form before showing it; it must stay at
        // 61,47.
        QTest::newRow("a dialog that placed itself")
            << QRect(20, 30, 400, 300) << QPoint(61, 47) << "own place" << false;
        QTest::newRow("sized by its contents, over a window")
            << QRect(150, 200, 500, 400) << QPoint() << "owner" << true;
        QTest::newRow("sized by its contents, no window active")
            << QRect() << QPoint() << "screen" << true;
    }
    void aDialogOpensOverItsOwner()
    {
        QFETCH(QRect, owner);
        QFETCH(QPoint, placedAt);
        QFETCH(QString, wanted);
        QFETCH(bool, laidOut);
        // Owner rectangles in the data are relative to this area and are translated by its
        // top-left.
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QWidget main;
        if (!owner.isNull()) {
            main.setGeometry(owner.translated(screen.topLeft()));
            main.show();
            main.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&main));
        }
        // The static_cast gives both branches of the conditional the same type, rt::Form&.
        rt::Form& form = laidOut ? static_cast<rt::Form&>(rt::Forms::get<frmLaidOut>())
                                 : rt::Forms::get<frmDialog>();
        // QPoint() is null, so move is called only for rows that give a place.
        if (!placedAt.isNull())
            form.move(placedAt);
        // Made before show so its filter sees the Show event.
        const OwnerAtShow told(form);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QVERIFY(told.shown);
        // The form must be told the main window is its owner only when one was shown and active.
        QCOMPARE(told.owner, owner.isNull() ? nullptr : main.windowHandle());
        if (laidOut)
            QCOMPARE(form.size(), form.sizeHint());

        // The whole frame, borders and title included, must lie inside the available area.
        QVERIFY(screen.contains(form.frameGeometry()));
        if (wanted == QLatin1String("own place")) {
            QCOMPARE(form.pos(), placedAt);
            return;
        }
        // Over its owner, frame over frame; alone, it is centred on the screen as near as
        // the frame it gets allows, which is not known before it is shown.
        const bool overOwner = wanted == QLatin1String("owner");
        const QRect placed = form.frameGeometry();
        // Over an owner, 1 px allows for rounding; alone, the left border width is added, because
        // the frame is not known before the form is shown. With a 5 px left border the slack is 6.
        const int slack = overOwner ? 1 : 1 + form.geometry().left() - placed.left();
        // A rectangle the size of the actual frame, centred where it should be, then moved left or
        // up only when it would pass the right or bottom edge; the left and top are not clamped.
        QRect centred(QPoint(0, 0), placed.size());
        centred.moveCenter(overOwner ? main.frameGeometry().center() : screen.center());
        centred.moveRight(qMin(centred.right(), screen.right()));
        centred.moveBottom(qMin(centred.bottom(), screen.bottom()));
        // How far the actual frame is from where it should be; both coordinates must be within the
        // slack.
        const QPoint off = placed.topLeft() - centred.topLeft();
        QVERIFY2(qAbs(off.x()) <= slack && qAbs(off.y()) <= slack,
                 qPrintable(QStringLiteral("%1,%2 off; at %3,%4 %5x%6 in %7,%8 %9x%10")
                                .arg(off.x())
                                .arg(off.y())
                                .arg(placed.x())
                                .arg(placed.y())
                                .arg(placed.width())
                                .arg(placed.height())
                                .arg(screen.x())
                                .arg(screen.y())
                                .arg(screen.width())
                                .arg(screen.height())));
    }

    // A dialog that goes right after a box of its own, before the window system has given
    // it the keyboard, leaves the keyboard to the window it belongs to, not to nobody.
    void aDialogGoneGivesTheKeyboardBackToItsOwner()
    {
        rt::Forms::setModalDriver(nullptr);
        QWidget main;
        main.setGeometry(QRect(QPoint(40, 50), QSize(500, 400)));
        main.show();
        main.activateWindow();
        // Activation is asynchronous, so the check is retried until the main window is active.
        QTRY_COMPARE(QApplication::activeWindow(), &main);
        frmDialog& form = rt::Forms::get<frmDialog>();
        form.show();
        form.activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), &form);
        // A Qt::Dialog child of the form is its own top-level window, owned by the form.
        QWidget box(&form, Qt::Dialog);
        box.show();
        box.activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), &box);

        box.hide();
        // Right after the box is hidden, no window is active yet; this is checked without waiting.
        QCOMPARE(QApplication::activeWindow(), nullptr);
        form.hide();
        // Once the form goes too, the keyboard must end up with the main window, not stay with
        // nobody.
        QTRY_COMPARE(QApplication::activeWindow(), &main);
    }

    void modalShowIsDrivenByTheScript()
    {
        testsupport::ModalScript script;
        // The scripted step unloads the form it is given; showModal must then return with the form
        // unloaded.
        script.then([](rt::Form& form) { rt::Forms::unload(&form); });
        rt::Forms::showModal(rt::Forms::get<frmSample>());
        // The script records the name of each form shown modally.
        QCOMPARE(script.shownNames(), QStringList{QStringLiteral("frmSample")});
        QVERIFY(!rt::IsFormLoaded(QStringLiteral("frmSample")));
    }

    void windowCloseAsksTheForm()
    {
        frmSample& a = rt::Forms::get<frmSample>();
        a.show();
        a.refuse = true;
        // Closing the window goes through Form_Unload, so refuse makes close return false.
        QVERIFY(!a.close());
        QVERIFY(rt::IsFormLoaded(QStringLiteral("frmSample")));
        a.refuse = false;
        QVERIFY(a.close());
        // An accepted close unloads the form as well.
        QVERIFY(!rt::IsFormLoaded(QStringLiteral("frmSample")));
    }

    void endIsObservedNotFatal()
    {
        testsupport::EndCatcher end;
        bool after = false;
        try {
            // End throws ProgramEnded instead of returning; after stays false to prove control
            // never came back here.
            rt::End();
            after = true;
        } catch (const rt::ProgramEnded&) {
        }
        QVERIFY(!after);
        // The catcher counts exactly one End.
        QCOMPARE(end.count(), 1);
    }

    void raiseSetsTheCurrentError()
    {
        // Cleared first so an error left by an earlier test cannot pass the checks.
        rt::Err().Clear();
        try {
            rt::Raise(-700, QStringLiteral("άρνηση"), QStringLiteral("Internet Connection"));
            QFAIL("Raise returned");
        } catch (const rt::RuntimeError& error) {
            QCOMPARE(error.number(), -700);
        }
        // Raise sets the current error before it throws.
        QCOMPARE(rt::Err().Number, -700);
        QCOMPARE(rt::Err().Description, QStringLiteral("άρνηση"));
        QCOMPARE(rt::Err().Source.toString(), QStringLiteral("Internet Connection"));
        try {
            rt::Raise(5, QStringLiteral("x"));
        } catch (const rt::RuntimeError&) {
        }
        // With no source given, Source becomes "Vantrel".
        QCOMPARE(rt::Err().Source.toString(), QStringLiteral("Vantrel"));
        rt::Err().Clear();
        // Clear leaves Source as an invalid QVariant and Number as 0.
        QVERIFY(!rt::Err().Source.isValid());
        QCOMPARE(rt::Err().Number, 0);
    }

    void untrappedErrorReachesTheReporter()
    {
        int reported = 0;
        // The reporter is called with Err already set to the error's number, which is checked
        // inside it.
        rt::setUntrappedErrorReporter([&] {
            ++reported;
            QCOMPARE(rt::Err().Number, 13);
        });
        rt::reportUntrapped(rt::RuntimeError(13, QStringLiteral("Type mismatch"), QVariant()));
        QCOMPARE(reported, 1);
        // Reset to an empty function, so nothing later calls this lambda, which holds a reference
        // to the local counter.
        rt::setUntrappedErrorReporter({});
    }

    void messageBoxesAreScripted()
    {
        testsupport::ScriptedMessageBoxes boxes;
        // Queues No as the answer to the next box.
        boxes.answer(rt::mb::No);
        QCOMPARE(rt::MsgBox(QStringLiteral("Ερώτηση;"), rt::mb::YesNo | rt::mb::Question,
                            QStringLiteral("ΤΙΤΛΟΣ")),
                 int(rt::mb::No));
        // The second call, given only a prompt, returns OK.
        QCOMPARE(rt::MsgBox(QStringLiteral("x")), int(rt::mb::OK));
        QCOMPARE(boxes.shown().size(), 2);
        // Buttons and icon are read apart from the combined style passed to MsgBox.
        QCOMPARE(boxes.shown().at(0).buttons(), int(rt::mb::YesNo));
        QCOMPARE(boxes.shown().at(0).icon(), int(rt::mb::Question));
        QCOMPARE(boxes.shown().at(0).title, QStringLiteral("ΤΙΤΛΟΣ"));
        // A box given no title gets "Vantrel".
        QCOMPARE(boxes.shown().at(1).title, QStringLiteral("Vantrel"));
    }
};

// QTEST_MAIN makes a QApplication here, since the widgets module is used.
QTEST_MAIN(tst_forms)
#include "tst_forms.moc"
