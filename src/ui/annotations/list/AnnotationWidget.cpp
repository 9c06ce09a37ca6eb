#include "ui/annotations/list/AnnotationWidget.h"

#include "art/Palette.h"
#include "ui/annotations/AnnotationColors.h"
#include "ui/widgets/ButtonMenu.h"
#include "ui/widgets/EditableLabel.h"
#include "ui/widgets/MenuPopover.h"
#include "ui/widgets/VorskBitmapButton.h"
#include "ui/widgets/VorskStylableLabel.h"

#include <QBoxLayout>
#include <QMouseEvent>
#include <QPainter>

#include <utility>

namespace {

constexpr int kTitleHeight = 29;
constexpr QRect kJumpArea(1, 0, 30, kTitleHeight);
constexpr int kNameLeft = 42;
constexpr int kLeftIndentX = 27;
constexpr int kContentsMargin = 10;

QString PicturePath(const QString& name)
{
    return "annotations_stack/" + name + ".png";
}

VorskBitmapButton* CreateButton(QWidget* parent, const QString& kind, const QString& downState)
{
    const QString normal = PicturePath(kind + "_normal");
    auto* button = new VorskBitmapButton(parent, normal, normal, PicturePath(kind + "_selected"),
                                         PicturePath(kind + "_" + downState));
    button->setObjectName(kind);
    return button;
}

// An entry's greys are hard to read on the entry itself, so its texts lie in a dark inset.
void DrawInset(QPainter& painter, const QRect& area)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Palette::Seam);
    painter.drawRoundedRect(area, 3, 3);
    painter.restore();
}

} // namespace

AnnotationWidget::AnnotationWidget(const QString& iconPath, const std::string& name, QWidget* parent)
    : QWidget(parent), mNameLabel(new EditableLabel(this)), mGearButton(CreateButton(this, "gear", "selected")),
      mTitleLayout(new QHBoxLayout), mContentsLayout(new QVBoxLayout), mIcon(iconPath),
      mDropDownButton(CreateButton(this, "dropdown_arrow", "down")), mContentsPanel(new QWidget(this))
{
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    mNameLabel->SetFont("Roboto Medium", 12);
    mNameLabel->SetTextColor(AnnotationColors::EntryText);
    mNameLabel->setText(QString::fromStdString(name));

    mTitleLayout->setContentsMargins(kNameLeft, 0, 4, 0);
    mTitleLayout->setSpacing(2);
    mTitleLayout->addStrut(kTitleHeight);
    mTitleLayout->addWidget(mNameLabel, 1);
    mTitleLayout->addWidget(mDropDownButton);
    mTitleLayout->addWidget(mGearButton);

    // The line below the title bar belongs to the details.
    mContentsLayout->setContentsMargins(kContentsMargin, kContentsMargin + 1, kContentsMargin, kContentsMargin);
    mContentsLayout->setSpacing(5);
    mContentsPanel->setLayout(mContentsLayout);
    mContentsPanel->hide();

    auto* mainLayout = new QVBoxLayout(this);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    mainLayout->setSpacing(0);
    mainLayout->addLayout(mTitleLayout);
    mainLayout->addWidget(mContentsPanel);

    connect(mNameLabel, &EditableLabel::textChanged, this,
            [this](const QString& text) { TextChanged(text.toStdString()); });
    connect(mGearButton, &VorskButton::mouseDown, this, &AnnotationWidget::MenuPopoverSlot);
    connect(mDropDownButton, &VorskButton::mouseDown, this, &AnnotationWidget::DropDownClickedSlot);
}

void AnnotationWidget::Retire()
{
    ClosePopoverSlot();
    mNameLabel->setDisplayModeSlot();
    for (GraphDecoration* decoration : std::exchange(mDecorations, {}))
        emit DeleteDecoration(decoration);
    hide();
    deleteLater();
}

void AnnotationWidget::SetExpanded(bool expanded)
{
    mExpanded = expanded;
    ApplyExpandedState();
    mDropDownButton->SetForceDown(expanded);
    mContentsPanel->setVisible(expanded);
    // The list asks for the new height before Qt would have worked it out.
    mContentsLayout->activate();
    layout()->activate();
    update();

    if (expanded)
        emit ExpandedSignal(this);
}

void AnnotationWidget::ClosePopoverSlot()
{
    if (mMenu)
        mMenu->close();
}

void AnnotationWidget::MenuPopoverSlot()
{
    MenuPopover* menu = CreateGearMenu();
    AddMenuCommand(*menu, "Delete Annotation", [this] { DeleteRequest(); });
    menu->show();
}

MenuPopover* AnnotationWidget::CreateGearMenu()
{
    mMenu = CreateButtonMenu(*mGearButton);
    return mMenu;
}

VorskStylableLabel* AnnotationWidget::CreateDetailLabel(const QString& text)
{
    auto* label = new VorskStylableLabel(text, this);
    label->SetTextColor(AnnotationColors::EntryText);
    return label;
}

VorskStylableLabel* AnnotationWidget::AddDetailLine(int minimumHeight)
{
    VorskStylableLabel* line = CreateDetailLabel();
    line->setMinimumHeight(minimumHeight);
    line->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    mContentsLayout->addWidget(line);
    return line;
}

void AnnotationWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->pos().x() >= kJumpArea.left() && event->pos().x() <= kJumpArea.right())
        JumpToSample();
}

// Taken, so that the capture view does not count it as a click on the graph.
void AnnotationWidget::mouseReleaseEvent(QMouseEvent*) {}

void AnnotationWidget::paintEvent(QPaintEvent*)
{
    using namespace AnnotationColors;
    const bool hovered = underMouse();
    const int innerWidth = width() - 2;

    QPainter painter(this);
    painter.fillRect(1, 0, innerWidth, kTitleHeight, mExpanded ? TitleActive : hovered ? TitleHovered : Title);
    painter.fillRect(kJumpArea, mExpanded ? JumpAreaActive : JumpArea);
    painter.fillRect(kJumpArea.right() + 1, 0, 1, kTitleHeight, JumpAreaBorder);
    mIcon.DrawCentered(painter, kJumpArea.adjusted(0, 0, -2, 0));

    const Picture leftIndent(PicturePath(mExpanded ? "left_indent_down"
                                         : hovered ? "left_indent_over"
                                                   : "left_indent_default"));
    leftIndent.Draw(painter, kLeftIndentX, (kTitleHeight - leftIndent.Height()) / 2);
    DrawInset(painter, QRect(QPoint(kNameLeft - 5, 3), QPoint(mDropDownButton->x() - 1, kTitleHeight - 4)));

    if (mExpanded) {
        painter.fillRect(1, kTitleHeight, innerWidth, height() - kTitleHeight, Contents);
        painter.fillRect(1, kTitleHeight, innerWidth, 1, ContentsBorder);
        DrawInset(painter, mContentsPanel->geometry().adjusted(5, 5, -5, -4));
        const Picture upIndent(PicturePath("up_indent"));
        upIndent.Draw(painter, mDropDownButton->x() + mDropDownButton->width() / 2 - upIndent.Width() / 2,
                      kTitleHeight + 1 - upIndent.Height());
    }
}
