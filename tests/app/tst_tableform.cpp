#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "Table.h"
#include "core/ColumnTypes.h"
#include "scripted_ask.h"

// Shows every message as a real modal box, as the program does, so that the box takes the
// focus from the cell editor; the box is closed as soon as it is the active window.
class TModalAsk : public TScriptedAsk {
public:
    void info(QWidget *parent, const QString &text) override
    {
        messages << text;
        QWidget *previous = QApplication::activeWindow();
        QDialog box(parent);
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &box, [&box] {
            if (box.isActiveWindow())
                box.accept();
        });
        poll.start(10);
        box.exec();
        // As the desktop does when a box closes.
        if (previous)
            previous->activateWindow();
    }
};

class TestTableForm : public QObject {
    Q_OBJECT
    std::unique_ptr<TScriptedAsk> m_ask;

    TTableForm *openActive(TGridTable &table)
    {
        TTableForm *form = TTableForm::open(table);
        form->activateWindow();
        if (!QTest::qWaitForWindowActive(form))
            qWarning("table window not active");
        return form;
    }

    // Types text into a cell as a user does: the first key opens the editor in place.
    QLineEdit *typeInto(TTableForm *form, int row, int col, const QString &text)
    {
        TGridView *grid = form->grid();
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(row, col));
        QTest::keyClick(grid, text.at(0).toLatin1());
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        if (editor)
            QTest::keyClicks(editor, text.mid(1));
        return editor;
    }

