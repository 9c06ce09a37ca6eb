#include "ui/widgets/EditableLabel.h"

#include "support/widgets/WidgetTest.h"

#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QSignalSpy>

namespace {

class EditableLabelTest : public WidgetTest {
protected:
    EditableLabelTest()
    {
        mWindow.resize(300, 100);
        mLabel->setGeometry(0, 0, 100, 20);
        mLabel->setText("Old");
        mOtherField.move(0, 50);
        ShowAndActivate(mWindow);
    }

    QString Shown() const { return mLabel->findChild<QLabel*>()->text(); }

    QWidget mWindow;
    QLineEdit mOtherField{&mWindow};
    std::unique_ptr<EditableLabel> mLabel = std::make_unique<EditableLabel>(&mWindow);
    QSignalSpy mChanged{mLabel.get(), &EditableLabel::textChanged};
};

TEST_F(EditableLabelTest, EveryWayOutOfAnEditReportsOnce)
{
    const QShortcut windowShortcut(Qt::Key_Escape, &mWindow);
    const QSignalSpy shortcutActivated(&windowShortcut, &QShortcut::activated);
    const auto pressReturn = [] { TypeKey(Qt::Key_Return); };
    const auto leave = [&] { Click(mOtherField); };
    const struct {
        const char* typed;
        std::function<void()> finish;
        QString expected;
    } cases[] = {{"<b>1", pressReturn, "<b>1"},
                 {"dropped", [] { TypeKey(Qt::Key_Escape); }, "<b>1"},
                 {"2", leave, "2"},
                 {"", leave, "2"},
                 {"", pressReturn, "2"}};
    for (const auto& [typed, finish, expected] : cases) {
        mChanged.clear();
        Click(*mLabel);
        ASSERT_TRUE(mLabel->IsEditing());
        TypeText(typed);
        finish();
        EXPECT_EQ(mChanged, QList<QVariantList>{{expected}});
        EXPECT_EQ(Shown(), expected);
        EXPECT_FALSE(mLabel->findChild<QLineEdit*>());
        EXPECT_TRUE(mOtherField.hasFocus());
    }
    EXPECT_EQ(shortcutActivated.size(), 0);
}

TEST_F(EditableLabelTest, OnlyAShortClickOnAWritableLabelEdits)
{
    const auto editsAfterDrag = [&](QPoint travel) {
        PressMouse(*mLabel, QPoint(10, 10));
        ReleaseMouse(*mLabel, QPoint(10, 10) + travel);
        return mLabel->IsEditing();
    };
    EXPECT_FALSE(editsAfterDrag({3, 4}));
    mLabel->SetReadOnly(true);
    EXPECT_FALSE(editsAfterDrag({}));
    mLabel->SetReadOnly(false);
    EXPECT_TRUE(editsAfterDrag({4, 0}));
}

TEST_F(EditableLabelTest, ANameIsShortenedOnlyWhileItDoesNotFit)
{
    const QString name = "A name that is rather long";
    mLabel->setText(name);
    EXPECT_TRUE(Shown().endsWith("…"));
    EXPECT_EQ(mLabel->GetText(), name);
    mLabel->adjustSize();
    EXPECT_EQ(Shown(), name);
}

TEST_F(EditableLabelTest, ItMayBeDeletedInTheMiddleOfAnEdit)
{
    Click(*mLabel);
    mLabel.reset();
    Settle();
    EXPECT_EQ(mChanged.size(), 0);
}

} // namespace
