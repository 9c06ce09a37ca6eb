#include "support/widgets/WidgetSheet.h"

#include "art/Palette.h"

#include <QBoxLayout>
#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QPointer>

namespace {

constexpr int kGap = 10;
constexpr int kNameWidth = 150;
constexpr int kCaptionHeight = 14;

bool Blank(const QImage& image)
{
    const QImage plain = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < plain.height(); ++y) {
        for (int x = 0; x < plain.width(); ++x) {
            if (plain.pixel(x, y) != plain.pixel(0, 0))
                return false;
        }
    }
    return true;
}

QSize SizeOf(const QImage& image)
{
    return image.deviceIndependentSize().toSize();
}

} // namespace

WidgetSheet::WidgetSheet()
{
    mWindow.setObjectName("VorskWindow");
    mWindow.setGeometry(100, 100, 700, 300);
    mWindow.setFocusPolicy(Qt::StrongFocus);
    ShowAndActivate(mWindow);
}

void WidgetSheet::AddRowOf(const QString& name, QColor ground, int width, const std::function<QWidget*(QWidget*)>& make,
                           const States& states)
{
    Row& row = mRows.emplace_back(Row{name, ground, {}});
    for (const auto& [state, enter] : states) {
        QWidget host(&mWindow);
        host.setGeometry(0, 0, mWindow.width(), mWindow.height());
        host.setAutoFillBackground(true);
        QPalette palette = host.palette();
        palette.setColor(QPalette::Window, ground);
        host.setPalette(palette);
        auto* layout = new QVBoxLayout(&host);
        layout->setContentsMargins(kGap, kGap, kGap, kGap);
        QWidget* widget = make(&host);
        if (width > 0)
            widget->setFixedWidth(width);
        layout->addWidget(widget, 0, Qt::AlignLeft | Qt::AlignTop);
        layout->addStretch();
        host.show();
        ShowAndActivate(mWindow); // a closed pop-over may have taken the keyboard with it
        mWindow.setFocus();
        Settle();
        const QPointer<QWidget> shown = enter ? enter(*widget) : widget;
        Settle();
        const QRect around = widget->geometry().adjusted(-kGap / 2, -kGap / 2, kGap / 2, kGap / 2);
        if (!shown)
            ADD_FAILURE() << "Gone before its picture: " << (name + ", " + state).toStdString();
        else
            row.cells.push_back({state, shown == widget ? host.grab(around).toImage() : Snapshot(*shown)});
        const QPoint corner(mWindow.width() - 1, mWindow.height() - 1);
        MoveMouse(mWindow, corner);
        if (QGuiApplication::mouseButtons() != Qt::NoButton)
            ReleaseMouse(mWindow, corner);
        Settle();
    }
}

void WidgetSheet::CheckAndKeep(const QString& name)
{
    for (const Row& row : mRows) {
        for (const Cell& cell : row.cells) {
            SCOPED_TRACE((row.name + ", " + cell.state).toStdString());
            EXPECT_FALSE(Blank(cell.look));
            for (const Cell& other : row.cells)
                EXPECT_TRUE(&other == &cell || other.look != cell.look) << other.state.toStdString();
        }
    }
    if (const QString folder = qEnvironmentVariable("VORSK_WIDGET_SHEETS"); !folder.isEmpty()) {
        EXPECT_TRUE(QDir().mkpath(folder));
        EXPECT_TRUE(Compose().save(QDir(folder).filePath(name + ".png")));
    }
}

QImage WidgetSheet::Compose() const
{
    const auto rowHeight = [](const Row& row) {
        int height = 0;
        for (const Cell& cell : row.cells)
            height = std::max(height, SizeOf(cell.look).height());
        return height;
    };
    const QFont captionFont("Roboto", 9);
    const QFontMetrics caption(captionFont);
    const auto cellWidth = [&](const Cell& cell) {
        return std::max(SizeOf(cell.look).width() + kGap, caption.horizontalAdvance(cell.state));
    };
    int width = 0;
    int height = kGap;
    for (const Row& row : mRows) {
        int rowWidth = kNameWidth;
        for (const Cell& cell : row.cells)
            rowWidth += cellWidth(cell) + kGap;
        width = std::max(width, rowWidth);
        height += rowHeight(row) + 3 * kGap + kCaptionHeight;
    }
    QImage sheet(width, height, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(Palette::Chrome);
    QPainter painter(&sheet);
    painter.setFont(captionFont);
    int y = kGap;
    for (const Row& row : mRows) {
        const int cellHeight = rowHeight(row) + kGap;
        painter.setPen(Palette::OnLightStrong);
        painter.drawText(QRect(kGap, y + kCaptionHeight, kNameWidth - kGap, cellHeight),
                         Qt::AlignLeft | Qt::TextWordWrap, row.name);
        int x = kNameWidth;
        for (const Cell& cell : row.cells) {
            painter.setPen(Palette::OnLight);
            painter.drawText(x, y + kCaptionHeight - 4, cell.state);
            painter.fillRect(QRect(x, y + kCaptionHeight, cellWidth(cell), cellHeight), row.ground);
            painter.drawImage(QPoint(x + kGap / 2, y + kCaptionHeight + kGap / 2), cell.look);
            x += cellWidth(cell) + kGap;
        }
        y += cellHeight + 2 * kGap + kCaptionHeight;
    }
    return sheet;
}

QWidget* Hover(QWidget& widget)
{
    MoveMouse(widget);
    return &widget;
}

QWidget* Press(QWidget& widget)
{
    PressMouse(widget);
    return &widget;
}

QWidget* Disable(QWidget& widget)
{
    widget.setEnabled(false);
    return &widget;
}

QWidget* Focus(QWidget& widget)
{
    widget.setFocus();
    return &widget;
}
