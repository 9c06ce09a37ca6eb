#pragma once

#include <QTextEdit>

// The editor inside a comment's text box. It draws a frame and a resize handle, and leaves a drag of that handle to
// its parent.
class CommentTextEdit : public QTextEdit {
    Q_OBJECT

public:
    explicit CommentTextEdit(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QRect GetResizeHandleRect() const;
    void DrawFrame();

    bool mResizing = false;
};
