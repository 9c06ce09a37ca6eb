#pragma once

#include "core/annotations/CommentAnnotation.h"
#include "ui/annotations/overlays/GraphDecoration.h"

#include <optional>
#include <string>

class CommentTextEdit;

// A comment: a text box, and up to two points on the rows that are tied to it. Clicks put down the second point, the
// first point and the box, as far as the type has them. The last click opens an editor in the box; while that is open
// the overlay takes the mouse itself, to drag the points and to move and resize the box.
class CommentDecoration : public GraphDecoration {
    Q_OBJECT

public:
    CommentDecoration(const ViewState* viewState, QWidget* parent, RowRectCallback rowRect, CommentType type);

    // Restores a comment. It reports nothing.
    void SetFromComment(const Anchor& textAnchor, const Anchor& anchor1, const Anchor& anchor2, std::string text);

    void UpdatePosition() override;
    bool HitTest3(QPoint point) const override;
    // These open and close the editor, once the box is down.
    void MousePressed(QPoint point) override;
    void MouseReleased() override;
    void PlaceAt(const GraphPoint& point) override;
    bool MoveTo(const GraphPoint& point) override;
    // Keeps what was typed. A comment without its box leaves the graph.
    void Deactivate() override;

signals:
    void UpdateSampleInfo(const Anchor& textAnchor, const std::string& text);
    void UpdateAnchor1(const Anchor& anchor);
    void UpdateAnchor2(const Anchor& anchor);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    Anchor* GetAnchorBeingPlaced();
    // Placed, on a row that is shown.
    bool IsShown(const Anchor& anchor) const;
    bool Hits(const Anchor& anchor, QPoint localPoint) const;
    void AnchorChanged(const Anchor& anchor);
    void DrawTies(QPainter& painter) const;

    Anchor mAnchor1;
    Anchor mAnchor2;
    Anchor mTextAnchor;
    // As of the last time that the editor closed.
    std::string mText;
    CommentTextEdit* mTextEdit;

    Anchor* mDraggedAnchor = nullptr;
    // From the mouse to the box's bottom-right corner, while the box is resized.
    std::optional<QPoint> mResizeOffset;
};