private slots:
    void init() { m_ask = std::make_unique<TScriptedAsk>(); }
    void cleanup() { m_ask.reset(); }

    void expressionInCellStoresValue()
    {
        auto d = TGridTable::fromTemplate(10);
        TTableForm *form = openActive(*d);
        QLineEdit *editor = typeInto(form, 0, colDepth, "3*40");
        QVERIFY(editor);
        QTest::keyClick(editor, Qt::Key_Tab);
        QCOMPARE(d->floatValue(colDepth, 0), 120.0);
        QCOMPARE(form->grid()->model()->index(0, colDepth).data().toString(), QString("120"));
        QVERIFY(m_ask->messages.isEmpty());
        QVERIFY(d->changed());
        form->close();
    }

    void cellEntryRules_data()
    {
        QTest::addColumn<int>("templateId");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<double>("stored");
        QTest::newRow("sand refuses 101") << 1 << 2 << "101" << "Entry must be between 0 and 100." << 0.0;
        QTest::newRow("sand takes 100") << 1 << 2 << "100" << "" << 100.0;
        QTest::newRow("sand refuses fraction") << 1 << 2 << "12.5" << "Entry must be an integer." << 0.0;
        QTest::newRow("gravelly sand takes 101") << 31 << 1 << "101" << "" << 101.0;
        QTest::newRow("gravel takes 101") << 32 << 1 << "101" << "" << 101.0;
        QTest::newRow("not a number") << 1 << 2 << "abc" << "abc is not a valid number." << 0.0;
        const QString atLeast0 = "Entry must be greater than or equal to 0";
        QTest::newRow("negative depth") << 10 << int(colDepth) << "-5" << atLeast0 << 0.0;
        QTest::newRow("depth zero") << 10 << int(colDepth) << "0" << "" << 0.0;
        QTest::newRow("negative side limit") << 10 << int(colMaxSide) << "0-1" << atLeast0 << 0.0;
        QTest::newRow("negative LRFD factor") << 10 << int(colRFSide) << "-0.5" << atLeast0 << 1.0;
        QTest::newRow("negative unit weight") << 1 << 0 << "-110" << atLeast0 << 0.0;
        QTest::newRow("negative socket diameter") << 7 << 4 << "-3" << atLeast0 << 0.0;
        QTest::newRow("RQD above 100") << 4 << 6 << "101" << "Entry must be between 0 and 100." << 0.0;
        QTest::newRow("RQD 100") << 4 << 6 << "100" << "" << 100.0;
        QTest::newRow("negative gravel blow count") << 32 << 1 << "-1" << atLeast0 << 0.0;
        QTest::newRow("gravel blow count beyond integers")
            << 32 << 1 << "3e9" << "Entry must be between 0 and 2147483647." << 0.0;
        QTest::newRow("digit against parenthesis")
            << 10 << int(colDepth) << "2(3+4)" << "2(3+4) is not a valid number." << 0.0;
        QTest::newRow("literal too large") << 10 << int(colDepth) << "1e400" << "1e400 is not a valid number." << 0.0;
        QTest::newRow("literal too small") << 10 << int(colDepth) << "2e-324" << "" << 0.0;
        QTest::newRow("long text shortened") << 10 << int(colDepth) << "1" + QString("+x").repeated(40)
                                             << "1" + QString("+x").repeated(40).left(59) + QChar(0x2026) +
                                                    " is not a valid number."
                                             << 0.0;
    }
    void cellEntryRules()
    {
        QFETCH(int, templateId);
        QFETCH(int, column);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(double, stored);
        auto t = TGridTable::fromTemplate(templateId);
        TTableForm *form = openActive(*t);
        QLineEdit *editor = typeInto(form, 0, column, typed);
        QVERIFY(editor);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents(); // Enter commits through a queued call
        QCOMPARE(m_ask->messages, message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(t->floatValue(column, 0), stored); // integer cells read as reals too
        if (!message.isEmpty()) {
            // The cell keeps its editor and the window refuses to close until it is valid.
            QVERIFY(form->grid()->isEditing());
            QVERIFY(!form->close());
            QTest::keyClick(editor, Qt::Key_Escape);
        }
        QVERIFY(form->close());
    }

    // The key or click that wants to leave a refused cell leaves the selection on it, with the
    // typed text in the editor, selected for correction, also when a real box took the focus.
    void refusedCellKeepsSelectionAndText_data()
    {
        QTest::addColumn<QString>("leaving");
        QTest::addColumn<bool>("modal");
        for (bool modal : {false, true}) {
            const QString box = modal ? " (modal box)" : "";
            QTest::newRow(qPrintable("Tab" + box)) << "tab" << modal;
            QTest::newRow(qPrintable("Enter" + box)) << "enter" << modal;
            QTest::newRow(qPrintable("click on another cell" + box)) << "click" << modal;
            QTest::newRow(qPrintable("close" + box)) << "close" << modal;
        }
    }
    void refusedCellKeepsSelectionAndText()
    {
        QFETCH(QString, leaving);
        QFETCH(bool, modal);
        std::unique_ptr<TModalAsk> modalAsk;
        if (modal) {
            m_ask.reset();
            modalAsk = std::make_unique<TModalAsk>();
        }
        TScriptedAsk &asked = modal ? *modalAsk : *m_ask;
        auto sand = TGridTable::fromTemplate(1);
        TTableForm *form = openActive(*sand);
        TGridView *grid = form->grid();
        QLineEdit *editor = typeInto(form, 0, 2, "101");
        QVERIFY(editor);
        if (leaving == "tab") {
            QTest::keyClick(editor, Qt::Key_Tab);
        } else if (leaving == "enter") {
            QTest::keyClick(editor, Qt::Key_Return);
        } else if (leaving == "click") {
            const QRect other = grid->visualRect(grid->model()->index(1, 4));
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, other.center());
        } else {
            QVERIFY(!form->close());
        }
        QTRY_COMPARE(asked.messages, QStringList{"Entry must be between 0 and 100."});
        QTRY_COMPARE(grid->currentIndex(), grid->model()->index(0, 2));
        QTRY_VERIFY(editor->hasFocus());
        QVERIFY(grid->isEditing());
        QCOMPARE(editor->text(), QString("101"));
        QTRY_COMPARE(editor->selectedText(), QString("101"));
        QCOMPARE(sand->intValue(2, 0), 0);
        // Typing replaces the refused text, and the cell then takes the value.
        QTest::keyClicks(editor, "45");
        QTest::keyClick(editor, Qt::Key_Tab);
        QCOMPARE(sand->intValue(2, 0), 45);
        QCOMPARE(asked.messages.size(), 1);
        QTRY_COMPARE(grid->currentIndex(), grid->model()->index(0, 3));
        QVERIFY(form->close());
    }

    void longValueWidensItsColumn()
    {
        auto rock = TGridTable::fromTemplate(7);
        TTableForm *form = openActive(*rock);
        TGridView *grid = form->grid();
        QLineEdit *editor = typeInto(form, 0, 5, "57000*sqrt(4000)*1000");
        QVERIFY(editor);
        QTest::keyClick(editor, Qt::Key_Tab);
        QVERIFY(m_ask->messages.isEmpty());
        const QString shown = grid->model()->index(0, 5).data().toString();
        QCOMPARE(shown, QString("3.6049965E9"));
        QVERIFY(grid->fontMetrics().horizontalAdvance(shown) + 6 <= grid->columnWidth(5));
        form->close();
    }

    void longerButtonCaptionWidensItsColumn()
    {
        auto d = TGridTable::fromTemplate(10);
        TTableForm *form = openActive(*d);
        auto *list = qobject_cast<QComboBox *>(form->cellWidget(0, colSoilType));
        list->setFocus();
        for (int k = 1; k < 8; ++k)
            QTest::keyClick(list, Qt::Key_Down);
        auto *button = qobject_cast<QPushButton *>(form->cellWidget(0, colLayerData));
        QCOMPARE(button->text(), QString("1: Gravelly Sand Layer Data"));
        QVERIFY(form->grid()->columnWidth(colLayerData) >= button->sizeHint().width());
        form->close();
    }

    void cornerHeadingShowsWhole()
    {
        for (int id : {1, 2, 4, 5, 6}) {
            auto t = TGridTable::fromTemplate(id);
            TTableForm *form = openActive(*t);
            auto *corner = form->grid()->findChild<QLabel *>("TopLeft");
            QVERIFY(corner->isVisible());
            const QRect needed = corner->fontMetrics().boundingRect(
                QRect(0, 0, corner->width(), 100000), Qt::AlignCenter | Qt::TextWordWrap, corner->text());
            QVERIFY2(needed.height() <= corner->height() && needed.width() <= corner->width(), qPrintable(t->Caption));
            form->close();
        }
    }

    void soilTypeChangeAsksBeforeLosingValues_data()
    {
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        QTest::addColumn<int>("type");
        QTest::newRow("yes") << QMessageBox::Yes << 2;
        QTest::newRow("no keeps the old type") << QMessageBox::No << 1;
    }
    void soilTypeChangeAsksBeforeLosingValues()
    {
        QFETCH(QMessageBox::StandardButton, answer);
        QFETCH(int, type);
        auto d = TGridTable::fromTemplate(10);
        TGridTable *sand = &d->nested(colLayerData, 0);
        sand->setFloat(0, 0, 110);
        sand->setFloat(1, 0, 30);
        sand->setFloat(3, 1, 0.5);
        TTableForm *form = openActive(*d);
        m_ask->answers = {answer};
        auto *list = qobject_cast<QComboBox *>(form->cellWidget(0, colSoilType));
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(m_ask->questions,
                 QStringList{"Changing the soil type discards the values of: Friction Angle, Ko. Continue?"});
        QCOMPARE(d->intValue(colSoilType, 0), type);
        QCOMPARE(list->currentIndex(), type - 1);
        const TGridTable &now = d->nested(colLayerData, 0);
        QCOMPARE(now.floatValue(0, 0), 110.0);
        if (type == 1) {
            QCOMPARE(&now, sand);
            QCOMPARE(now.floatValue(1, 0), 30.0);
            QVERIFY(!d->changed());
        } else {
            QCOMPARE(now.Caption, QString("Clay Layer Data"));
            QVERIFY(d->changed());
        }
        form->close();
    }

    void blankCellRefused()
    {
        auto d = TGridTable::fromTemplate(10);
        d->setFloat(colDepth, 0, 15);
        TTableForm *form = openActive(*d);
        QLineEdit *editor = typeInto(form, 0, colDepth, "1");
        QVERIFY(editor);
        QTest::keyClick(editor, Qt::Key_Backspace);
        QTest::keyClick(editor, Qt::Key_Tab);
        QCOMPARE(m_ask->messages, QStringList{"Entry cannot be blank."});
        QCOMPARE(d->floatValue(colDepth, 0), 15.0);
        QTRY_COMPARE(form->grid()->currentIndex().column(), int(colDepth));
        QTest::keyClick(editor, Qt::Key_Escape);
        form->close();
    }

    void clickingAwayFromRefusedCell()
    {
        auto d = TGridTable::fromTemplate(10);
        TTableForm *form = openActive(*d);
        QLineEdit *editor = typeInto(form, 0, colDepth, "abc");
        QVERIFY(editor);
        TGridView *grid = form->grid();
        const QRect other = grid->visualRect(grid->model()->index(0, colMaxSide));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, other.center());
        QCOMPARE(m_ask->messages, QStringList{"abc is not a valid number."});
        QTRY_COMPARE(grid->currentIndex().column(), int(colDepth));
        QVERIFY(grid->isEditing());
        editor->setText("12");
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, other.center());
        QCOMPARE(d->floatValue(colDepth, 0), 12.0);
        QCOMPARE(grid->currentIndex().column(), int(colMaxSide));
        QCOMPARE(m_ask->messages.size(), 1);
        form->close();
    }

    void goingToAnotherWindowCommits()
    {
        auto d = TGridTable::fromTemplate(10);
        TTableForm *form = openActive(*d);
        QVERIFY(typeInto(form, 0, colDepth, "2*5"));
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QTRY_COMPARE(d->floatValue(colDepth, 0), 10.0);
        form->close();
    }

    void rowButtons()
    {
        auto d = TGridTable::fromTemplate(10);
        TTableForm *form = openActive(*d);
        QCOMPARE(form->addButton()->text(), QString("&Add Row"));
        QVERIFY(form->addButton()->isVisible());
        QVERIFY(form->addButton()->isEnabled());
        QVERIFY(form->insertButton()->isEnabled());
        QVERIFY(!form->deleteButton()->isEnabled());
        for (int k = 1; k < 20; ++k)
            QTest::mouseClick(form->addButton(), Qt::LeftButton);
        QCOMPARE(d->rowCount(), 20);
        QVERIFY(!form->addButton()->isEnabled());
        QVERIFY(!form->insertButton()->isEnabled());
        QVERIFY(form->deleteButton()->isEnabled());
        QVERIFY(d->changed());
        QCOMPARE(static_cast<QPushButton *>(form->cellWidget(19, colLayerData))->text(), QString("20: Sand Layer Data"));

        // Insert before the current row, delete the current row.
        d->setFloat(colDepth, 4, 50);
        form->grid()->setCurrentIndex(form->grid()->model()->index(4, colDepth));
        QTest::mouseClick(form->deleteButton(), Qt::LeftButton);
        QCOMPARE(d->rowCount(), 19);
        QVERIFY(form->addButton()->isEnabled());
        form->grid()->setCurrentIndex(form->grid()->model()->index(2, colDepth));
        QTest::mouseClick(form->insertButton(), Qt::LeftButton);
        QCOMPARE(d->rowCount(), 20);
        QCOMPARE(d->floatValue(colDepth, 2), 0.0);
        QCOMPARE(form->grid()->model()->headerData(19, Qt::Vertical).toInt(), 20);
        form->close();
    }

    void propertyTablesHaveFixedRows_data()
    {
        QTest::addColumn<int>("templateId");
        QTest::addColumn<bool>("buttonsShown");
        for (int id : {1, 2, 3, 4, 5, 6, 7})
            QTest::newRow(qPrintable(QString("template %1").arg(id))) << id << false;
        QTest::newRow("template 31") << 31 << true;
        QTest::newRow("template 32") << 32 << true;
    }
    void propertyTablesHaveFixedRows()
    {
        QFETCH(int, templateId);
        QFETCH(bool, buttonsShown);
        auto t = TGridTable::fromTemplate(templateId);
        TTableForm *form = openActive(*t);
        QCOMPARE(form->grid()->model()->rowCount(), 2);
        QCOMPARE(form->addButton()->isVisible(), buttonsShown);
        QVERIFY(!form->addButton()->isEnabled());
        QVERIFY(!form->deleteButton()->isEnabled());
        form->close();
    }

    void soilTypeChangeReplacesPropertyTable()
    {
        auto d = TGridTable::fromTemplate(10);
        d->setRowCount(3);
        TTableForm *form = openActive(*d);
        auto *button = qobject_cast<QPushButton *>(form->cellWidget(2, colLayerData));
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
        TTableForm *sandForm = TTableForm::formOf(d->nested(colLayerData, 2));
        QVERIFY(sandForm);
        QCOMPARE(sandForm->windowTitle(), QString("Sand Layer Data  3"));
        QCOMPARE(sandForm->grid()->findChild<QLabel *>("TopLeft")->text(), QString("Location, 1=Top, 2=Bottom"));

        d->nested(colLayerData, 1).setFloat(0, 0, 110);
        auto *list = qobject_cast<QComboBox *>(form->cellWidget(1, colSoilType));
        QVERIFY(list);
        QCOMPARE(list->currentText(), QString("sand (FHWA Spec.)"));
        QCOMPARE(list->maxVisibleItems(), 11);
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(d->intValue(colSoilType, 1), 2);
        QCOMPARE(d->nested(colLayerData, 1).Caption, QString("Clay Layer Data"));
        // The unit weight means the same in both types and stays; nothing else was given.
        QCOMPARE(d->nested(colLayerData, 1).floatValue(0, 0), 110.0);
        QVERIFY(m_ask->questions.isEmpty());
        QCOMPARE(static_cast<QPushButton *>(form->cellWidget(1, colLayerData))->text(), QString("2: Clay Layer Data"));

        // The open window of a property table that is replaced goes away with it.
        auto *list3 = qobject_cast<QComboBox *>(form->cellWidget(2, colSoilType));
        list3->setFocus();
        QTest::keyClick(list3, Qt::Key_Down);
        QVERIFY(!TTableForm::formOf(d->nested(colLayerData, 2)));
        QTRY_VERIFY(!sandForm->isVisible());
        form->close();
    }

    void unitsShowInHeadersAndConvertOnce()
    {
        auto d = TGridTable::fromTemplate(10);
        d->setFloat(colDepth, 0, 10);
        TTableForm *form = openActive(*d);
        QCOMPARE(form->grid()->model()->headerData(colDepth, Qt::Horizontal, Qt::DisplayRole).toString(),
                 QString("Depth at Bottom \nof each Layer\n(ft)"));
        d->setUnits(2);
        d->setUnits(2);
        QCOMPARE(form->grid()->model()->index(0, colDepth).data().toString(), QString("3.048"));
        QCOMPARE(form->grid()->model()->headerData(colMaxSide, Qt::Horizontal, Qt::DisplayRole).toString(),
                 QString("Max. Side \nFriction\n(kN/m^2)"));
        form->close();
    }

    void commentsShownWhenGiven()
    {
        auto d = TGridTable::fromTemplate(10);
        d->Comments = layerComments(1);
        TTableForm *form = openActive(*d);
        auto *comments = form->findChild<QLabel *>("Comments");
        QVERIFY(comments->isVisible());
        QVERIFY(comments->text().endsWith("for for tip resistance in each layer."));
        QVERIFY(comments->text().contains("\nLRFD Resistance Factors\n"));
        QCOMPARE(form->windowTitle(), QString("Soil Layer Data "));
        form->close();
        auto sand = TGridTable::fromTemplate(1);
        TTableForm *sandForm = openActive(*sand);
        QVERIFY(!sandForm->findChild<QLabel *>("Comments")->isVisible());
        sandForm->close();
    }
};

QTEST_MAIN(TestTableForm)
#include "tst_tableform.moc"
